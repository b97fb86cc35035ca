/*
 * Handles the upload button. It picks the target from the saved mode: "0" means not asked yet, "1"
 * the cloud and "2" the server database. The first time, it asks for the target and saves the
 * choice, then confirms the upload and runs it. cloudUpload builds its own client and CloudUpload
 * on each click, while serverUpload uses the ServerUpload passed in. Both return quietly when the
 * user declines or the upload returns false.
 */
#include "UploadAction.h"

#include "CloudClient.h"
#include "CloudSettings.h"
#include "CloudUpload.h"
#include "ServerUpload.h"
#include "UploadProgress.h"
#include "data/Tdm.h"

UploadAction::UploadAction(Tdm& dm, UploadProgress& progress, ServerUpload& server, OpenUrl openUrl)
    : m_dm(dm), m_progress(progress), m_server(server), m_openUrl(std::move(openUrl))
{
}

QString UploadAction::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void UploadAction::uploadcloudClick()
{
    CloudSettings settings(m_dm.settings());
    QString mode = settings.mode();
    // The answer is saved, so later clicks skip this question; a mode other than "0", "1" or "2"
    // does nothing.
    if (mode == QLatin1String("0")) {
        const int answer = m_dm.dialogs().MyMessageDlg(
            tr(QStringLiteral("Wollen Sie unseren Clouddienst nutzen")) + u' ' +
                tr(QStringLiteral("oder die Daten auf Ihre Datenbank speichern")) + u'?',
            MsgType::Confirmation, {MsgButton::Yes, MsgButton::No, MsgButton::Cancel},
            {tr(QStringLiteral("Ja")), tr(QStringLiteral("Datenbank")), tr(QStringLiteral("Abbrechen"))},
            QStringLiteral("upload-target"));
        // The buttons are relabelled: Yes stands for the cloud and No for the database. Cancel, or
        // any other result, leaves the mode unsaved.
        if (answer == mrYes)
            mode = QStringLiteral("1");
        else if (answer == mrNo)
            mode = QStringLiteral("2");
        else
            return;
        settings.setMode(mode);
    }
    if (mode == QLatin1String("1"))
        cloudUpload();
    else if (mode == QLatin1String("2"))
        serverUpload();
}

void UploadAction::cloudUpload()
{
    if (m_dm.dialogs().MyMessageDlgYN(tr(QStringLiteral("Wollen Sie Ihre Daten hochladen?")),
                                      QStringLiteral("upload-confirm")) != mrYes)
        return;
    const CloudSettings settings(m_dm.settings());
    CloudClient client(settings.caFile(), [this](const QString& text) { return tr(text); });
    CloudUpload upload(m_dm, client, m_progress);
    bool nodata = false;
    // False means the upload stopped; nodata tells a target that was already current apart from a
    // finished transfer.
    if (!upload.sendDataTestseries(nodata))
        return;
    const QString text =
        nodata ? tr(QStringLiteral("Ihre Datenbank ist auf dem aktuellsten Stand!"))
               : tr(QStringLiteral("Die Daten wurden erfolgreich in die Datenbank gespeichert")) + u'!';
    // The panel is hidden and the portal opened only when OK is the answer; otherwise the panel
    // stays as it is.
    if (m_dm.dialogs().MyMessageDlg(text, MsgType::Confirmation, {MsgButton::OK}, {tr(QStringLiteral("OK"))},
                                    QStringLiteral("upload-done")) == mrOk) {
        m_progress.hidePanel();
        m_openUrl(QUrl(settings.GetUrl(CloudSettings::PortalUrl)));
    }
}

void UploadAction::serverUpload()
{
    if (m_dm.dialogs().MyMessageDlgYN(tr(QStringLiteral("Wollen Sie Ihre Daten hochladen?")),
                                      QStringLiteral("upload-confirm")) != mrYes)
        return;
    bool nodata = false;
    if (!m_server.run(m_progress, nodata))
        return;
    // When nothing was sent, no message is shown here, but the panel is still hidden.
    if (!nodata)
        m_dm.dialogs().MyMessageDlg(
            tr(QStringLiteral("Die Daten wurden erfolgreich in die Datenbank gespeichert")) + u'!',
            MsgType::Confirmation, {MsgButton::OK}, {tr(QStringLiteral("OK"))},
            QStringLiteral("upload-done"));
    m_progress.hidePanel();
}
