#pragma once

#include "UploadSummary.h"

#include "DatabaseIni.h"

class ServerConnection;
class SshTunnel;
class Tdm;
class UploadProgress;

// The database mode of the upload: connects with the fields of database.ini when the server
// connection is not open yet (through the SSH tunnel when [tunnel] use=1), creates the server's
// tables when missing and transfers the unsent series.
class ServerUpload
{
public:
    ServerUpload(Tdm& dm, DatabaseIni& ini, ServerConnection& connection, SshTunnel& tunnel);

    // Opens the tunnel when configured, then the connection with these fields (the dialog's "Weiter").
    void connect(const ServerParams& params);
    // True when everything was transferred. Database errors throw KorvaError; the connection is
    // then closed, so the next attempt connects anew.
    bool run(UploadProgress& progress, bool& nodata);

    const UploadSummary& summary() const { return m_summary; }

private:
    Tdm& m_dm;
    DatabaseIni& m_ini;
    ServerConnection& m_connection;
    SshTunnel& m_tunnel;
    UploadSummary m_summary;
};
