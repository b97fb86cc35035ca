/*
 * Drives the master end of a raw pseudo-terminal for tests. Writes loop until every byte is out.
 * Reads wait with poll under a single deadline and stop when enough bytes, a timeout or an end of
 * input arrives. The attribute calls read and set the line settings on the slave side, where the
 * component's settings show.
 */
#include "PtyPair.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    m_line.open();
}

bool PtyPair::writeMaster(const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // A write can take only part of the buffer, so the loop resends the rest. It retries on
        // EINTR and gives up on an error or a zero-byte write.
        const ssize_t n = ::write(m_line.master(), bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

QByteArray PtyPair::readMaster(qsizetype count, int waitMs)
{
    QByteArray received;
    // The deadline covers the whole read, not each poll. If waitMs is negative, the deadline never
    // expires, and a remaining time of -1 makes poll wait without limit.
    const QDeadlineTimer deadline(waitMs);
    while (received.size() < count) {
        pollfd readable{m_line.master(), POLLIN, 0};
        const int ready = poll(&readable, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[4096];
        // It reads no more than is still missing, so bytes beyond count stay on the line for the
        // next read.
        const ssize_t n = ::read(m_line.master(), buffer,
                                 size_t(std::min<qsizetype>(sizeof buffer, count - received.size())));
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    return received;
}

termios PtyPair::slaveAttributes() const
{
    termios attributes{};
    tcgetattr(m_line.slave(), &attributes);
    return attributes;
}

void PtyPair::setSlaveAttributes(const termios& attributes)
{
    tcsetattr(m_line.slave(), TCSANOW, &attributes);
}
