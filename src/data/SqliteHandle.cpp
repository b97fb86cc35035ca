/*
 * Gets the raw SQLite connection behind a Qt connection and wraps one prepared statement on it.
 * The statement is finalised in the destructor however reading ends. A failure to prepare or to
 * step throws a KorvaError that joins the statement's label with SQLite's message.
 */
#include "SqliteHandle.h"

#include "core/KorvaError.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>
#include <utility>

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // The driver hands its handle over as a QVariant. Reading a pointer out of it is only sound
    // once its type name is "sqlite3*".
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw KorvaError(QStringLiteral("The database connection is not an SQLite connection."));
    sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
    if (!handle)
        throw KorvaError(QStringLiteral("The database is not open."));
    return handle;
}

SqliteStatement::SqliteStatement(const QSqlDatabase& db, const char* sql, QString failure)
    : m_db(sqliteHandle(db)), m_failure(std::move(failure))
{
    if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        fail();
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

bool SqliteStatement::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

void SqliteStatement::fail() const
{
    throw KorvaError(m_failure + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
}
