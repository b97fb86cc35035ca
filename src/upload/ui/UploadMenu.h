#pragma once

#include "UploadProgressPanel.h"
#include "upload/DatabaseIni.h"
#include "upload/KeyringSecretStore.h"
#include "upload/SecretStore.h"
#include "upload/ServerConnection.h"
#include "upload/ServerUpload.h"
#include "upload/SshTunnel.h"
#include "upload/UploadAction.h"

#include <QObject>

class TfrmCloudGeraet;
class TfrmDBcheckin;
class Tdm;

// Everything behind the main window's "Upload" menu and the debug panel's upload buttons: the
// progress panel, the server connection with its dialog and tunnel, the device registration.
// Lives as long as the main window; the server connection stays open between uploads.
class UploadMenu : public QObject
{
public:
    // `keyring` (not owned) replaces the desktop keyring, for tests.
    UploadMenu(Tdm& dm, QWidget& progressPanel, QWidget* parent, SecretStore* keyring = nullptr);
    ~UploadMenu() override;

    // "Einstellungen › Upload › Cloud". Errors that stop the upload throw KorvaError.
    void uploadcloudClick();
    // "Einstellungen › Upload › Server": true when the user wants the connection dialog.
    bool uploadserverClick();
    // The debug panel's "btn test".
    void Button1Click();

    TfrmDBcheckin& frmDBcheckin() { return *m_frmDBcheckin; }
    TfrmCloudGeraet& frmCloudGeraet() { return *m_frmCloudGeraet; }
    UploadProgressPanel& progressPanel() { return m_panel; }

private:
    Tdm& m_dm;
    KeyringSecretStore m_desktopKeyring;
    FallbackSecretStore m_secrets;
    DatabaseIni m_ini;
    ServerConnection m_connection;
    SshTunnel m_tunnel;
    ServerUpload m_server;
    UploadProgressPanel m_panel;
    UploadAction m_action;
    TfrmDBcheckin* m_frmDBcheckin;
    TfrmCloudGeraet* m_frmCloudGeraet;
};
