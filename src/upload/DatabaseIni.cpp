/*
 * Maps the [server] and [tunnel] sections of database.ini to ServerParams and TunnelSettings. The
 * password lives in the SecretStore under a key built from the file's absolute path. The file's
 * "passwort" entry is read only when the store holds nothing, and save always empties it.
 */
#include "DatabaseIni.h"

#include "SecretStore.h"

#include <QFileInfo>

namespace {

const QString Server = QStringLiteral("server");
const QString Tunnel = QStringLiteral("tunnel");

} // namespace

DatabaseIni::DatabaseIni(const QString& path, SecretStore& secrets) : m_ini(path), m_secrets(secrets) {}

QString DatabaseIni::secretKey() const
{
    // The absolute path makes different relative spellings of one file share a key, and keeps
    // separate files apart.
    return QStringLiteral("database.ini:") + QFileInfo(m_ini.path()).absoluteFilePath();
}

ServerParams DatabaseIni::load() const
{
    ServerParams p;
    p.server = m_ini.readString(Server, QStringLiteral("server"));
    p.database = m_ini.readString(Server, QStringLiteral("database"));
    p.user = m_ini.readString(Server, QStringLiteral("user"));
    p.port = m_ini.readString(Server, QStringLiteral("port"), QStringLiteral("16000"));
    const std::optional<QString> secret = m_secrets.read(secretKey());
    // A value in the store wins, even an empty one. Only a missing entry falls back to the file.
    p.password = secret ? *secret : m_ini.readString(Server, QStringLiteral("passwort"));
    return p;
}

bool DatabaseIni::save(const ServerParams& params)
{
    m_ini.setString(Server, QStringLiteral("server"), params.server);
    m_ini.setString(Server, QStringLiteral("database"), params.database);
    m_ini.setString(Server, QStringLiteral("user"), params.user);
    m_ini.setString(Server, QStringLiteral("port"), params.port);
    // The return value tells whether the store kept the password; the file's entry is emptied
    // either way.
    const bool kept = m_secrets.write(secretKey(), params.password);
    // The file never keeps a password; an old clear-text one is emptied.
    m_ini.setString(Server, QStringLiteral("passwort"), QString());
    return kept;
}

TunnelSettings DatabaseIni::tunnel() const
{
    TunnelSettings t;
    // Only the exact text "1" turns the tunnel on.
    t.use = m_ini.readString(Tunnel, QStringLiteral("use"), QStringLiteral("0")) == QLatin1String("1");
    // A missing entry keeps TunnelSettings' own initial program.
    t.program = m_ini.readString(Tunnel, QStringLiteral("program"), t.program);
    t.account = m_ini.readString(Tunnel, QStringLiteral("account"));
    t.host = m_ini.readString(Tunnel, QStringLiteral("host"));
    t.keyFile = m_ini.readString(Tunnel, QStringLiteral("keyfile"));
    return t;
}
