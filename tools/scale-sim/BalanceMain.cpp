/*
 * Sets up the simulated chick balance from the command line and runs it on the Qt event loop.
 * runBalance checks the balance kind and reads each numeric option through number(), which throws
 * Usage when a value is bad; the single catch turns that, and any error from loading the script
 * file, into exit code 2. Once the pseudo-terminal has started, it prints the slave path and a
 * command summary, wires the script's signals, and queues the script file's commands. Lines typed
 * on standard input then feed the same BalanceScript.
 */
#include "BalanceMain.h"
#include "BalanceScript.h"
#include "BalanceSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <unistd.h>

namespace ScaleSim {

namespace {

// Deriving from std::runtime_error lets the one catch in runBalance also take the errors
// BalanceScript::load throws.
struct Usage : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// An empty or non-numeric value leaves ok false, so it fails just like an out-of-range one; for
// example --rate 0 gives "--rate needs a number from 1 to 100".
double number(const QCommandLineParser& parser, const QString& option, double min, double max)
{
    bool ok = false;
    const double value = parser.value(option).toDouble(&ok);
    if (!ok || value < min || value > max)
        throw Usage(
            QStringLiteral("--%1 needs a number from %2 to %3").arg(option).arg(min).arg(max).toStdString());
    return value;
}

// Commands typed on standard input, a line at a time; the balance keeps streaming after its end.
void readCommandsFrom(int fd, BalanceScript& script, QObject* owner)
{
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, owner);
    // The buffer lives on the heap so a partial line survives between activations; it is deleted
    // together with the notifier.
    auto* pending = new QByteArray;
    QObject::connect(notifier, &QObject::destroyed, [pending] { delete pending; });
    // script is captured by reference, so it must outlive this connection; runBalance keeps it
    // alive until app.exec() returns.
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier, pending, fd, &script] {
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // End of input or a read error stops polling standard input, while the balance keeps
        // streaming.
        if (n <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending->append(buffer, n);
        QStringList commands;
        qsizetype end;
        // Only complete lines are taken, and the rest waits in pending for the next read: "place
        // 4" followed by "2\n" yields nothing, then "place 42".
        while ((end = pending->indexOf('\n')) >= 0) {
            commands.append(QString::fromUtf8(pending->left(end)));
            pending->remove(0, end + 1);
        }
        // setScript both queues these lines and makes them the list that a later repeat queues
        // again.
        script.setScript(commands);
    });
}

} // namespace

int runBalance(QCoreApplication& app, const QCommandLineParser& parser)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString kind = parser.value(QStringLiteral("balance"));
    if (kind != QLatin1String("ds8") && kind != QLatin1String("ewj")) {
        err << "scale-sim: --balance is ds8 or ewj" << Qt::endl;
        return 2;
    }
    BalanceSimulator balance(kind == QLatin1String("ewj") ? BalanceSimulator::Format::Ewj
                                                          : BalanceSimulator::Format::Ds8);
    BalanceScript script(balance);
    QStringList commands;
    try {
        // The int casts truncate, so --rate 2.9 sets 2 lines/s.
        balance.setRate(int(number(parser, QStringLiteral("rate"), 1, 100)));
        balance.setSettleLines(int(number(parser, QStringLiteral("settle"), 0, 1000)));
        balance.setNoise(number(parser, QStringLiteral("wobble"), 0, 1000));
        balance.setSeed(quint32(number(parser, QStringLiteral("seed"), 0, INT32_MAX)));
        // --com is read and checked only when --map is given.
        if (parser.isSet(QStringLiteral("map")))
            balance.setPortMap(parser.value(QStringLiteral("map")),
                               int(number(parser, QStringLiteral("com"), 1, 255)));
        if (parser.isSet(QStringLiteral("duration")))
            QTimer::singleShot(int(1000 * number(parser, QStringLiteral("duration"), 1, INT32_MAX / 1000)),
                               &app, &QCoreApplication::quit);
        if (parser.isSet(QStringLiteral("script")))
            commands = BalanceScript::load(parser.value(QStringLiteral("script")));
    } catch (const std::runtime_error& error) {
        err << "scale-sim: " << error.what() << Qt::endl;
        return 2;
    }
    // A failure to start exits with 1, kept apart from the usage code 2.
    if (!balance.start()) {
        err << "scale-sim: " << balance.errorString() << Qt::endl;
        return 1;
    }
    // A successful start can still leave an error text; it is reported, but the run goes on.
    if (!balance.errorString().isEmpty())
        err << "scale-sim: " << balance.errorString() << Qt::endl;
    out << balance.slavePath() << Qt::endl;
    out << "balance " << kind << ", " << parser.value(QStringLiteral("rate"))
        << " lines/s; commands: place W, lift [W], box T W..., take, liftbox, clear, tare, wait S, repeat, "
           "quit"
        << Qt::endl;

    // These connections come before setScript because commands run at once when queued, and any
    // problem they raise would otherwise be lost.
    QObject::connect(&script, &BalanceScript::problem, &app,
                     [&err](const QString& text) { err << "scale-sim: " << text << Qt::endl; });
    QObject::connect(&script, &BalanceScript::quitRequested, &app, &QCoreApplication::quit);
    script.setScript(commands);
    readCommandsFrom(STDIN_FILENO, script, &app);
    return app.exec();
}

} // namespace ScaleSim
