/*
 * Builds, stores and reads the exact distribution of per-bird weights behind a daily row. of()
 * turns weighings into steps: each weight becomes a fraction in lowest terms, the steps are sorted
 * by exact weight, and equal weights are merged. encoded() and decoded() convert the steps to and
 * from the BLOB layout, and uniformity() counts the birds inside a band. storeDistribution writes
 * one row's distribution. fillMissingDistributions fills every row that lacks one, flock by flock.
 * storedUniformityByDay reads a flock's distributions back and gives nothing as soon as one row
 * has none.
 */
#include "DayDistribution.h"

#include "DayStatistics.h"
#include "SqlRunner.h"
#include "SqliteHandle.h"
#include "core/KorvaError.h"

#include <QtEndian>
#include <algorithm>
#include <limits>
#include <numeric>
#include <sqlite3.h>
#include <utility>

namespace {

// One entry is three 32-bit fields: the numerator at offset 0, the denominator at 4 and the bird
// count at 8.
constexpr qint64 entrySize = 12;

bool fits32(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// Whether the per-bird weight of `a` is below that of `b`, compared exactly (the numerators and
// denominators fit 32 bits, so the products fit 64).
bool lighter(const DayDistribution::Step& a, const DayDistribution::Step& b)
{
    // Cross-multiplying compares grams/per with b.grams/b.per without any division. This only
    // holds when both denominators are above 0, which of() and decoded() ensure.
    return qint64(a.grams) * b.per < qint64(b.grams) * a.per;
}

// OR REPLACE overwrites a row that conflicts on the table's key, so storing a row twice does not
// fail.
void insertDistribution(const QSqlDatabase& db, qint64 statisticId, qint64 grams, qint64 birds,
                        const QByteArray& weights)
{
    runSql(db,
           {QStringLiteral(
                "INSERT OR REPLACE INTO statistic_distribution (statistic_id, grams, birds, weights)"),
            QStringLiteral("VALUES (:id, :grams, :birds, :weights)")},
           {{QStringLiteral(":id"), statisticId},
            {QStringLiteral(":grams"), grams},
            {QStringLiteral(":birds"), birds},
            {QStringLiteral(":weights"), weights}});
}

} // namespace

std::optional<DayDistribution> DayDistribution::of(const std::vector<BirdWeighing>& weighings)
{
    DayDistribution d;
    std::vector<Step> perBird;
    perBird.reserve(weighings.size());
    for (const BirdWeighing& w : weighings) {
        // A weighing of no birds adds neither grams nor birds to the day.
        if (w.birds <= 0)
            continue;
        d.grams += w.grams;
        d.birds += w.birds;
        // In lowest terms, so that equal weights (740 g for 4 birds, 370 g for 2) are one step.
        const qint64 common = std::gcd(w.grams, w.birds);
        const qint64 grams = w.grams / common;
        const qint64 per = w.birds / common;
        // If a single weighing does not fit, the whole day has no distribution, and
        // storeDistribution then falls back to birds -1.
        if (!fits32(grams) || !fits32(per) || !fits32(w.birds))
            return std::nullopt;
        perBird.push_back({qint32(grams), qint32(per), qint32(w.birds)});
    }
    // After sorting, equal weights sit next to each other. In lowest terms, equal weights are also
    // identical fractions.
    std::sort(perBird.begin(), perBird.end(), lighter);
    for (const Step& s : perBird) {
        // Because the steps are sorted, "not lighter than the last step" means the weights are
        // equal. Example: 185/1 for 4 birds followed by 185/1 for 2 birds gives one step of 6
        // birds.
        if (!d.steps.empty() && !lighter(d.steps.back(), s)) {
            const qint64 sum = qint64(d.steps.back().birds) + s.birds;
            if (!fits32(sum))
                return std::nullopt;
            d.steps.back().birds = qint32(sum);
        } else {
            d.steps.push_back(s);
        }
    }
    return d;
}

QByteArray DayDistribution::encoded() const
{
    // Leaving the bytes uninitialized is fine, because the loop writes every one of them.
    QByteArray bytes(qsizetype(steps.size() * entrySize), Qt::Uninitialized);
    char* out = bytes.data();
    for (const Step& s : steps) {
        qToLittleEndian(s.grams, out);
        qToLittleEndian(s.per, out + 4);
        qToLittleEndian(s.birds, out + 8);
        out += entrySize;
    }
    return bytes;
}

std::optional<DayDistribution> DayDistribution::decoded(qint64 grams, qint64 birds, const char* data,
                                                        qint64 size)
{
    // A row stored with birds -1 fails here, so readers fall back to counting the weighings
    // themselves.
    if (size < 0 || size % entrySize != 0 || birds < 0)
        return std::nullopt;
    DayDistribution d;
    d.grams = grams;
    d.birds = birds;
    d.steps.reserve(size_t(size / entrySize));
    qint64 counted = 0;
    for (qint64 at = 0; at < size; at += entrySize) {
        const Step s{qFromLittleEndian<qint32>(data + at), qFromLittleEndian<qint32>(data + at + 4),
                     qFromLittleEndian<qint32>(data + at + 8)};
        // The numerators are not checked. The denominators and counts must be above 0, and the
        // weights must rise strictly, so a repeated weight is rejected.
        if (s.per <= 0 || s.birds <= 0 || (!d.steps.empty() && !lighter(d.steps.back(), s)))
            return std::nullopt;
        counted += s.birds;
        d.steps.push_back(s);
    }
    // The steps' birds must add up to the stored total. A row with 0 birds and no bytes decodes to
    // an empty distribution.
    if (counted != birds)
        return std::nullopt;
    return d;
}

double DayDistribution::uniformity(int band) const
{
    // An average of at most 1 g has no uniformity.
    if (birds <= 0 || grams <= birds)
        return 0;
    // bandSide needs an average above 0, which the guard above ensures.
    const auto side = [&](const Step& s) { return bandSide(s.grams, s.per, grams, birds, band); };
    // Because the steps are ascending, side() runs -1…, 0…, 1…. The two binary searches find the
    // first step not below the band and the first step above it. Example: average 200 g, band 10
    // counts the steps from 180 g to 220 g inclusive.
    const auto first =
        std::partition_point(steps.begin(), steps.end(), [&](const Step& s) { return side(s) < 0; });
    const auto last = std::partition_point(first, steps.end(), [&](const Step& s) { return side(s) == 0; });
    qint64 inBand = 0;
    for (auto s = first; s != last; ++s)
        inBand += s->birds;
    // Example: 7 of 9 birds gives 700/9, which is 77.78.
    return roundedQuotient(inBand * 100, birds);
}

void storeDistribution(const QSqlDatabase& db, qint64 statisticId, const std::vector<BirdWeighing>& weighings)
{
    // The old distribution goes first, so the row ends with exactly the one that is written next.
    runSql(db, {QStringLiteral("DELETE FROM statistic_distribution WHERE statistic_id = :id")},
           {{QStringLiteral(":id"), statisticId}});
    // When of() fails, the row gets grams 0, birds -1 and no bytes. decoded() rejects this, so
    // storedUniformityByDay gives nothing for the flock.
    if (const auto d = DayDistribution::of(weighings))
        insertDistribution(db, statisticId, d->grams, d->birds, d->encoded());
    else
        insertDistribution(db, statisticId, 0, -1, QByteArray()); // counted from the weighings
}

void fillMissingDistributions(const QSqlDatabase& db)
{
    // The LEFT JOIN with IS NULL keeps only the daily rows that have no distribution. Rows without
    // a flock are left out.
    QSqlQuery q =
        runSql(db, {QStringLiteral("SELECT s.flocks_id, substr(s.date, 1, 10), s._id FROM statistic s"),
                    QStringLiteral("LEFT JOIN statistic_distribution d ON d.statistic_id = s._id"),
                    QStringLiteral("WHERE d.statistic_id IS NULL AND s.flocks_id IS NOT NULL"),
                    QStringLiteral("ORDER BY s.flocks_id")});
    // The rows are grouped by flock, then by day. One day may hold several rows.
    QHash<int, QHash<QDate, QList<qint64>>> missing;
    while (q.next()) {
        const QDate day = QDate::fromString(q.value(1).toString(), QStringLiteral("yyyy-MM-dd"));
        missing[q.value(0).toInt()][day] << q.value(2).toLongLong();
    }
    // This ends the read before the loop below writes distributions.
    q.finish();
    for (auto flock = missing.cbegin(); flock != missing.cend(); ++flock) {
        // The map is a copy, so matched days can be erased. The days left afterwards have no
        // weighings.
        QHash<QDate, QList<qint64>> rows = flock.value();
        forEachWeighedDay(db, flock.key(), [&](const QDate& day, const std::vector<BirdWeighing>& weighings) {
            const auto ids = rows.find(day);
            if (ids == rows.end())
                return;
            for (const qint64 id : *ids)
                storeDistribution(db, id, weighings);
            rows.erase(ids);
        });
        // A row whose day has no weighings left counts no bird in any band.
        for (const QList<qint64>& ids : std::as_const(rows)) {
            for (const qint64 id : ids)
                insertDistribution(db, id, 0, 0, QByteArray(""));
        }
    }
}

std::optional<QHash<QDate, double>> storedUniformityByDay(const QSqlDatabase& db, int flockId, int band)
{
    static const char sql[] = "SELECT substr(s.date, 1, 10), d.grams, d.birds, d.weights FROM statistic s "
                              "LEFT JOIN statistic_distribution d ON d.statistic_id = s._id "
                              "WHERE s.flocks_id = ?1";
    SqliteStatement s(db, sql, QStringLiteral("Reading the daily weight distributions failed"));
    sqlite3_bind_int(s.get(), 1, flockId);
    QHash<QDate, double> result;
    while (s.next()) {
        // A NULL here means the LEFT JOIN found no distribution for the row. The whole flock then
        // gives nothing.
        if (sqlite3_column_type(s.get(), 1) == SQLITE_NULL)
            return std::nullopt;
        // The pointer may be null for a zero-length blob. decoded() does not read it when the size
        // is 0.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(s.get(), 3));
        const auto d =
            DayDistribution::decoded(sqlite3_column_int64(s.get(), 1), sqlite3_column_int64(s.get(), 2), data,
                                     sqlite3_column_bytes(s.get(), 3));
        if (!d)
            return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        const QDate day = QDate::fromString(QString::fromLatin1(text, sqlite3_column_bytes(s.get(), 0)),
                                            QStringLiteral("yyyy-MM-dd"));
        // When two rows share a day, the row read later replaces the earlier one.
        result.insert(day, d->uniformity(band));
    }
    return result;
}
