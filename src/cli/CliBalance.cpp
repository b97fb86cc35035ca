/*
 * Takes one settled weight from the chick balance for the balance command. The ChickSession
 * supplies the port, the balance type and the stability constant. The receiver is polled every 100
 * ms for up to 10 s. Each line is judged by the balance's own stable mark, or, when the stability
 * constant is nonzero, by a StabilityFilter fed with every weight.
 */
#include "CliBalance.h"

#include "chick/BalanceReceiver.h"
#include "chick/ChickSession.h"
#include "chick/StabilityFilter.h"
#include "data/Tdm.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

constexpr int TimeoutMs = 10000;

int runBalance(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const QString port = call.value(QStringLiteral("--port"));
    ChickSession session(dm);
    session.start();
    Tsb_com& com = session.com();
    // A value starting with '/' is a device path, and any other value is a port name turned into a
    // number. Without --port, the session's configured port is kept, and the error message then
    // names it as COM plus its number.
    if (port.startsWith(u'/'))
        com.setDevicePath(port);
    else if (!port.isEmpty())
        com.setPort(SerialPortList::portNumberOf(port));
    if (!com.OpenCom()) {
        err << QStringLiteral("cannot open the balance's port %1\n")
                   .arg(port.isEmpty() ? QStringLiteral("COM%1").arg(com.Port()) : port);
        return 1;
    }

    const BalanceType type = session.weighing().balanceType();
    const int n = session.weighing().stability();
    StabilityFilter filter(n);
    std::optional<BalanceReading> settled;
    double weight = 0.0;
    // Returns whether the line was a reading at all. Once a reading has settled, later lines
    // change nothing, so weight and settled stay those of the first stable reading.
    const auto evaluate = [&](const QByteArray& line) {
        const auto reading = BalanceLine::evaluate(line, type);
        if (!reading || settled)
            return reading.has_value();
        bool stable = reading->marked;
        weight = reading->weight;
        if (n != 0) {
            const auto result = filter.add(reading->weight);
            stable = result.stable;
            weight = result.mean;
        }
        if (stable)
            settled = reading;
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    while (!settled && clock.elapsed() < TimeoutMs) {
        session.receiver().tick(evaluate);
        if (!settled)
            QThread::msleep(100);
    }
    com.CloseCom();
    if (!settled) {
        // linesSinceOpen tells a balance that sent nothing apart from one whose readings never
        // settled.
        err << (session.receiver().linesSinceOpen() > 0 ? "the balance did not settle within 10 s\n"
                                                        : "no weight lines from the balance within 10 s\n");
        return 1;
    }
    // weight is the filter's mean when the stability constant is nonzero and the raw reading
    // otherwise; "shown" is taken from the settled reading itself.
    if (call.json()) {
        out << QJsonDocument(QJsonObject{{QStringLiteral("weight"), weight},
                                         {QStringLiteral("shown"), settled->shown},
                                         {QStringLiteral("stability"), n},
                                         {QStringLiteral("type"), type == BalanceType::Ewj ? "ewj" : "ds8"}})
                   .toJson(QJsonDocument::Compact)
            << '\n';
    } else {
        out << QString::number(weight, 'f', 2) << " g\n";
    }
    return 0;
}

} // namespace

QList<CliCommand> balanceCommands()
{
    return {
        {.name = QStringLiteral("balance"),
         .synopsis = {QStringLiteral("[--port NAME|PATH] [--json]")},
         .description = QStringLiteral("one settled reading of the chick balance set up in [kern]."),
         .options = {portOption(), jsonOption()},
         .run = runBalance},
    };
}
