#include "UniformityBand.h"

#include "core/Settings.h"
#include "data/DayStatistics.h"
#include "data/SqlRunner.h"

namespace UniformityBand {

namespace {
const QString section = QStringLiteral("General");
const QString key = QStringLiteral("uniformityband");
} // namespace

int band(const Settings& settings)
{
    bool ok = false;
    const int value =
        settings.file().readString(section, key, QString::number(StoredBand)).trimmed().toInt(&ok);
    return ok && value >= 1 && value <= 50 ? value : StoredBand;
}

bool setBand(Settings& settings, int percent)
{
    if (percent < 1 || percent > 50)
        return false;
    return settings.file().writeString(section, key, QString::number(percent));
}

double uniformity(const QSqlDatabase& db, int flockId, const QDate& day, int band)
{
    // The same weights as the daily row: every series of the flock stored on that day, a
    // weighing of several birds counting as that many birds of the per-bird weight.
    const SqlParams params{{QStringLiteral(":t"), flockId},
                           {QStringLiteral(":d"), sqlDate(day)},
                           {QStringLiteral(":next"), sqlDate(day.addDays(1))},
                           {QStringLiteral(":f"), band / 100.0}};
    QSqlQuery q = runSql(
        db,
        {QStringLiteral("WITH w AS (SELECT m.value AS raw, m.value / m.mt AS v, m.mt AS n FROM testseries t"),
         QStringLiteral("JOIN measurements m ON m.testseries_id = t._id"),
         QStringLiteral("WHERE t.flocks_id = :t AND t.date >= :d AND t.date < :next AND m.mt > 0),"),
         QStringLiteral("a AS (SELECT total(raw) / sum(n) AS avg, sum(n) AS cnt FROM w)"),
         QStringLiteral("SELECT a.cnt, a.avg, (SELECT total(n) FROM w WHERE v BETWEEN a.avg * (1 - :f) AND "
                        "a.avg * (1 + :f)) FROM a")},
        params);
    if (!q.next() || q.value(0).isNull() || q.value(1).toDouble() <= 1)
        return 0;
    return roundTo2(q.value(2).toDouble() * 100 / q.value(0).toDouble());
}

} // namespace UniformityBand
