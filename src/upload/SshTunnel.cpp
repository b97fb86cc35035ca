/*
 * Runs the external SSH client as a child process that forwards a local port to port 3306 as seen
 * from the SSH host, and keeps it running until it is stopped or destroyed. arguments turns the
 * [tunnel] settings into the client's command line, start launches the client and polls the local
 * port until it accepts a connection or the time runs out, and stop ends the client, first by
 * request and then by force. start calls stop first, so one object runs at most one client at a
 * time.
 */
#include "SshTunnel.h"

#include "core/KorvaError.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QThread>

SshTunnel::~SshTunnel()
{
    // Ends a running client with the same terminate-then-kill steps as stop.
    stop();
}

QStringList SshTunnel::arguments(const TunnelSettings& settings, int localPort)
{
    // Values from database.ini become single arguments; none may pass for an option of ssh.
    for (const QString& value : {settings.account, settings.host, settings.keyFile})
        if (value.startsWith(u'-'))
            throw KorvaError(QStringLiteral("Ungültiger Eintrag in database.ini [tunnel]: ") + value);
    if (settings.host.isEmpty())
        throw KorvaError(QStringLiteral("database.ini [tunnel]: host fehlt"));
    // -N and -T run no remote command and open no terminal; BatchMode keeps ssh from prompting,
    // since stdin is the null device; ExitOnForwardFailure makes ssh exit when the port cannot be
    // forwarded, which the loop in start then sees as NotRunning.
    QStringList args{QStringLiteral("-N"), QStringLiteral("-T"),
                     QStringLiteral("-o"), QStringLiteral("BatchMode=yes"),
                     QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=yes"),
                     QStringLiteral("-o"), QStringLiteral("ExitOnForwardFailure=yes"),
                     QStringLiteral("-L"), QStringLiteral("127.0.0.1:%1:127.0.0.1:3306").arg(localPort)};
    if (!settings.keyFile.isEmpty())
        args << QStringLiteral("-i") << settings.keyFile;
    // "--" ends the options, so the destination is never read as one; account "u" and host "h"
    // give "u@h", and an empty account gives "h" alone.
    args << QStringLiteral("--")
         << (settings.account.isEmpty() ? settings.host : settings.account + u'@' + settings.host);
    return args;
}

void SshTunnel::start(const TunnelSettings& settings, int localPort, int timeoutMs)
{
    stop();
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.start(settings.program, arguments(settings, localPort));
    if (!m_process.waitForStarted(5000))
        throw KorvaError(m_process.errorString());

    QElapsedTimer clock;
    clock.start();
    // Each round takes roughly 100 to 400 ms (up to 200 ms for the probe, up to 100 ms for events,
    // then a 100 ms sleep), so the default 10000 ms allows a few dozen probes.
    while (clock.elapsed() < timeoutMs) {
        // A client that has already exited is reported with what it wrote on stderr.
        if (m_process.state() == QProcess::NotRunning)
            throw KorvaError(QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed());
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(localPort));
        if (probe.waitForConnected(200)) {
            probe.abort();
            return;
        }
        // Processes pending events of this thread, so a GUI stays responsive while the tunnel
        // comes up.
        QEventLoop().processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(100);
    }
    // Ends the client that never opened the port, so no half-started tunnel is left running.
    stop();
    throw KorvaError(QStringLiteral("SSH tunnel: timeout"));
}

void SshTunnel::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Gives the client 3 s to end after the terminate request, then kills it and waits up to 3 s
    // more.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}
