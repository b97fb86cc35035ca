#pragma once

#include <QFrame>

class PageView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;
class TemplateDesigner;

// The designer's side panel (`Panel5`, 153 pixels wide): orientation, the tools for new texts,
// lines and rectangles, the object list, the position, font and colour fields and "Speichern". It
// shows what the designer holds and hands clicks, keys and the mouse on the sheet to it.
class TemplateDesignerPanel : public QFrame
{
    Q_OBJECT

public:
    TemplateDesignerPanel(TemplateDesigner& designer, PageView& view, QWidget* parent = nullptr);

    // Presses "H" or "Q" and runs its click.
    void chooseOrientation(bool landscape);
    // Shows the designer's fields, panels and object list.
    void showFields();

    // The mouse on the sheet, in page units.
    void mousePressed(QPoint point);
    void mouseMoved(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void mouseReleased();

Q_SIGNALS:
    void closeRequested();
    void orientationChosen(bool landscape);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTitle();
    QWidget* buildTools();
    QWidget* buildList();
    QWidget* buildPosition();
    QWidget* buildFont();
    QWidget* buildColours();

    // The user's edits into the designer's fields, before the designer acts on them.
    void takeFields();
    void redrawn();
    void deleteObject();
    void chooseFont();
    void chooseColour(bool frame);

    TemplateDesigner& m_designer;
    PageView& m_view;
    QToolButton* m_hoch = nullptr;
    QToolButton* m_quer = nullptr;
    QListWidget* m_list = nullptr;
    QWidget* m_positionPanel = nullptr;
    QWidget* m_fontPanel = nullptr;
    QWidget* m_colourPanel = nullptr;
    QWidget* m_save = nullptr;
    QList<QLineEdit*> m_edits; // Edit1 … Edit4: X, Y, height, width
    QLabel* m_fontLabel = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QFrame* m_frameSwatch = nullptr;
    QFrame* m_fillSwatch = nullptr;
};
