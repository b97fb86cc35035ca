/*
 * Wraps a Linux timerfd in a QSocketNotifier to make a one-shot alarm with nanosecond resolution.
 * startIn arms it, and the descriptor turns readable at expiry, which makes onReadable emit fired
 * once. If timerfd_create fails, m_fd stays -1 and every method does nothing.
 */
#include "LineAlarm.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace ScaleSim {

LineAlarm::LineAlarm(QObject* parent) : QObject(parent)
{
    m_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &LineAlarm::onReadable);
    }
}

LineAlarm::~LineAlarm()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void LineAlarm::startIn(qint64 ns)
{
    if (m_fd < 0)
        return;
    // A zero expiry would disarm the timer; one nanosecond is "at once".
    ns = std::max<qint64>(ns, 1);
    itimerspec spec{};
    // 1,500,000,000 ns splits into 1 s and 500,000,000 ns; the interval stays zero, so the alarm
    // fires only once.
    spec.it_value.tv_sec = time_t(ns / 1000000000);
    spec.it_value.tv_nsec = long(ns % 1000000000);
    m_active = timerfd_settime(m_fd, 0, &spec, nullptr) == 0;
}

void LineAlarm::stop()
{
    if (m_fd < 0)
        return;
    itimerspec off{};
    timerfd_settime(m_fd, 0, &off, nullptr);
    m_active = false;
}

void LineAlarm::onReadable()
{
    std::uint64_t expirations = 0;
    // The read consumes the expiry count; the m_active check keeps an expiry read after stop from
    // emitting.
    if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations || !m_active)
        return;
    m_active = false;
    emit fired();
}

} // namespace ScaleSim
