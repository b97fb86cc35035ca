// scale-sim: a simulated bird scale on a pseudo-terminal, for demos, training and tests by hand.
// The first line of output is the device to open; the program finds it through --map.

#include "BalanceMain.h"
#include "DemoFlock.h"
#include "ScaleSimulator.h"
#include "ScaleTrace.h"
#include "SeriesFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace ScaleSim;

namespace {

// Index 0 is written by the signal handler and index 1 is watched by the notifier; both stay -1 if
// the pair cannot be made.
int signalPipe[2] = {-1, -1};

// Ctrl-C, a plain kill and a closed terminal end the event loop like a normal exit, so the port map
// entry is removed.
void quitOnSignals(QCoreApplication& app)
{
    // A signal handler may only call async-signal-safe functions such as write, so it sends one
    // byte and the quit runs later on the event loop. If the pair cannot be made, the signals keep
    // their default action.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    // A lambda without captures converts to the plain function pointer that sa_handler needs.
    action.sa_handler = [](int) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
    };
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void printSummary(QTextStream& out, const ScaleState& state)
{
    out << "scale " << state.serial << ", " << state.version << ", zone " << state.zone << ", clock offset "
        << state.clockOffset << " s, " << state.series.size() << " series\n";
    for (const ScaleSeries& series : state.series) {
        // The scale's local time is shown by shifting the start by the zone and formatting it as
        // UTC; a start of 04:00Z in zone 2 prints 06:00 (UTC+2).
        const QDateTime local = QDateTime::fromSecsSinceEpoch(series.start + series.zone * 3600, Qt::UTC);
        int birds = 0;
        // A weighing of several birds counts each of them.
        for (const ScaleSeries::Weighing& weighing : series.weighings)
            birds += weighing.animals;
        out << QStringLiteral("  id %1  house %2  %3 (UTC%4%5)  %6 weighings, %7 birds\n")
                   .arg(series.id, 5)
                   .arg(series.house)
                   .arg(local.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                   .arg(series.zone < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                   .arg(qAbs(series.zone))
                   .arg(series.weighings.size())
                   .arg(birds);
    }
}

struct Usage : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Also used for options with a default, such as seed or com, whose value is present even when not
// given; an empty or non-numeric value throws Usage just like an out-of-range one.
int number(const QCommandLineParser& parser, const QString& option, int min, int max)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < min || value > max)
        throw Usage(
            QStringLiteral("--%1 needs a number from %2 to %3").arg(option).arg(min).arg(max).toStdString());
    return value;
}

ScaleState scaleFrom(const QCommandLineParser& parser)
{
    ScaleState state;
    // A series file wins over --demo; with neither, the scale has the defaults of ScaleState and
    // no series. The single options below then override whatever the file or demo set.
    if (parser.isSet("series"))
        state = SeriesFile::load(parser.value("series"));
    else if (parser.isSet("demo"))
        state = DemoFlock::generate(quint32(number(parser, "seed", 0, INT32_MAX)),
                                    QDateTime::currentDateTimeUtc().date().addDays(-1));
    if (parser.isSet("serial"))
        state.serial = parser.value("serial");
    if (parser.isSet("version-text"))
        state.version = parser.value("version-text");
    if (parser.isSet("clock-offset"))
        state.clockOffset = number(parser, "clock-offset", -INT32_MAX, INT32_MAX);
    if (parser.isSet("zone"))
        state.zone = qint8(number(parser, "zone", -12, 14));
    state.ignoresRepeatedList = parser.isSet("ignore-repeated-list");
    return state;
}

FailureModes failuresFrom(const QCommandLineParser& parser)
{
    FailureModes failures;
    // The least allowed is 1, which spoils every answer; --drop-every 1 would lose every byte.
    if (parser.isSet("corrupt-every"))
        failures.corruptEvery = number(parser, "corrupt-every", 1, INT32_MAX);
    if (parser.isSet("drop-every"))
        failures.dropEvery = number(parser, "drop-every", 1, INT32_MAX);
    failures.noiseWithoutStx = parser.isSet("noise-without-stx");
    // Asking for noise without STX implies noise itself.
    failures.noise = parser.isSet("noise") || failures.noiseWithoutStx;
    // Always set, from the default 1 when --seed is absent, so runs without --seed repeat the same
    // noise.
    failures.noiseSeed = quint32(number(parser, "seed", 0, INT32_MAX));
    failures.silent = parser.isSet("silent");
    // 0 is allowed: the first counted page request then goes unanswered and the line hangs up.
    if (parser.isSet("hangup-after-pages"))
        failures.hangupAfterPages = number(parser, "hangup-after-pages", 0, INT32_MAX);
    if (parser.isSet("hangup-series"))
        failures.hangupSeriesId = quint16(number(parser, "hangup-series", 0, 65535));
    return failures;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("scale-sim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated bird scale on a pseudo-terminal. Prints the "
                                                    "device to open on the first line."));
    parser.addHelpOption();
    parser.addOptions({
        {"series", "Serve the scale described in the JSON file.", "file"},
        {"demo", "Serve five days of generated broiler weighings."},
        {"seed", "Seed of the demo birds and of the noise.", "n", "1"},
        {"serial", "Serial number.", "text"},
        {"version-text", "Version answer, e.g. V1.9.2.", "text"},
        {"clock-offset", "Scale clock minus computer clock.", "seconds"},
        {"zone", "Time zone of the scale in hours.", "hours"},
        {"ignore-repeated-list",
         "Leave a list request right after another one unanswered, as old firmware does."},
        {"baud", "Line speed the answers are paced at; 0 for none.", "n",
         QString::number(ScaleSimulator::DefaultBaud)},
        {"corrupt-every", "Spoil the checksum of every Nth answer.", "n"},
        {"drop-every", "Lose every Nth byte sent.", "n"},
        {"noise", "Send noise bytes before answers; now and then an STX (02) among them."},
        {"noise-without-stx", "Send noise bytes before answers, never an STX."},
        {"silent", "Never answer."},
        {"hangup-after-pages", "Hang up after serving K data pages.", "k"},
        {"hangup-series", "Count only the pages of this series id for --hangup-after-pages.", "id"},
        {"map", "Port map file to bind the device in (section [Ports]).", "file"},
        {"com", "Port number for --map.", "n", "1"},
        {"duration", "Exit after this many seconds.", "seconds"},
        {"record", "Write the conversation, both directions byte for byte, into this trace file on exit.",
         "file"},
        {"balance", "Be a chick balance streaming weight lines instead of the scale.", "ds8|ewj"},
        {"rate", "Balance: weight lines per second.", "n", "10"},
        {"settle", "Balance: unsettled lines after each change of the load.", "lines", "8"},
        {"wobble", "Balance: largest wobble of an unsettled reading.", "grams", "3"},
        {"script", "Balance: JSON file of pan commands (also read from standard input).", "file"},
    });
    parser.process(app);
    // The balance runs in runBalance; none of the scale options below are read for it.
    if (parser.isSet("balance")) {
        quitOnSignals(app);
        return runBalance(app, parser);
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    ScaleSimulator simulator;
    try {
        simulator.state() = scaleFrom(parser);
        simulator.setFailures(failuresFrom(parser));
        simulator.setBaud(number(parser, "baud", 0, 4000000));
        if (parser.isSet("map"))
            simulator.setPortMap(parser.value("map"), number(parser, "com", 1, 255));
        // The upper bound keeps 1000 times the value within an int.
        if (parser.isSet("duration"))
            QTimer::singleShot(1000 * number(parser, "duration", 1, INT32_MAX / 1000), &app,
                               &QCoreApplication::quit);
    } catch (const std::runtime_error& error) {
        err << "scale-sim: " << error.what() << Qt::endl;
        // Bad options, whether from the command line or the series file, end with status 2 before
        // any pseudo-terminal is opened.
        return 2;
    }
    quitOnSignals(app);
    if (!simulator.start()) {
        err << "scale-sim: " << simulator.errorString() << Qt::endl;
        return 1;
    }
    // A start that succeeded may still leave a message in errorString; it is printed as a warning
    // and the simulator keeps running.
    if (!simulator.errorString().isEmpty())
        err << "scale-sim: " << simulator.errorString() << Qt::endl;
    out << simulator.slavePath() << Qt::endl;
    printSummary(out, simulator.state());
    // Flushed so that a program reading the output through a pipe gets the device path at once.
    out.flush();

    ScaleTrace trace;
    if (parser.isSet("record")) {
        QStringList arguments = QCoreApplication::arguments();
        // The invocation's own path is replaced by the bare name, so the comment in the trace does
        // not depend on where the tool was run from.
        arguments[0] = QStringLiteral("scale-sim");
        trace.comments << QStringLiteral("recorded by: %1").arg(arguments.join(QLatin1Char(' ')));
        // trace lives until main returns, beyond the record(nullptr) that ends the recording.
        simulator.record(&trace);
    }
    // A hang-up ends the process like --duration or a signal does; exec then returns and the trace
    // is still saved.
    QObject::connect(&simulator, &ScaleSimulator::hungUp, &app, [&] {
        err << "scale-sim: hung up" << Qt::endl;
        app.quit();
    });
    const int status = app.exec();
    simulator.record(nullptr);
    // A trace that cannot be written turns any exit status into 1.
    if (parser.isSet("record") && !trace.save(parser.value("record"))) {
        err << "scale-sim: cannot write the trace " << parser.value("record") << Qt::endl;
        return 1;
    }
    return status;
}
