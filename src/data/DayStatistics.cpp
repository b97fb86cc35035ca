#include "DayStatistics.h"

#include "DayDistribution.h"
#include "SqlRunner.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// The series of the flock stored on `day`, whatever their time: a range on the stored text, so
// the index on testseries(flocks_id, date) serves.
const QString dayCondition = QStringLiteral("WHERE t.flocks_id = :f AND t.date >= :d AND t.date < :next");
const QString weighingsOfTheDay =
    QStringLiteral("from testseries t join measurements m on m.testseries_id = t._id");

SqlParams dayParams(int flockId, const QDate& day)
{
    return {{QStringLiteral(":f"), flockId},
            {QStringLiteral(":d"), sqlDate(day)},
            {QStringLiteral(":next"), sqlDate(day.addDays(1))}};
}

bool isInteger(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::ULongLong;
}

// The row's figures as the columns of `statistic` take them.
SqlParams rowParams(const DayRow& row)
{
    return {{QStringLiteral(":smin"), row.min},
            {QStringLiteral(":smax"), row.max},
            {QStringLiteral(":savg"), row.avg},
            {QStringLiteral(":scount"), row.count},
            {QStringLiteral(":sdeviation"), row.sd},
            {QStringLiteral(":scv"), row.cv},
            {QStringLiteral(":suniformity"), row.uniformity},
            {QStringLiteral(":sumUp"), row.sumUp ? 1 : 0}};
}

} // namespace

double roundTo2(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e13)
        return value;
    // The digits the double holds reliably, then the third decimal decides: the binary error of a
    // value such as 100.175 must not turn its half into a bit less than a half.
    const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    const QString text = QString::number(magnitude, 'f', std::max(3, 15 - integerDigits));
    const qsizetype point = text.indexOf(u'.');
    qint64 cents = text.left(point).toLongLong() * 100 + text.mid(point + 1, 2).toLongLong();
    if (text.at(point + 3) >= u'5')
        ++cents;
    if (cents == 0)
        return 0;
    return (value < 0 ? -cents : cents) / 100.0;
}

double roundedQuotient(qint64 numerator, qint64 denominator)
{
    if (denominator == 0)
        return 0;
    const bool negative = (numerator < 0) != (denominator < 0);
    const qint64 a = std::llabs(numerator);
    const qint64 b = std::llabs(denominator);
    const qint64 cents = (200 * a + b) / (2 * b); // ⌊100·a/b + ½⌋
    if (cents == 0)
        return 0;
    return (negative ? -cents : cents) / 100.0;
}

int wholeGrams(double grams)
{
    // A per-bird weight v/mt that is exactly a half is exact in the double too, so rounding the
    // double rounds the fraction.
    const double rounded = std::round(grams);
    if (!std::isfinite(rounded))
        return 0;
    return int(std::clamp(rounded, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

double averageGrams(const QVariant& grams, qint64 birds)
{
    if (birds == 0)
        return 0;
    return isInteger(grams) ? roundedQuotient(grams.toLongLong(), birds) : roundTo2(grams.toDouble() / birds);
}

DayRow computeDay(const QSqlDatabase& db, int flockId, const QDate& day)
{
    DayRow row;
    row.date = day;
    const SqlParams params = dayParams(flockId, day);

    QSqlQuery series =
        runSql(db, {QStringLiteral("SELECT count(*) from testseries t"), dayCondition}, params);
    row.sumUp = series.next() && series.value(0).toInt() > 1;

    // The weight of one bird is value/mt exactly: "* 1.0" keeps SQLite from dividing integers.
    QSqlQuery totals = runSql(db,
                              {QStringLiteral("SELECT sum(m.mt) as cnt, min(m.value * 1.0 / m.mt) as min, "
                                              "max(m.value * 1.0 / m.mt) as max, sum(m.value) as total"),
                               weighingsOfTheDay, dayCondition, QStringLiteral("AND m.mt > 0")},
                              params);
    if (!totals.next() || totals.value(QStringLiteral("cnt")).isNull())
        return row; // no weights: everything stays 0
    row.count = totals.value(QStringLiteral("cnt")).toInt();
    row.min = wholeGrams(totals.value(QStringLiteral("min")).toDouble());
    row.max = wholeGrams(totals.value(QStringLiteral("max")).toDouble());
    const QVariant total = totals.value(QStringLiteral("total"));
    const double a = total.toDouble() / row.count;

    // Squares and the ±10 % band both need the average, so they take a second pass. The band is
    // compared in whole numbers, the per-bird weight value/mt against the average sum/n as
    // value·10·n against 9·sum·mt and 11·sum·mt, so a weight exactly 10 % off the average counts as
    // inside and a fraction of a gram is never cut away.
    SqlParams spreadParams = params;
    spreadParams.push_back({QStringLiteral(":a"), a});
    spreadParams.push_back({QStringLiteral(":n"), row.count});
    spreadParams.push_back({QStringLiteral(":s"), total});
    QSqlQuery spread =
        runSql(db,
               {QStringLiteral(
                    "SELECT total(m.mt * (m.value * 1.0 / m.mt - :a) * (m.value * 1.0 / m.mt - :a)) as s,"),
                QStringLiteral("total(CASE WHEN m.value * 10 * :n BETWEEN 9 * :s * m.mt AND 11 * :s * m.mt "
                               "THEN m.mt END) as inside"),
                weighingsOfTheDay, dayCondition, QStringLiteral("AND m.mt > 0")},
               spreadParams);
    spread.next();
    const double squares = std::max(0.0, spread.value(QStringLiteral("s")).toDouble());
    const qint64 inside = qint64(spread.value(QStringLiteral("inside")).toDouble());

    row.avg = averageGrams(total, row.count);
    if (row.count > 1) {
        const double s = std::sqrt(squares / (row.count - 1));
        row.sd = roundTo2(s);
        row.cv = a != 0 ? roundTo2(s / a * 100) : 0;
    }
    if (a > 1)
        row.uniformity = roundedQuotient(inside * 100, row.count);
    return row;
}

std::optional<DayRow> storeDay(const QSqlDatabase& db, int flockId, quint32 house, const QDate& day)
{
    const DayRow row = computeDay(db, flockId, day);
    runSql(db,
           {QStringLiteral("DELETE FROM statistic"),
            QStringLiteral("WHERE flocks_id = :f AND date >= :d AND date < :next")},
           dayParams(flockId, day));
    if (row.count == 0)
        return std::nullopt;
    SqlParams insertParams = rowParams(row);
    insertParams.push_back({QStringLiteral(":date"), sqlDate(day)});
    insertParams.push_back({QStringLiteral(":houeses_id"), qint64(house)});
    insertParams.push_back({QStringLiteral(":flocks_id"), flockId});
    const QSqlQuery inserted = runSql(
        db,
        {QStringLiteral("INSERT INTO statistic (date, houeses_id, flocks_id, smin, smax, savg, scount, "
                        "sdeviation, scv, suniformity, sumUp) VALUES "),
         QStringLiteral("(:date, :houeses_id, :flocks_id, :smin, :smax, :savg, :scount,:sdeviation, :scv, "
                        ":suniformity, :sumUp)")},
        insertParams);
    // The growth views count any band from the row's distribution, kept in the same transaction.
    storeDistribution(db, inserted.lastInsertId().toLongLong(), weighingsOfDay(db, flockId, day));
    return row;
}

void recomputeStoredDays(const QSqlDatabase& db)
{
    struct Stored
    {
        qint64 id;
        int flockId;
        QDate day;
    };
    std::vector<Stored> rows;
    QSqlQuery q = runSql(db, {QStringLiteral("SELECT _id, flocks_id, substr(date, 1, 10) FROM statistic"),
                              QStringLiteral("WHERE flocks_id IS NOT NULL")});
    while (q.next())
        rows.push_back({q.value(0).toLongLong(), q.value(1).toInt(),
                        QDate::fromString(q.value(2).toString(), QStringLiteral("yyyy-MM-dd"))});
    q.finish();
    for (const Stored& stored : rows) {
        const DayRow row = stored.day.isValid() ? computeDay(db, stored.flockId, stored.day) : DayRow{};
        if (row.count == 0) {
            storeDistribution(db, stored.id, {});
            continue;
        }
        SqlParams updateParams = rowParams(row);
        updateParams.push_back({QStringLiteral(":id"), stored.id});
        runSql(db,
               {QStringLiteral(
                    "UPDATE statistic SET smin = :smin, smax = :smax, savg = :savg, scount = :scount,"),
                QStringLiteral(
                    "sdeviation = :sdeviation, scv = :scv, suniformity = :suniformity, sumUp = :sumUp"),
                QStringLiteral("WHERE _id = :id")},
               updateParams);
        storeDistribution(db, stored.id, weighingsOfDay(db, stored.flockId, stored.day));
    }
}

void refreshStoredDay(const QSqlDatabase& db, int flockId, const QDate& day)
{
    QSqlQuery stored =
        runSql(db,
               {QStringLiteral("SELECT houeses_id FROM statistic"),
                QStringLiteral("WHERE flocks_id = :f AND date >= :d AND date < :next LIMIT 1")},
               dayParams(flockId, day));
    if (!stored.next())
        return;
    const quint32 house = stored.value(0).toUInt();
    stored.finish();
    storeDay(db, flockId, house, day);
}
