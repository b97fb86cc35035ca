// libFuzzer target: a byte stream from a chick balance through line reception, line evaluation, the
// stability filter and the weighing procedure, storing into an in-memory database.
//
// The first three bytes choose the balance type (low bit: ewj), the stability constant (0-32) and
// the mode (0-2); in the rest, 0x00 is a timer tick and 0x01 presses "Abschließen", every other byte
// arrives from the balance.
#include "chick/BalanceLine.h"
#include "chick/BalanceReceiver.h"
#include "chick/ChickSeriesStore.h"
#include "chick/ChickWeighing.h"
#include "core/MessageDialogs.h"
#include "data/DatabaseSchema.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cmath>
#include <cstdlib>

namespace {

QSqlDatabase& database()
{
    static QSqlDatabase db = [] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        d.open();
        DatabaseSchema::create(d);
        return d;
    }();
    return db;
}

// Declines every question quietly, so the run never waits for a person.
class Silent : public DialogService
{
public:
    int showMessage(const DialogRequest&) override { return mrOk; }
    bool askText(const DialogRequest&, QString&) override { return false; }
    QString askFileName(const DialogRequest&) override { return {}; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static Silent silent;
    DialogService::install(&silent);
    database();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const BalanceType type = data[0] & 1 ? BalanceType::Ewj : BalanceType::Ds8;
    // Each input starts from empty tables, so long runs do not pile up stored series.
    QSqlQuery(QStringLiteral("DELETE FROM measurements"), database()).exec();
    QSqlQuery(QStringLiteral("DELETE FROM testseries"), database()).exec();
    ChickSeriesStore store(database());
    MessageDialogs dialogs([](const QString& t) { return t; });
    ChickWeighing weighing(store, dialogs, [](const QString& t) { return t; });
    weighing.setBalanceType(type);
    weighing.setStability(data[1] % 33);
    weighing.setMode(data[2] % 3);
    weighing.setTareText(QStringLiteral("150"));
    weighing.setHouseText(QStringLiteral("1"));

    QByteArray line;
    for (size_t i = 3; i < size; ++i) {
        const char byte = char(data[i]);
        if (byte == 0) {
            weighing.tick();
        } else if (byte == 1) {
            weighing.finish();
        } else if (byte == '\n') {
            const auto reading = BalanceLine::evaluate(line, type);
            if (reading && !std::isfinite(reading->weight) && reading->shown.size() < 300)
                abort(); // fewer than 300 digits always make a finite number
            weighing.evaluateLine(line);
            line.clear();
        } else if (BalanceLine::accepts(byte, type) && line.size() < BalanceReceiver::MaxLine) {
            line.append(byte);
        }
    }
    if (weighing.series().weights.size() > ChickSeries::MaxWeights)
        abort();
    return 0;
}
