// The terminal tool's window under a flood: a device that ignores the baud rate (a USB modem-class
// device) sends as fast as the window takes the bytes. Measures how long the window leaves its
// event loop unanswered (goal: at most 200 ms), how many bytes per second it shows, and whether
// every byte sent arrived.
//
//   bench_terminal_flood [SECONDS]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "RawPty.h"
#include "core/ProgramHome.h"
#include "terminal/ui/TfrmQuelbo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <functional>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr qint64 stallGoalMs = 200;
constexpr int probeMs = 10;

QString load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2)
                                          : QStringLiteral("unknown");
}

void waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTextStream out(stdout);
    out << "load average: " << load() << "\n";

    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("comports.ini"));
    Pty::RawPty pty;
    pty.setPortMap(map, 3);
    if (!pty.open()) {
        out << "no pseudo-terminal\n";
        return 1;
    }
    const int master = pty.master();
    QFile ini(dir.filePath(QStringLiteral("Quelbo2020.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[Comparameter]\nComport=COM3\nBaud=115200\n");
    ini.close();

    SerialPortList ports(map, dir.path());
    TfrmQuelbo window(ProgramHome(dir.path()), ports);
    window.show();
    TerminalLink& link = window.link();
    waitFor([&] { return link.status() == 3; }, 5000);
    if (link.status() != 3) {
        out << "the window did not open the port\n";
        return 1;
    }

    // The device: as many bytes as the line takes, a counting pattern so a lost byte would show.
    std::atomic<bool> sending{true};
    std::atomic<qint64> sent{0};
    std::thread device([&] {
        QByteArray chunk(4096, Qt::Uninitialized);
        qint64 n = 0;
        while (sending) {
            for (char& c : chunk)
                c = char(32 + n++ % 90);
            qsizetype off = 0;
            while (off < chunk.size() && sending) {
                pollfd writable{master, POLLOUT, 0};
                if (poll(&writable, 1, 50) <= 0)
                    continue;
                const ssize_t w = ::write(master, chunk.constData() + off, size_t(chunk.size() - off));
                if (w > 0) {
                    off += w;
                    sent += w;
                } else if (w < 0 && errno != EINTR && errno != EAGAIN) {
                    return;
                }
            }
        }
    });

    // The probe: a short timer whose late arrivals show how long the window did not answer.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worstStall = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(probeMs);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worstStall = std::max(worstStall, now - last - probeMs);
        last = now;
    });
    probe.start();
    waitFor([] { return false; }, seconds * 1000);
    probe.stop();
    const double floodSeconds = clock.nsecsElapsed() / 1e9;
    const qint64 receivedInFlood = link.receivedBytes();
    sending = false;
    device.join();

    // Whatever is still on its way is shown by the next ticks.
    waitFor([&] { return link.receivedBytes() >= sent; }, 10000);
    const qint64 received = link.receivedBytes();

    out << "flood: " << seconds << " s, shown " << receivedInFlood / floodSeconds / 1000 << " KB/s\n";
    out << "longest time without answer: " << worstStall << " ms (goal <= " << stallGoalMs
        << " ms: " << (worstStall <= stallGoalMs ? "met" : "missed") << ")\n";
    out << "bytes sent " << sent << ", received " << received << ", lost " << sent - received
        << " (goal 0: " << (received == sent ? "met" : "missed") << ")\n";
    return received == sent ? 0 : 1;
}
