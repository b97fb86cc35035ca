#include "SlaveLine.h"

#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Only a bound for a simulator that fails to answer; a passing test never waits this long.
constexpr int PatienceMs = 5000;
} // namespace

SlaveLine::SlaveLine(const QString& path)
    : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
{
}

SlaveLine::~SlaveLine()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void SlaveLine::send(const QByteArray& bytes)
{
    if (::write(m_fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        m_hungUp = true;
}

void SlaveLine::pull()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            m_buffer.append(buffer, n);
            continue;
        }
        if (n == 0 || errno == EIO)
            m_hungUp = true;
        return;
    }
}

void SlaveLine::waitFor(const std::function<bool()>& done)
{
    // Callers compare what came with what they expected, so a wait that runs out needs no report here.
    [[maybe_unused]] const bool met = QTest::qWaitFor(
        [&] {
            pull();
            return done() || m_hungUp;
        },
        PatienceMs);
}

QByteArray SlaveLine::receive(qsizetype count)
{
    waitFor([&] { return m_buffer.size() >= count; });
    const QByteArray received = m_buffer.left(count);
    m_buffer.remove(0, received.size());
    return received;
}

QByteArray SlaveLine::receiveUntil(const std::function<bool(const QByteArray&)>& done)
{
    waitFor([&] { return done(m_buffer); });
    return std::exchange(m_buffer, {});
}

QByteArray SlaveLine::receiveAvailable()
{
    pull();
    return std::exchange(m_buffer, {});
}

bool SlaveLine::isHungUp()
{
    pull();
    return m_hungUp;
}
