/*
 * Runs one upload to the own server. It connects when needed, through the SSH tunnel if the
 * settings ask for one, then lets a ServerTransfer create the tables and copy the data, keeping
 * its summary.
 */
#include "ServerUpload.h"

#include "DatabaseIni.h"
#include "ServerConnection.h"
#include "ServerTransfer.h"
#include "SshTunnel.h"
#include "core/KorvaError.h"

ServerUpload::ServerUpload(Tdm& dm, DatabaseIni& ini, ServerConnection& connection, SshTunnel& tunnel)
    : m_dm(dm), m_ini(ini), m_connection(connection), m_tunnel(tunnel)
{
}

void ServerUpload::connect(const ServerParams& params)
{
    const TunnelSettings tunnel = m_ini.tunnel();
    if (tunnel.use) {
        bool ok = false;
        const int port = params.port.toInt(&ok);
        // Without a valid port number the tunnel uses 16000, the default of ServerParams.
        m_tunnel.start(tunnel, ok ? port : 16000);
    }
    m_connection.open(params);
}

bool ServerUpload::run(UploadProgress& progress, bool& nodata)
{
    try {
        if (!m_connection.isOpen())
            connect(m_ini.load());
        ServerTransfer transfer(m_dm, m_connection.db(), progress);
        try {
            transfer.createTables();
            const bool ok = transfer.transfer(nodata);
            m_summary = transfer.summary();
            return ok;
        } catch (...) {
            // The partial counts survive a failed transfer.
            m_summary = transfer.summary();
            throw;
        }
    } catch (const KorvaError&) {
        // Closed so the next run reconnects with freshly loaded settings; errors of other types
        // leave it open.
        m_connection.close();
        throw;
    }
}
