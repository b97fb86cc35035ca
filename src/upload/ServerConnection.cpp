/*
 * Owns one named Qt SQL connection to a MySQL server; every method reaches it through its name,
 * and open adds it on first use and reconfigures it on later calls.
 */
#include "ServerConnection.h"

#include "core/KorvaError.h"

#include <QSqlError>
#include <QUuid>

ServerConnection::ServerConnection()
    : m_name(QStringLiteral("tmySQL-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

ServerConnection::~ServerConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ServerConnection::db() const
{
    // false: fetching the handle never opens the connection by itself.
    return QSqlDatabase::database(m_name, false);
}

bool ServerConnection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && db().isOpen();
}

void ServerConnection::close()
{
    if (QSqlDatabase::contains(m_name))
        db().close();
}

void ServerConnection::open(const ServerParams& params)
{
    close();
    if (!QSqlDatabase::contains(m_name))
        QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    QSqlDatabase d = db();
    if (!d.isValid())
        throw KorvaError(QStringLiteral("QMYSQL driver not loaded"));
    d.setHostName(params.server);
    d.setUserName(params.user);
    d.setPassword(params.password);
    d.setDatabaseName(params.database);
    bool ok = false;
    const int port = params.port.toInt(&ok);
    // -1 when the port text is no number, which leaves the driver's default port.
    d.setPort(ok ? port : -1);
    d.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
    if (!d.open())
        throw KorvaError(d.lastError().text());
}
