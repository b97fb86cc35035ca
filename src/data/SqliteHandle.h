#pragma once

#include <QSqlDatabase>

struct sqlite3;

// The SQLite connection under an open Qt connection, for the few places where Qt's per-value
// QVariant costs too much (hundreds of thousands of rows) or where Qt has no call (online backup).
// Throws a KorvaError when the connection is not an open SQLite connection.
sqlite3* sqliteHandle(const QSqlDatabase& db);
