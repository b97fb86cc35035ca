/*
 * Wires the upload parts together in member order, each built from the ones before it: the secret
 * store, database.ini in the program home, the server connection and tunnel, the progress panel,
 * the upload action and the two dialogs; the menu handlers only forward to these.
 */
#include "UploadMenu.h"

#include "TfrmCloudGeraet.h"
#include "TfrmDBcheckin.h"
#include "data/Tdm.h"
#include "upload/CloudClient.h"
#include "upload/CloudSettings.h"
#include "upload/CloudUpload.h"

#include <QDesktopServices>
#include <QWidget>

// The fallback store wraps the passed keyring or the desktop one, and its callback warns, with id
// keyring-unreachable, that the password lasts only until the program ends. Both dialogs get
// parent as Qt parent, so they are deleted with it rather than by this object.
UploadMenu::UploadMenu(Tdm& dm, QWidget& progressPanel, QWidget* parent, SecretStore* keyring)
    : QObject(parent), m_dm(dm),
      m_secrets(keyring ? *keyring : m_desktopKeyring,
                [&dm] {
                    dm.dialogs().MyMessageDlgOK(
                        dm.Translator1.Uebersetzen(QStringLiteral(
                            "Kein Schlüsselbund erreichbar: das Passwort gilt nur bis zum Programmende.")),
                        MsgType::Warning, QStringLiteral("keyring-unreachable"));
                }),
      m_ini(dm.home().filePath(QStringLiteral("database.ini")), m_secrets),
      m_server(dm, m_ini, m_connection, m_tunnel), m_panel(progressPanel),
      m_action(dm, m_panel, m_server, [](const QUrl& url) { QDesktopServices::openUrl(url); }),
      m_frmDBcheckin(new TfrmDBcheckin(dm, m_ini, m_server, parent)),
      m_frmCloudGeraet(new TfrmCloudGeraet(dm, parent))
{
}

UploadMenu::~UploadMenu() = default;

void UploadMenu::uploadcloudClick()
{
    m_action.uploadcloudClick();
}

bool UploadMenu::uploadserverClick()
{
    const auto tr = [this](const QString& t) { return m_dm.Translator1.Uebersetzen(t); };
    // Only Yes returns true; No and Cancel both give false.
    return m_dm.dialogs().MyMessageDlg(
               QStringLiteral("Do you want to export your data to your server?"), MsgType::Confirmation,
               {MsgButton::Yes, MsgButton::No, MsgButton::Cancel},
               {tr(QStringLiteral("Ja")), tr(QStringLiteral("Nein")), tr(QStringLiteral("Abbrechen"))},
               QStringLiteral("upload-server")) == mrYes;
}

void UploadMenu::Button1Click()
{
    const CloudSettings settings(m_dm.settings());
    CloudClient client(settings.caFile());
    // SilentProgress keeps the progress panel out of the test-header request.
    SilentProgress quiet;
    CloudUpload(m_dm, client, quiet).sendTestHeaders();
}
