#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite connection under an open Qt connection, for the few places where Qt's per-value
// QVariant costs too much (hundreds of thousands of rows) or where Qt has no call (online backup).
// Throws a KorvaError when the connection is not an open SQLite connection.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// A statement prepared on such a connection and finalised however the reading ends. A failure to
// prepare or to step throws a KorvaError "<failure>: <SQLite's message>".
class SqliteStatement
{
public:
    SqliteStatement(const QSqlDatabase& db, const char* sql, QString failure);
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // For binding parameters and reading columns.
    sqlite3_stmt* get() const { return m_stmt; }
    // Steps to the next row: true while there is one, false once the rows are done.
    bool next();

private:
    [[noreturn]] void fail() const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_failure;
};
