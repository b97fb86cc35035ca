#pragma once

#include <QSqlDatabase>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite connection under an open Qt connection, for the few places where Qt's per-value
// QVariant costs too much (hundreds of thousands of rows) or where Qt has no call (online backup).
// Throws a KorvaError when the connection is not an open SQLite connection.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// A prepared statement on such a connection, finalised however the reading ends.
struct SqliteStatement
{
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    sqlite3_stmt* stmt = nullptr;
};

// Throws a KorvaError "<what>: <SQLite's message for the connection's last error>".
[[noreturn]] void throwSqliteError(sqlite3* db, const QString& what);
