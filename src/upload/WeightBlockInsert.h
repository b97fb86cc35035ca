#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <vector>

struct st_mysql;
struct st_mysql_stmt;
struct st_mysql_bind;

// The multi-row INSERT into the server's measurements, prepared once on the connection of a
// QMYSQL database and run again for every block of up to `rows` weights. The values are bound as typed
// parameters in buffers of its own: the client library reads them straight from there, so a
// weight costs no QVariant and no placeholder bookkeeping on the way.
class WeightBlockInsert
{
public:
    WeightBlockInsert(const QSqlDatabase& server, int rows);
    ~WeightBlockInsert();
    WeightBlockInsert(const WeightBlockInsert&) = delete;
    WeightBlockInsert& operator=(const WeightBlockInsert&) = delete;

    int rows() const { return m_rows; }

    // Sets row `row` of the next block. `timestamp` is "yyyy-mm-dd hh:nn:ss" or empty for none;
    // a null `mt` is sent as NULL.
    void set(int row, qint64 series, qint64 value, const QString& timestamp, const QVariant& mt,
             qint64 number);
    // Inserts the first `rows` rows set; throws KorvaError with the server's message when they are
    // refused.
    void execute(int rows);

private:
    static constexpr int Columns = 5;
    static constexpr int TimestampSize = 19;

    struct Row
    {
        qint64 series = 0;
        qint64 value = 0;
        qint64 mt = 0;
        qint64 number = 0;
        char timestamp[TimestampSize] = {};
        unsigned long timestampLength = 0;
        char timestampNull = 0;
        char mtNull = 0;
    };

    st_mysql_stmt* prepare(int rows) const;

    int m_rows;
    st_mysql* m_mysql;
    st_mysql_stmt* m_stmt = nullptr;
    std::vector<Row> m_values;
    std::vector<st_mysql_bind> m_binds;
};
