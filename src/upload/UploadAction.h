#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class ServerUpload;
class Tdm;
class UploadProgress;

// "Einstellungen › Upload › Cloud": asks once whether the data go to the cloud service or to the
// own server database, asks before every upload, runs it on the progress panel and tells how it
// ended; after a cloud upload the web portal opens. Errors that stop an upload throw KorvaError
// for the window's error box; the panel then stays open until its close button is pressed.
class UploadAction
{
public:
    using OpenUrl = std::function<void(const QUrl&)>;

    UploadAction(Tdm& dm, UploadProgress& progress, ServerUpload& server, OpenUrl openUrl);

    void uploadcloudClick();

private:
    void cloudUpload();
    void serverUpload();
    QString tr(const QString& text) const;

    Tdm& m_dm;
    UploadProgress& m_progress;
    ServerUpload& m_server;
    OpenUrl m_openUrl;
};
