#pragma once

#include "core/IniFile.h"

#include <QString>

class SecretStore;

// The fields of the server connection dialog.
struct ServerParams
{
    QString server;
    QString database;
    QString user;
    QString password;
    QString port = QStringLiteral("16000");
};

// How the server is reached through an SSH tunnel; [tunnel] of database.ini.
struct TunnelSettings
{
    bool use = false;
    QString program = QStringLiteral("ssh");
    QString account;
    QString host;
    QString keyFile;
};

// database.ini of the program home: [server] with the connection fields and [tunnel]. The password
// is kept in the secret store, never in the file; a clear-text "passwort" left by an older
// installation is still read, and removed from the file on the next save.
class DatabaseIni
{
public:
    DatabaseIni(const QString& path, SecretStore& secrets);

    ServerParams load() const;
    // Writes the fields. Returns false when the secret store could not keep the password (it is
    // then kept for the running session only); throws KorvaError when the file cannot be written.
    bool save(const ServerParams& params);
    TunnelSettings tunnel() const;

private:
    QString secretKey() const;

    IniFile m_ini;
    SecretStore& m_secrets;
};
