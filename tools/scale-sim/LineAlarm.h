#pragma once

#include <QObject>

class QSocketNotifier;

namespace ScaleSim {

// A one-shot alarm to the nanosecond on the monotonic clock, so the simulated line hands over its
// bytes when they are due and not at the next whole millisecond, as the event loop's timers would.
class LineAlarm : public QObject
{
    Q_OBJECT
public:
    explicit LineAlarm(QObject* parent = nullptr);
    ~LineAlarm() override;

    // Fires once, `ns` from now (at once for zero or less); a second call moves the alarm.
    void startIn(qint64 ns);
    void stop();
    bool isActive() const { return m_active; }

signals:
    void fired();

private:
    void onReadable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    bool m_active = false;
};

} // namespace ScaleSim
