#pragma once

#include "i18n/TranslationRows.h"

#include <QDialog>
#include <functional>

class QFrame;
class QGroupBox;
class QLineEdit;
class QTableWidget;
class QToolButton;
class TTranslator;

// The translator's editor ("TransForm"): lists every entry of the translator with its key and lets
// a service user type translations while the program runs. What it shows is stored in the selected
// language when it closes.
class TTranslatorForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTranslatorForm(TTranslator& translator, QWidget* parent = nullptr);

    // Closing in any way stores the texts met for the first time.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QFrame* buildTopBar();
    QTableWidget* buildGrid();
    QFrame* buildBottomBar();
    void buildFindBox();

    void fillGrid();
    void fitColumns();
    // Rows as TranslationRows numbers them: 1 is the first entry, 0 means none.
    int currentRow() const;
    void setCurrentRow(int row);
    void moveTo(const std::function<int(int current, int last)>& rule);
    void edit();
    void find();
    void findNext();
    void closeFindBox();
    void guarded(const std::function<void()>& action);

    TTranslator& m_translator;
    TranslationRows m_rows;
    bool m_loaded = false;

    QTableWidget* StringGrid = nullptr;
    QToolButton* m_editButton = nullptr;
    QGroupBox* m_findBox = nullptr;
    QLineEdit* m_findText = nullptr;
    QFrame* m_topBar = nullptr;
};

// Shows the editor modally; afterwards the caller translates its captions again.
void FormularAnzeigen(TTranslator& translator, QWidget* parent);
