#pragma once

#include "UploadSummary.h"

#include <QString>
#include <functional>

class CloudClient;
class Tdm;
class UploadProgress;

// Sends every unsent series with all its weights to the cloud service and marks each series the
// service accepted completely as sent. Errors the service reports are shown as messages and the
// walk goes on; an answer the upload cannot read, and connection or TLS errors, throw KorvaError
// and stop it. Nothing is marked sent that the service did not accept.
class CloudUpload
{
public:
    static constexpr int BatchSize = 100;

    CloudUpload(Tdm& dm, CloudClient& client, UploadProgress& progress);

    // True when no error occurred; `nodata` true when nothing was to be sent.
    bool sendDataTestseries(bool& nodata);
    // Posts the weights of the local series `testseries` under the service's series `lastid` in
    // batches; marks the series sent when every batch was accepted. `measurementnumber` receives
    // the number of the last weight read.
    bool sendWebsitemeasurements(int testseries, int& measurementnumber, qint64 lastid);
    // The debug panel's test: the headers carry the house under "houses_id"; errors are shown and
    // the walk goes on, without progress panel or final message.
    void sendTestHeaders();

    const UploadSummary& summary() const { return m_summary; }

    // One unsent series as the header payload needs it.
    struct Series;

private:
    QString post(const QString& procedure, const QString& json);
    QString header(const Series& series, const QString& houseKey) const;
    void fail(const QString& message);
    QString tr(const QString& text) const;

    Tdm& m_dm;
    CloudClient& m_client;
    UploadProgress& m_progress;
    UploadSummary m_summary;
    // Read once per upload: every request goes to the same service with the same password.
    QString m_url;
    QString m_password;
};
