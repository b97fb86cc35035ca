#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A MariaDB server of its own for tests and benchmarks: a fresh data folder, a private socket
// and a free TCP port on 127.0.0.1, a database "farm" and a user "korva" with a password. The
// server is stopped and its folder removed with the object.
class MariaDbFixture
{
public:
    MariaDbFixture();
    ~MariaDbFixture();

    int port() const { return m_port; }
    // The server's process, for benchmarks that count its processor time.
    qint64 processId() const { return m_server.processId(); }
    QString database() const { return QStringLiteral("farm"); }
    QString user() const { return QStringLiteral("korva"); }
    QString password() const { return QStringLiteral("s3cret &=+ pw"); }

    // Runs SQL as the server's administrator; returns the tab-separated output.
    QString admin(const QString& sql) const;

private:
    QString socket() const { return m_dir.filePath(QStringLiteral("s")); }
    void run(const QString& program, const QStringList& arguments, QString* output = nullptr) const;

    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
};
