#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// What the benchmarks share: timing figures and filling a database with many series quickly.

// Milliseconds since the timer was (re)started.
double ms(const QElapsedTimer& timer);
// The middle of the measured times.
double median(std::vector<double> times);
// The largest resident memory of this process so far.
double peakResidentMiB();

// Writes series and weighings straight into a database file on a connection of its own, in one
// transaction committed when the object goes, far faster than the program's own queries (which are
// what a benchmark measures, not the filling). Ends the process with the driver's text on an error.
class BenchDatabase
{
public:
    explicit BenchDatabase(const QString& file);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    // A series of the scale `sn` in zone 1, started at `date` (stored as local date-time text and as
    // its Unix seconds); returns its row id.
    qint64 addSeries(int testseriesId, int house, const QDateTime& date, const QByteArray& sn);
    // One bird of `value` grams at `timestamp` ("yyyy-MM-dd hh:mm:ss").
    void addWeighing(qint64 series, int value, const QByteArray& timestamp, int number);

    // The connection, for statements a benchmark runs around the filling.
    sqlite3* handle() const { return m_db; }
    void check(int rc) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_series = nullptr;
    sqlite3_stmt* m_weighing = nullptr;
};
