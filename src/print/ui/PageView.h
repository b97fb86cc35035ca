#pragma once

#include <QImage>
#include <QWidget>

// The sheet of the preview: the page image at 1:1 (`HochDrucken` or `QuerDrucken`) and, laid
// exactly over it, a transparent overlay (`PaintBox1`) for what follows the mouse: the rubber band
// and the objects being dragged. Mouse events are forwarded in page units.
class PageView : public QWidget
{
    Q_OBJECT

public:
    explicit PageView(QWidget* parent = nullptr);

    // Shows the page image of an orientation (695 × 983 or 983 × 695), cleared to white.
    void showPage(bool landscape);
    void hidePage();
    bool landscape() const { return m_page.width() > m_page.height(); }

    QImage& page() { return m_page; }
    QImage& overlay() { return m_overlay; }
    void clearOverlay();

Q_SIGNALS:
    void pressed(QPoint point);
    void moved(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void released(QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_page;
    QImage m_overlay;
};
