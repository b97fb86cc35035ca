#include "SqliteHandle.h"

#include "core/KorvaError.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw KorvaError(QStringLiteral("The database connection is not an SQLite connection."));
    sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
    if (!handle)
        throw KorvaError(QStringLiteral("The database is not open."));
    return handle;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt);
}

void throwSqliteError(sqlite3* db, const QString& what)
{
    throw KorvaError(what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}
