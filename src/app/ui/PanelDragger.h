#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Lets the mouse move a floating panel inside its window: press anywhere on the panel, drag,
// release. The panel keeps the offset of the press, as a title bar would.
class PanelDragger : public QObject
{
public:
    explicit PanelDragger(QWidget& panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_panel;
    QPoint m_down;           // FDownX, FDownY
    bool m_dragging = false; // FDragging
};
