#pragma once

#include "DatabaseIni.h"

#include <QProcess>
#include <QStringList>

// The SSH client that forwards a local port to the MySQL port of the database host. It runs in
// the background, authenticates with a key file, runs no remote command, and checks the host key
// as ssh does (an unknown or changed host key makes it fail; it never asks).
class SshTunnel
{
public:
    SshTunnel() = default;
    ~SshTunnel();
    SshTunnel(const SshTunnel&) = delete;
    SshTunnel& operator=(const SshTunnel&) = delete;

    static QStringList arguments(const TunnelSettings& settings, int localPort);

    // Starts the client (ending an earlier one) and waits until the local port takes connections,
    // at most `timeoutMs`. Throws KorvaError with the client's own message when it fails.
    void start(const TunnelSettings& settings, int localPort, int timeoutMs = 10000);
    void stop();
    bool running() const { return m_process.state() != QProcess::NotRunning; }

private:
    QProcess m_process;
};
