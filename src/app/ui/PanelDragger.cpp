/*
 * Filters the panel's own mouse events: a press starts a drag, each move shifts the panel by the
 * pointer's distance from the press point, and the release ends the drag.
 */
#include "PanelDragger.h"

#include <QMouseEvent>
#include <QWidget>

PanelDragger::PanelDragger(QWidget& panel) : QObject(&panel), m_panel(panel)
{
    panel.installEventFilter(this);
}

bool PanelDragger::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The press point is in panel coordinates; since the panel follows the pointer, that point
        // stays under it.
        m_down = e->position().toPoint();
        m_dragging = true;
        // Grabbing keeps the moves and the release coming here even if the pointer slips off the
        // panel.
        m_panel.grabMouse();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_panel.move(m_panel.pos() + at - m_down);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            m_panel.releaseMouse();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
