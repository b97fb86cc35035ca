#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class SSLServer;
}

// The cloud service's ingest URL on 127.0.0.1 over HTTPS, for tests and benchmarks. It records
// every request and answers as scripted: by default it accepts every series (LastID counting up
// from 1001), every batch of weights and every device. The first answer sets a cookie.
class FakeCloudService
{
public:
    struct Request
    {
        QByteArray body;               // exactly as it arrived
        QMap<QString, QString> fields; // form-decoded
        QByteArray accept;
        QByteArray userAgent;
        QByteArray contentType;
        QByteArray cookie;
        QString path;
    };
    struct Answer
    {
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        bool dropConnection = false;
    };
    using Script = std::function<Answer(const Request&, int index)>;

    FakeCloudService(const QString& certificate, const QString& key);
    ~FakeCloudService();

    // The base URL as [Cloud] url holds it.
    QString baseUrl() const;
    // Replaces the default answers; `index` counts the requests from 0.
    void setScript(Script script);
    static Answer defaultAnswer(const Request& request, int lastId);
    void setRecording(bool on) { m_recording = on; }

    QList<Request> requests() const;
    QList<Request> requests(const QString& procedure) const;
    int count() const;

private:
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    QList<Request> m_requests;
    int m_count = 0;
    int m_lastId = 1000;
    bool m_recording = true;
    Script m_script;
};
