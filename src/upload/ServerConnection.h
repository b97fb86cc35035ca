#pragma once

#include "DatabaseIni.h"

#include <QSqlDatabase>

// The second database connection, to the own MySQL/MariaDB server. It stays open until the
// program ends or an attempt with other parameters replaces it.
class ServerConnection
{
public:
    ServerConnection();
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Opens the connection with these parameters, replacing those of an earlier attempt. Throws
    // KorvaError with the driver's text.
    void open(const ServerParams& params);
    void close();
    bool isOpen() const;
    QSqlDatabase db() const;

private:
    QString m_name;
};
