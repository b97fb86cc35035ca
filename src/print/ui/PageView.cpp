/*
 * Holds the preview page image and a transparent overlay of the same size, painted in that order
 * at the widget's origin, so widget coordinates are page coordinates and the overlay shows above
 * the page. Mouse presses, moves and releases are passed on as signals with whole-number
 * positions.
 */
#include "PageView.h"

#include <QMouseEvent>
#include <QPainter>

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking makes moved fire even when no button is held.
    setMouseTracking(true);
    hide();
}

void PageView::showPage(bool landscape)
{
    const QSize size = landscape ? QSize(983, 695) : QSize(695, 983);
    // The images are only reallocated when the orientation changes; otherwise they are reused and
    // just cleared.
    if (m_page.size() != size) {
        m_page = QImage(size, QImage::Format_RGB32);
        m_overlay = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    m_page.fill(Qt::white);
    m_overlay.fill(Qt::transparent);
    setFixedSize(size);
    show();
    update();
}

void PageView::hidePage()
{
    hide();
}

void PageView::clearOverlay()
{
    m_overlay.fill(Qt::transparent);
    update();
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_page);
    painter.drawImage(0, 0, m_overlay);
}

void PageView::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT pressed(event->position().toPoint());
}

void PageView::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT moved(event->position().toPoint(), event->buttons(), event->modifiers());
}

void PageView::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT released(event->position().toPoint());
}
