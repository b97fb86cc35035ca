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

QHash<QDate, double> uniformityByDay(const QSqlDatabase& db, int flockId, int band)
{
    if (auto stored = storedUniformityByDay(db, flockId, band))
        return std::move(*stored);
    return uniformityByDayOnePass(db, flockId, band);
}

QHash<QDate, double> uniformityByDayOnePass(const QSqlDatabase& db, int flockId, int band)
{
    // The arithmetic of uniformity() above: the average over all birds, each weighing's per-bird
    // weight in whole grams (SQLite divides integers), the band's limits in floating point.
    const double f = band / 100.0;
    QHash<QDate, double> result;
    forEachWeighedDay(db, flockId, [&](const QDate& day, const std::vector<BirdWeighing>& weighings) {
        double grams = 0;
        qint64 birds = 0;
        for (const BirdWeighing& w : weighings) {
            grams += double(w.grams);
            birds += w.birds;
        }
        const double avg = grams / double(birds);
        if (avg <= 1) {
            result.insert(day, 0);
            return;
        }
        const double low = avg * (1 - f);
        const double high = avg * (1 + f);
        double inBand = 0;
        for (const BirdWeighing& w : weighings) {
            const double perBird = double(w.grams / w.birds);
            if (perBird >= low && perBird <= high)
                inBand += double(w.birds);
        }
        result.insert(day, roundTo2(inBand * 100 / double(birds)));
    });
    return result;
}

} // namespace UniformityBand
