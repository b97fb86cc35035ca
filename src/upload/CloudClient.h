#pragma once

#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QString>
#include <functional>

// The HTTPS client of the cloud service: form POSTs to the ingest URL, cookies kept between the
// requests of one client, one kept-alive connection. The server certificate and host name are
// always verified, against the system's roots plus the certificate authority of [Cloud] cafile.
// A request blocks its caller while the event loop keeps the windows painted.
class CloudClient
{
public:
    using Translate = std::function<QString(const QString&)>;

    // Throws KorvaError when `caFile` is given but holds no certificate.
    explicit CloudClient(const QString& caFile, Translate translate = {});

    // Posts password, procedure and json and returns the answer's body, decoded in the character
    // set the answer declares. Connection, TLS and HTTP errors throw KorvaError; the password never
    // appears in an error text.
    QString post(const QString& url, const QString& password, const QString& procedure, const QString& json);

private:
    QString tr(const QString& text) const { return m_translate ? m_translate(text) : text; }

    QNetworkAccessManager m_manager;
    QSslConfiguration m_tls;
    Translate m_translate;
};
