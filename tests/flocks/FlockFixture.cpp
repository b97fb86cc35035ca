/*
 * Test helpers that fill the series database through fx and query it back: weighings turns compact
 * text into weighing lists, addSeries and addDays number series from static counters, and
 * addDayRows writes ready-made daily statistics straight into the statistic table.
 */
#include "FlockFixture.h"

#include "data/SqlRunner.h"

#include <QSqlQuery>

// Parses space-separated "weightxcount" items: "1000 1100x3" gives {1000, 1} and {1100, 3}; a
// missing count means 1, and text that is no number becomes 0.
QList<Weighing> weighings(const QString& text)
{
    QList<Weighing> list;
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split('x');
        list.append({parts[0].toInt(), parts.size() > 1 ? parts[1].toInt() : 1});
    }
    return list;
}

FlockFixture::FlockFixture() = default;

int FlockFixture::addSeries(int house, const QDateTime& date, const QString& weights, const QString& sn)
{
    // Static, so numbers keep rising across all fixtures and tests in one process.
    static int number = 0;
    return fx.add(
        {.sn = sn, .house = house, .number = ++number, .date = date, .weighings = ::weighings(weights)});
}

void FlockFixture::addDays(int house, const QDate& first, int days, int seriesPerDay, int weightsPerSeries)
{
    for (int d = 0; d < days; ++d) {
        for (int s = 0; s < seriesPerDay; ++s) {
            QList<Weighing> list;
            for (int w = 0; w < weightsPerSeries; ++w)
                list.append(Weighing{40 + 50 * d + 3 * w + s});
            // A separate counter, starting at 100000, that is shared by every call.
            static int number = 100000;
            fx.add({.house = house,
                    .number = ++number,
                    .date = QDateTime(first.addDays(d), QTime(6 + s, 0)),
                    .weighings = list});
        }
    }
}

void FlockFixture::addDayRows(int house, const QList<DayRow>& rows)
{
    for (const DayRow& r : rows) {
        // Uses the column name houeses_id exactly as the table has it; sumUp is always written as
        // 0.
        runSql(fx.db(),
               {"INSERT INTO statistic (date, houeses_id, smin, smax, savg, scount, sdeviation, scv, "
                "suniformity, "
                "sumUp) VALUES (:d, :h, :min, :max, :avg, :n, :sd, :cv, :u, 0)"},
               {{":d", sqlDate(r.date)},
                {":h", house},
                {":min", r.min},
                {":max", r.max},
                {":avg", r.avg},
                {":n", r.count},
                {":sd", r.sd},
                {":cv", r.cv},
                {":u", r.uniformity}});
    }
}

int FlockFixture::count(const QString& sql) const
{
    return value(sql).toInt();
}

QVariant FlockFixture::value(const QString& sql) const
{
    QSqlQuery q = runSql(fx.db(), {sql});
    // First column of the first row, or a null QVariant when no row comes back, which count turns
    // into 0.
    return q.next() ? q.value(0) : QVariant();
}
