#include "FlockWeighings.h"

#include "SqlRunner.h"
#include "SqliteHandle.h"
#include "core/KorvaError.h"

#include <cstring>
#include <sqlite3.h>

void forEachWeighedDay(const QSqlDatabase& db, int flockId,
                       const std::function<void(const QDate&, const std::vector<BirdWeighing>&)>& day)
{
    sqlite3* handle = sqliteHandle(db);
    // The series' date is "yyyy-MM-dd hh:mm:ss"; its first ten characters are the day.
    static const char sql[] = "SELECT substr(t.date, 1, 10), m.value, m.mt FROM testseries t "
                              "JOIN measurements m ON m.testseries_id = t._id "
                              "WHERE t.flocks_id = ?1 AND m.mt > 0 ORDER BY t.date";
    SqliteStatement s;
    if (sqlite3_prepare_v2(handle, sql, -1, &s.stmt, nullptr) != SQLITE_OK)
        throwSqliteError(handle, QStringLiteral("Reading the flock's weighings failed"));
    sqlite3_bind_int(s.stmt, 1, flockId);

    std::vector<BirdWeighing> weighings;
    QByteArray current;
    const auto flush = [&] {
        if (!weighings.empty())
            day(QDate::fromString(QString::fromLatin1(current), QStringLiteral("yyyy-MM-dd")), weighings);
        weighings.clear();
    };
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        const int length = sqlite3_column_bytes(s.stmt, 0);
        if (current.size() != length || std::memcmp(current.constData(), text, size_t(length)) != 0) {
            flush();
            current = QByteArray(text, length);
        }
        weighings.push_back(BirdWeighing{sqlite3_column_int64(s.stmt, 1), sqlite3_column_int64(s.stmt, 2)});
    }
    if (rc != SQLITE_DONE)
        throwSqliteError(handle, QStringLiteral("Reading the flock's weighings failed"));
    flush();
}

std::vector<BirdWeighing> weighingsOfDay(const QSqlDatabase& db, int flockId, const QDate& day)
{
    sqlite3* handle = sqliteHandle(db);
    // A range on the stored text, so the index on testseries(flocks_id, date) serves.
    static const char sql[] = "SELECT m.value, m.mt FROM testseries t "
                              "JOIN measurements m ON m.testseries_id = t._id "
                              "WHERE t.flocks_id = ?1 AND t.date >= ?2 AND t.date < ?3 AND m.mt > 0";
    SqliteStatement s;
    if (sqlite3_prepare_v2(handle, sql, -1, &s.stmt, nullptr) != SQLITE_OK)
        throwSqliteError(handle, QStringLiteral("Reading the flock's weighings failed"));
    const QByteArray from = sqlDate(day).toLatin1();
    const QByteArray to = sqlDate(day.addDays(1)).toLatin1();
    sqlite3_bind_int(s.stmt, 1, flockId);
    sqlite3_bind_text(s.stmt, 2, from.constData(), int(from.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.stmt, 3, to.constData(), int(to.size()), SQLITE_TRANSIENT);
    std::vector<BirdWeighing> weighings;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW)
        weighings.push_back(BirdWeighing{sqlite3_column_int64(s.stmt, 0), sqlite3_column_int64(s.stmt, 1)});
    if (rc != SQLITE_DONE)
        throwSqliteError(handle, QStringLiteral("Reading the flock's weighings failed"));
    return weighings;
}
