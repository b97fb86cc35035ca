/*
 * Paints a twelve-spoke busy indicator: while animated, an 80 ms timer moves m_step on by one
 * spoke and repaints, and each spoke's opacity falls with how far it trails m_step.
 */
#include "BusySpinner.h"

#include <QPainter>

namespace {
constexpr int Spokes = 12;
}

BusySpinner::BusySpinner(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JvImage1"));
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % Spokes;
        update();
    });
}

void BusySpinner::setAnimated(bool on)
{
    if (on)
        m_timer.start();
    else
        m_timer.stop();
    update();
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    // Drawing uses a 100-unit square centred on the widget and scaled to its shorter side, so
    // spokes reaching radius 46 fit inside.
    p.scale(side / 100.0, side / 100.0);
    for (int i = 0; i < Spokes; ++i) {
        // The spoke at the current step is the darkest; the others fade behind it.
        const int age = (m_step - i + Spokes) % Spokes;
        QColor c = palette().color(QPalette::WindowText);
        // Running, age 0 gets alpha 1 and age 11 gets 1 − 11/12 ≈ 0.08; stopped, every spoke shows
        // an even 0.25.
        c.setAlphaF(animated() ? 1.0 - age / double(Spokes) : 0.25);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.save();
        p.rotate(360.0 * i / Spokes);
        p.drawRoundedRect(QRectF(-4, -46, 8, 24), 4, 4);
        p.restore();
    }
}
