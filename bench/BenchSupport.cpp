/*
 * Supplies the timing figures the benchmarks print and a fast way to fill a database file with
 * series and weighings. BenchDatabase opens its own SQLite connection, begins one transaction and
 * prepares two insert statements when it is built. addSeries and addWeighing bind, step and reset
 * those statements. The destructor finalizes them and then commits. Every result passed to check
 * that is not a success ends the process with the driver's message.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/resource.h>

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    // The times are sorted on a copy, so the caller's order stays as it was; with an even count
    // this takes the upper middle value, e.g. {4, 1, 3, 2} sorts to {1, 2, 3, 4} and index 2 gives
    // 3.
    return times[times.size() / 2];
}

double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kibibytes, so dividing by 1024 gives MiB.
    return usage.ru_maxrss / 1024.0;
}

BenchDatabase::BenchDatabase(const QString& file)
{
    check(sqlite3_open(file.toUtf8().constData(), &m_db));
    // One open transaction covers every insert until the destructor commits, instead of one
    // transaction per row.
    check(sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr));
    check(sqlite3_prepare_v2(m_db,
                             "INSERT INTO testseries (testseries_id, houses_id, date, dev_sn, utc, timezone) "
                             "VALUES (?, ?, ?, ?, ?, 1)",
                             -1, &m_series, nullptr));
    check(sqlite3_prepare_v2(m_db,
                             "INSERT INTO measurements (testseries_id, value, timestamp, number, mt) "
                             "VALUES (?, ?, ?, ?, 1)",
                             -1, &m_weighing, nullptr));
}

BenchDatabase::~BenchDatabase()
{
    sqlite3_finalize(m_series);
    sqlite3_finalize(m_weighing);
    // The statements are finalized first, so the close that follows has no statements still open
    // on the connection.
    check(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(m_db);
}

void BenchDatabase::check(int rc) const
{
    // SQLITE_DONE and SQLITE_ROW also pass, because check wraps sqlite3_step as well as open, exec
    // and prepare.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(m_db));
        std::exit(1);
    }
}

qint64 BenchDatabase::addSeries(int testseriesId, int house, const QDateTime& date, const QByteArray& sn)
{
    const QByteArray dateText = date.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
    sqlite3_bind_int(m_series, 1, testseriesId);
    sqlite3_bind_int(m_series, 2, house);
    // SQLITE_TRANSIENT makes SQLite copy the text, since dateText is a local that is gone when
    // this returns.
    sqlite3_bind_text(m_series, 3, dateText.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(m_series, 4, sn.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(m_series, 5, date.toSecsSinceEpoch());
    check(sqlite3_step(m_series));
    // Reset lets the next call step the same statement again; the old bindings stay, but every
    // parameter is bound afresh on each call.
    sqlite3_reset(m_series);
    // This returns the rowid SQLite gave the row, which is not necessarily testseriesId.
    return sqlite3_last_insert_rowid(m_db);
}

void BenchDatabase::addWeighing(qint64 series, int value, const QByteArray& timestamp, int number)
{
    sqlite3_bind_int64(m_weighing, 1, series);
    sqlite3_bind_int(m_weighing, 2, value);
    sqlite3_bind_text(m_weighing, 3, timestamp.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(m_weighing, 4, number);
    check(sqlite3_step(m_weighing));
    sqlite3_reset(m_weighing);
}
