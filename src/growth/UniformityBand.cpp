#include "UniformityBand.h"

#include "core/Settings.h"
#include "data/DayDistribution.h"
#include "data/DayStatistics.h"
#include "data/FlockWeighings.h"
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
    // weighing of several birds counting as that many birds of the exact per-bird weight. The band
    // is compared in whole numbers, value/mt against the average g/n as value·100·n against
    // (100 ∓ band)·g·mt, so a weight exactly on an edge counts as inside.
    const SqlParams params{{QStringLiteral(":t"), flockId},
                           {QStringLiteral(":d"), sqlDate(day)},
                           {QStringLiteral(":next"), sqlDate(day.addDays(1))},
                           {QStringLiteral(":band"), band}};
    QSqlQuery q =
        runSql(db,
               {QStringLiteral("WITH w AS (SELECT m.value AS raw, m.mt AS n FROM testseries t"),
                QStringLiteral("JOIN measurements m ON m.testseries_id = t._id"),
                QStringLiteral("WHERE t.flocks_id = :t AND t.date >= :d AND t.date < :next AND m.mt > 0),"),
                QStringLiteral("a AS (SELECT sum(raw) AS g, sum(n) AS cnt FROM w)"),
                QStringLiteral("SELECT a.cnt, a.g, (SELECT total(n) FROM w WHERE raw * 100 * a.cnt BETWEEN "
                               "(100 - :band) * a.g * n AND (100 + :band) * a.g * n) FROM a")},
               params);
    if (!q.next() || q.value(0).isNull())
        return 0;
    const qint64 birds = q.value(0).toLongLong();
    if (q.value(1).toDouble() <= double(birds))
        return 0; // an average of at most 1 g
    return roundedQuotient(qint64(q.value(2).toDouble()) * 100, birds);
}

QHash<QDate, double> uniformityByDay(const QSqlDatabase& db, int flockId, int band)
{
    if (auto stored = storedUniformityByDay(db, flockId, band))
        return std::move(*stored);
    return uniformityByDayOnePass(db, flockId, band);
}

QHash<QDate, double> uniformityByDayOnePass(const QSqlDatabase& db, int flockId, int band)
{
    // The arithmetic of uniformity() above: the average over all birds, each weighing's exact
    // per-bird weight, the band's edges compared in whole numbers.
    QHash<QDate, double> result;
    forEachWeighedDay(db, flockId, [&](const QDate& day, const std::vector<BirdWeighing>& weighings) {
        qint64 grams = 0;
        qint64 birds = 0;
        for (const BirdWeighing& w : weighings) {
            grams += w.grams;
            birds += w.birds;
        }
        if (grams <= birds) {
            result.insert(day, 0); // an average of at most 1 g
            return;
        }
        qint64 inBand = 0;
        for (const BirdWeighing& w : weighings) {
            if (withinBand(w.grams, w.birds, grams, birds, band))
                inBand += w.birds;
        }
        result.insert(day, roundedQuotient(inBand * 100, birds));
    });
    return result;
}

} // namespace UniformityBand
