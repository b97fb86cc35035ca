/*
 * Inserts weights into the server's measurements table through the MySQL C API, reaching the raw
 * connection behind the QMYSQL driver. The constructor lays out one Row per block slot and five
 * MYSQL_BIND entries per row that point into it, then prepares an INSERT with that many row
 * groups. set fills one slot, and execute sends the leading rows. Because the binds point into
 * m_values, neither vector may be resized after construction.
 */
#include "WeightBlockInsert.h"

#include "core/KorvaError.h"

#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <mysql.h>

namespace {

MYSQL* connectionOf(const QSqlDatabase& server)
{
    const QVariant handle = server.driver() ? server.driver()->handle() : QVariant();
    // Qt names the handle after the client library's own struct.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        throw KorvaError(QStringLiteral("QMYSQL driver not loaded"));
    // The variant holds the MYSQL pointer itself; a null pointer means the database is not open.
    MYSQL* mysql = *static_cast<MYSQL* const*>(handle.constData());
    if (!mysql)
        throw KorvaError(QStringLiteral("server database not open"));
    return mysql;
}

QByteArray insertSql(int rows)
{
    QByteArray sql("INSERT INTO measurements (testseries_id, value, timestamp, mt, number) VALUES ");
    // 17 bytes per row is the length of ", (?, ?, ?, ?, ?)".
    sql.reserve(sql.size() + rows * 17);
    for (int i = 0; i < rows; ++i)
        sql += i == 0 ? "(?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?)";
    return sql;
}

MYSQL_BIND integer(qint64* value, char* isNull = nullptr)
{
    MYSQL_BIND bind;
    // Zeroing leaves is_unsigned false, so the value goes out as a signed 64-bit integer.
    std::memset(&bind, 0, sizeof bind);
    bind.buffer_type = MYSQL_TYPE_LONGLONG;
    bind.buffer = value;
    // A null is_null pointer means this column is never sent as NULL.
    bind.is_null = isNull;
    return bind;
}

} // namespace

// For example, rows 100 gives 100 Row slots, 500 binds and a statement with 500 placeholders.
WeightBlockInsert::WeightBlockInsert(const QSqlDatabase& server, int rows)
    : m_rows(rows), m_mysql(connectionOf(server)), m_values(std::size_t(rows)),
      m_binds(std::size_t(rows) * Columns)
{
    for (int i = 0; i < rows; ++i) {
        Row& row = m_values[std::size_t(i)];
        MYSQL_BIND* bind = &m_binds[std::size_t(i) * Columns];
        bind[0] = integer(&row.series);
        bind[1] = integer(&row.value);
        std::memset(&bind[2], 0, sizeof bind[2]);
        // The server reads the time from its text as it always did, so it stores the same value.
        bind[2].buffer_type = MYSQL_TYPE_STRING;
        bind[2].buffer = row.timestamp;
        bind[2].buffer_length = TimestampSize;
        bind[2].length = &row.timestampLength;
        bind[2].is_null = &row.timestampNull;
        bind[3] = integer(&row.mt, &row.mtNull);
        bind[4] = integer(&row.number);
    }
    m_stmt = prepare(rows);
}

MYSQL_STMT* WeightBlockInsert::prepare(int rows) const
{
    MYSQL_STMT* stmt = mysql_stmt_init(m_mysql);
    if (!stmt)
        throw KorvaError(QString::fromUtf8(mysql_error(m_mysql)));
    const QByteArray sql = insertSql(rows);
    // The first `rows` rows of the buffers are the statement's parameters.
    if (mysql_stmt_prepare(stmt, sql.constData(), static_cast<unsigned long>(sql.size())) != 0 ||
        mysql_stmt_bind_param(stmt, const_cast<MYSQL_BIND*>(m_binds.data())) != 0) {
        const QString message = QString::fromUtf8(mysql_stmt_error(stmt));
        mysql_stmt_close(stmt);
        throw KorvaError(message);
    }
    return stmt;
}

WeightBlockInsert::~WeightBlockInsert()
{
    if (m_stmt)
        mysql_stmt_close(m_stmt);
}

void WeightBlockInsert::set(int row, qint64 series, qint64 value, const QString& timestamp,
                            const QVariant& mt, qint64 number)
{
    Row& r = m_values[std::size_t(row)];
    r.series = series;
    r.value = value;
    r.number = number;
    r.mtNull = mt.isNull();
    // A null mt is sent as NULL through mtNull; the 0 put in the buffer is then not read.
    r.mt = r.mtNull ? 0 : mt.toLongLong();
    // The stored form is plain digits and separators, one byte each.
    r.timestampNull = timestamp.size() != TimestampSize;
    // Any other length, including empty text, sends the time as NULL; each QChar is narrowed to
    // one char.
    r.timestampLength = r.timestampNull ? 0 : TimestampSize;
    if (!r.timestampNull) {
        for (int i = 0; i < TimestampSize; ++i)
            r.timestamp[i] = char(timestamp[i].unicode());
    }
}

void WeightBlockInsert::execute(int rows)
{
    // A full block reuses the statement prepared in the constructor.
    if (rows == m_rows) {
        if (mysql_stmt_execute(m_stmt) != 0)
            throw KorvaError(QString::fromUtf8(mysql_stmt_error(m_stmt)));
        return;
    }
    // A shorter block (the end of a series) has a statement for just that block.
    MYSQL_STMT* stmt = prepare(rows);
    const bool ok = mysql_stmt_execute(stmt) == 0;
    // The error text is read before the handle is closed, because the text belongs to that handle.
    const QString message = ok ? QString() : QString::fromUtf8(mysql_stmt_error(stmt));
    mysql_stmt_close(stmt);
    if (!ok)
        throw KorvaError(message);
}
