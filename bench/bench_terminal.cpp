// How fast the terminal tool turns received bytes into its hex-dump and text lines, and how long one
// timer tick takes to drain a full receive queue from a pseudo-terminal. A tick has 100 ms; at
// 230400 baud about 2300 bytes arrive in that time. Goal: a mean tick of at most 3 ms for the 4095
// bytes a pseudo-terminal holds.
#include "RawPty.h"
#include "terminal/HexDumpLine.h"
#include "terminal/TerminalLink.h"
#include "terminal/TextLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <unistd.h>

namespace {
constexpr double meanTickGoalMs = 3.0;

// The machine is shared; a figure means little without the load it was taken under.
QString load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2)
                                          : QStringLiteral("unknown");
}

void formatting(QTextStream& out)
{
    constexpr int size = 10 * 1024 * 1024;
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 97 == 0 ? '\n' : 32 + i % 90);
    HexDumpLine hex;
    TextLine text;
    qint64 lines = 0;
    QElapsedTimer clock;
    clock.start();
    for (const char b : bytes) {
        lines += hex.add(quint8(b)).has_value();
        lines += text.add(quint8(b)).has_value();
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    out << "format: " << size / 1024 / 1024 << " MiB into " << lines << " lines in " << seconds << " s, "
        << size / seconds / 1e6 << " MB/s\n";
}

void drainingTicks(QTextStream& out)
{
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("comports.ini"));
    Pty::RawPty device;
    device.setPortMap(map, 5);
    if (!device.open()) {
        out << "no pseudo-terminal\n";
        return;
    }
    const int master = device.master();
    SerialPortList ports(map, dir.path());
    TerminalLink link(ports);
    link.selectPort(QStringLiteral("COM5"));

    constexpr int rounds = 200;
    const QByteArray chunk(4095, 'x'); // all the line discipline holds
    qint64 bytes = 0;
    qint64 slowestNs = 0;
    qint64 totalNs = 0;
    for (int i = 0; i < rounds; ++i) {
        if (::write(master, chunk.constData(), size_t(chunk.size())) != chunk.size())
            break;
        while (link.com().GetInCount() < chunk.size())
            usleep(100);
        QElapsedTimer clock;
        clock.start();
        const TickReport report = link.tick();
        const qint64 ns = clock.nsecsElapsed();
        bytes += report.received;
        totalNs += ns;
        slowestNs = std::max(slowestNs, ns);
    }
    const double meanMs = totalNs / rounds / 1e6;
    out << "tick: " << rounds << " ticks draining " << bytes / rounds << " bytes each, mean " << meanMs
        << " ms (goal <= " << meanTickGoalMs << " ms: " << (meanMs <= meanTickGoalMs ? "met" : "missed")
        << "), slowest " << slowestNs / 1e6 << " ms\n";
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out << "load average: " << load() << "\n";
    formatting(out);
    drainingTicks(out);
    return 0;
}
