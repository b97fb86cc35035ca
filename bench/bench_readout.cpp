// Reading a scale at line speed: the simulated scale paces its answers at 115,200 baud, and the
// read-out fetches and stores 10 series of 1,000 weighings each.
//
//   bench_readout [SERIES [WEIGHINGS [BAUD]]]
//
// Reports the measured time against the time the line itself needs (every byte exchanged, ten
// bits each) plus the fixed pauses the read-out makes between its steps. A ratio near 1 means the
// program adds next to nothing to the wire time; the goal is 1.00 at most.
#include "ScaleSimulator.h"
#include "core/DialogService.h"
#include "core/ProgramHome.h"
#include "data/HomeSeeder.h"
#include "data/Tdm.h"
#include "scale/ReadoutFlow.h"
#include "scale/ScaleLink.h"
#include "serial/SerialPortList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr double ratioGoal = 1.0;

// The machine may be shared; a figure means little without the load it was taken under.
void printLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly))
        std::printf("load average: %s\n", file.readAll().split(' ').mid(0, 3).join(' ').constData());
}

// Stores everything a new scale holds and confirms every message.
class StoreEverything : public DialogService
{
public:
    int showMessage(const DialogRequest& request) override
    {
        if (request.id == QStringLiteral("newScale"))
            return mrAll;
        if (request.id == QStringLiteral("clock"))
            return mrNo;
        if (request.id != QStringLiteral("stored"))
            std::fprintf(stderr, "unexpected question %s: %s\n", qPrintable(request.id),
                         qPrintable(request.text));
        return request.buttons.isEmpty() ? mrOk : request.buttons.first().result;
    }
    bool askText(const DialogRequest&, QString&) override { return false; }
    QString askFileName(const DialogRequest&) override { return {}; }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    printLoad();
    const int seriesCount = argc > 1 ? std::atoi(argv[1]) : 10;
    const int weighings = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int baud = argc > 3 ? std::atoi(argv[3]) : 115200;

    QTemporaryDir dir;
    const ProgramHome home(dir.path());
    seedProgramHome(home);

    ScaleSim::ScaleState state;
    state.serial = QStringLiteral("BENCH-0001");
    QRandomGenerator random(7);
    const qint64 first = QDateTime::currentSecsSinceEpoch() - 60 * 86400;
    for (int s = 0; s < seriesCount; ++s) {
        ScaleSim::ScaleSeries series{quint16(s + 1), first + s * 86400, 1, quint32(s % 4 + 1), {}};
        for (int w = 0; w < weighings; ++w)
            series.weighings.append(
                {series.start + w * 12, quint16(900 + random.bounded(600)), quint8(w % 97 ? 1 : 2)});
        state.series.append(series);
    }
    ScaleSim::ScaleSimulator sim(state);
    sim.setBaud(baud);
    sim.setPortMap(home.filePath(QStringLiteral("comports.ini")), 7);
    if (!sim.start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    Settings(home.settingsFile()).setComPort(QStringLiteral("COM7"));

    StoreEverything answers;
    DialogService::install(&answers);
    Tdm dm(home);
    SerialPortList ports(home.filePath(QStringLiteral("comports.ini")));
    ScaleLink link(ports, dm.Protokoll1);
    ReadoutFlow flow(dm, link);

    QElapsedTimer timer;
    timer.start();
    flow.activate();
    const double measured = timer.nsecsElapsed() / 1e9;
    flow.close();

    int stored = 0;
    for (const StoredSeries& s : flow.stored())
        stored += s.weighings;
    const qint64 bytes = link.rxBytes() + link.txBytes();
    const double wire = baud > 0 ? bytes * 10.0 / baud : 0;
    const double fixed = flow.fixedWaitMs() / 1000.0;
    std::printf("stored %lld series, %d weighings\n", static_cast<long long>(flow.stored().size()), stored);
    std::printf("bytes exchanged: %lld (received %lld, sent %d)\n", static_cast<long long>(bytes),
                static_cast<long long>(link.rxBytes()), link.txBytes());
    std::printf("wire time %.3f s + fixed pauses %.3f s = %.3f s\n", wire, fixed, wire + fixed);
    const double ratio = measured / (wire + fixed);
    std::printf("measured %.3f s, ratio %.3f (goal <= %.2f: %s)\n", measured, ratio, ratioGoal,
                ratio <= ratioGoal ? "met" : "missed");
    DialogService::install(nullptr);
    return flow.result() == ReadoutFlow::Result::Stored ? 0 : 1;
}
