/*
 * Starts a private MariaDB server for a test. It initialises a data folder inside a temporary
 * directory, starts mariadbd on a free loopback port and a private socket, and polls mariadb-admin
 * until the server answers. It then creates the database and user through admin(), which runs the
 * mariadb client as root over the socket. run() executes one client tool and throws on a timeout,
 * crash or non-zero exit. The destructor asks the server to stop and kills it if it does not.
 */
#include "MariaDbFixture.h"

#include <QDir>
#include <QTcpServer>
#include <QThread>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace {

int freePort()
{
    // Port 0 lets the system pick a free port. The probe closes when it goes out of scope, so
    // mariadbd can bind that port afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString currentUser()
{
    // Falls back to "root" when the effective user has no password-database entry.
    const passwd* pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
}

} // namespace

// QTemporaryDir replaces the XXXXXX with random characters, so fixtures running side by side get
// separate folders.
MariaDbFixture::MariaDbFixture() : m_dir(QStringLiteral("/tmp/korva-mariadb-XXXXXX")), m_port(freePort())
{
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // Temporary tables live in the fixture's own folder: servers of tests that run side by side
    // never meet in the shared /tmp.
    const QString temporary = m_dir.filePath(QStringLiteral("tmp"));
    // mkpath also creates any missing parent folders.
    if (!QDir().mkpath(temporary))
        throw std::runtime_error("cannot make the server's temporary folder");
    // --no-defaults must come first: nothing of the machine's own configuration may leak in. A root
    // without password lets the fixture administer the server whichever account runs the tests.
    run(QStringLiteral("mariadb-install-db"),
        {QStringLiteral("--no-defaults"), QStringLiteral("--user=") + currentUser(),
         QStringLiteral("--datadir=") + data, QStringLiteral("--auth-root-authentication-method=normal"),
         QStringLiteral("--skip-test-db"), QStringLiteral("--tmpdir=") + temporary});
    // Merges the server's log into one channel so the error thrown when it does not answer can
    // include it.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(QStringLiteral("mariadbd"),
                   {QStringLiteral("--no-defaults"), QStringLiteral("--user=") + currentUser(),
                    QStringLiteral("--datadir=") + data, QStringLiteral("--tmpdir=") + temporary,
                    QStringLiteral("--socket=") + socket(), QStringLiteral("--port=%1").arg(m_port),
                    QStringLiteral("--bind-address=127.0.0.1"),
                    QStringLiteral("--pid-file=") + m_dir.filePath(QStringLiteral("pid")),
                    QStringLiteral("--skip-log-bin"), QStringLiteral("--innodb-buffer-pool-size=32M"),
                    QStringLiteral("--innodb-log-file-size=16M"),
                    QStringLiteral("--innodb-flush-log-at-trx-commit=2")});
    // A started process is not yet accepting connections; the ping loop below waits for that.
    if (!m_server.waitForStarted(10000))
        throw std::runtime_error("mariadbd does not start");
    // Each ping may take up to 5 s. The loop gives up once i passes 300 (302 pings with 100 ms
    // pauses, roughly half a minute or more) or at once if mariadbd has exited.
    for (int i = 0;; ++i) {
        QProcess ping;
        ping.start(QStringLiteral("mariadb-admin"),
                   {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket(),
                    QStringLiteral("-uroot"), QStringLiteral("ping")});
        ping.waitForFinished(5000);
        if (ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0)
            break;
        if (i > 300 || m_server.state() == QProcess::NotRunning)
            throw std::runtime_error("mariadbd does not answer: " + m_server.readAll().toStdString());
        QThread::msleep(100);
    }
    // The password is placed unescaped inside a quoted SQL literal, so it must contain no single
    // quote.
    admin(QStringLiteral("CREATE DATABASE farm; "
                         "CREATE USER 'korva'@'127.0.0.1' IDENTIFIED BY '%1'; "
                         "GRANT ALL ON farm.* TO 'korva'@'127.0.0.1';")
              .arg(password()));
}

MariaDbFixture::~MariaDbFixture()
{
    // terminate() asks for an orderly shutdown; kill() follows only after 30 s without exit.
    m_server.terminate();
    if (!m_server.waitForFinished(30000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QString MariaDbFixture::admin(const QString& sql) const
{
    QString output;
    // -N drops the column-name line and -B gives tab-separated rows without table borders.
    run(QStringLiteral("mariadb"),
        {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket(), QStringLiteral("-uroot"),
         QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), sql},
        &output);
    return output;
}

void MariaDbFixture::run(const QString& program, const QStringList& arguments, QString* output) const
{
    QProcess p;
    p.start(program, arguments);
    // Waits up to 120 s. Standard output is read only after success, and the error message carries
    // standard error.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            (program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError()))
                .toStdString());
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
}
