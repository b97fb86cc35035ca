#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The program's end of the simulator's pseudo-terminal, opened with plain POSIX calls. Reading
// keeps the event loop running, since the simulator lives on it.
class SlaveLine
{
public:
    explicit SlaveLine(const QString& path);
    ~SlaveLine();
    SlaveLine(const SlaveLine&) = delete;
    SlaveLine& operator=(const SlaveLine&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void send(const QByteArray& bytes);
    // Waits until `count` bytes have come or a generous bound has passed, and returns at most
    // `count` bytes; the rest stays for the next call.
    QByteArray receive(qsizetype count);
    // Waits until what has come satisfies `done` or the bound has passed, and returns all of it.
    QByteArray receiveUntil(const std::function<bool(const QByteArray&)>& done);
    // Whatever has come so far.
    QByteArray receiveAvailable();
    // True once the other side is gone: reading gives end of file or an I/O error.
    bool isHungUp();

private:
    void pull();
    void waitFor(const std::function<bool()>& done);

    int m_fd = -1;
    QByteArray m_buffer;
    bool m_hungUp = false;
};
