/*
 * Reads a flock's weighings straight through SQLite and places per-bird weights against a band.
 * bandSide compares in 128-bit integers. forEachWeighedDay runs one query ordered by date and
 * hands over consecutive rows with the same day text as one group. weighingsOfDay reads a single
 * day through a half-open text range.
 */
#include "FlockWeighings.h"

#include "SqlRunner.h"
#include "SqliteHandle.h"
#include "core/KorvaError.h"

#include <cstring>
#include <sqlite3.h>

int bandSide(qint64 grams, qint64 birds, qint64 totalGrams, qint64 totalBirds, int band)
{
    using Wide = __int128;
    // 128 bits, because 100·grams·totalBirds can exceed 64 bits. Example: 185 g for 1 bird against
    // 740 g for 4 birds at band 10 gives weight 74000 and average 740. 66600 ≤ 74000 ≤ 81400, so
    // the result is 0.
    const Wide weight = Wide(100) * grams * totalBirds;
    const Wide average = Wide(totalGrams) * birds;
    if (weight < (100 - band) * average)
        return -1;
    return weight > (100 + band) * average ? 1 : 0;
}

void forEachWeighedDay(const QSqlDatabase& db, int flockId,
                       const std::function<void(const QDate&, const std::vector<BirdWeighing>&)>& day)
{
    // The series' date is "yyyy-MM-dd hh:mm:ss"; its first ten characters are the day.
    static const char sql[] = "SELECT substr(t.date, 1, 10), m.value, m.mt FROM testseries t "
                              "JOIN measurements m ON m.testseries_id = t._id "
                              "WHERE t.flocks_id = ?1 AND m.mt > 0 ORDER BY t.date";
    SqliteStatement s(db, sql, QStringLiteral("Reading the flock's weighings failed"));
    sqlite3_bind_int(s.get(), 1, flockId);

    std::vector<BirdWeighing> weighings;
    QByteArray current;
    const auto flush = [&] {
        if (!weighings.empty())
            day(QDate::fromString(QString::fromLatin1(current), QStringLiteral("yyyy-MM-dd")), weighings);
        weighings.clear();
    };
    while (s.next()) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        const int length = sqlite3_column_bytes(s.get(), 0);
        // The rows come ordered by date, so one day's rows are consecutive. Comparing raw bytes
        // spots a change of day without parsing a date for every row.
        if (current.size() != length || std::memcmp(current.constData(), text, size_t(length)) != 0) {
            flush();
            current = QByteArray(text, length);
        }
        weighings.push_back(BirdWeighing{sqlite3_column_int64(s.get(), 1), sqlite3_column_int64(s.get(), 2)});
    }
    // This hands over the last day, which no later change of day would flush.
    flush();
}

std::vector<BirdWeighing> weighingsOfDay(const QSqlDatabase& db, int flockId, const QDate& day)
{
    // A range on the stored text, so the index on testseries(flocks_id, date) serves.
    static const char sql[] = "SELECT m.value, m.mt FROM testseries t "
                              "JOIN measurements m ON m.testseries_id = t._id "
                              "WHERE t.flocks_id = ?1 AND t.date >= ?2 AND t.date < ?3 AND m.mt > 0";
    SqliteStatement s(db, sql, QStringLiteral("Reading the flock's weighings failed"));
    const QByteArray from = sqlDate(day).toLatin1();
    // The next day's start is the exclusive upper bound, so every time of `day` matches.
    const QByteArray to = sqlDate(day.addDays(1)).toLatin1();
    sqlite3_bind_int(s.get(), 1, flockId);
    // SQLITE_TRANSIENT makes SQLite copy the text.
    sqlite3_bind_text(s.get(), 2, from.constData(), int(from.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 3, to.constData(), int(to.size()), SQLITE_TRANSIENT);
    std::vector<BirdWeighing> weighings;
    while (s.next())
        weighings.push_back(BirdWeighing{sqlite3_column_int64(s.get(), 0), sqlite3_column_int64(s.get(), 1)});
    return weighings;
}
