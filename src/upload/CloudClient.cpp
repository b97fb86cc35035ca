/*
 * Sends form-encoded POSTs over HTTPS and turns each answer into text. The constructor builds one
 * TLS configuration that verifies the peer and may add authorities from a PEM file; post attaches
 * it to every request, waits in a local event loop until the reply finishes, and decodes the body
 * in the character set named by its Content-Type. Transport, TLS and HTTP failures become
 * KorvaError carrying the reply's own error text.
 */
#include "CloudClient.h"

#include "FormEncoding.h"
#include "core/KorvaError.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QStringDecoder>
#include <QUrl>

namespace {

// A service that stops answering must not hang the program for ever.
constexpr int TransferTimeoutMs = 60000;

QString decodeBody(const QByteArray& body, const QString& contentType)
{
    // Captures the name after "charset=", quoted or not, up to a quote, semicolon or blank; for
    // example `text/html; charset="ISO-8859-1"` gives ISO-8859-1. It is static, so it is compiled
    // only once.
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = charset.match(contentType);
    if (m.hasMatch()) {
        // A name Qt does not know leaves the decoder invalid, and the body then falls through to
        // UTF-8.
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    // An answer without a charset, or with an unknown one, is read as UTF-8.
    return QString::fromUtf8(body);
}

} // namespace

CloudClient::CloudClient(const QString& caFile, Translate translate)
    : m_tls(QSslConfiguration::defaultConfiguration()), m_translate(std::move(translate))
{
    // With VerifyPeer the handshake fails when the certificate chain or host name cannot be
    // verified.
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!caFile.isEmpty()) {
        // fromPath also gives an empty list for a missing file, so a wrong path fails here and not
        // later at the first request.
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (authorities.isEmpty())
            throw KorvaError(tr(QStringLiteral("Die Zertifikatsdatei enthält kein Zertifikat: ")) + caFile);
        // Adds to the default roots and does not replace them.
        m_tls.addCaCertificates(authorities);
    }
}

QString CloudClient::post(const QString& url, const QString& password, const QString& procedure,
                          const QString& json)
{
    const QUrl target(url);
    if (target.scheme() != QLatin1String("https"))
        throw KorvaError(tr(QStringLiteral("Die Adresse des Clouddienstes muss mit https:// beginnen: ")) +
                         url);

    QNetworkRequest request(target);
    request.setSslConfiguration(m_tls);
    request.setTransferTimeout(TransferTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    const QByteArray body = formBody({{QStringLiteral("password"), password},
                                      {QStringLiteral("procedure"), procedure},
                                      {QStringLiteral("json"), json}});

    QNetworkReply* reply = m_manager.post(request, body);
    QEventLoop loop;
    // The connection is made before isFinished is checked, so a reply that finishes in between
    // still quits the loop. A reply that has already finished skips exec, which would otherwise
    // wait for ever.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // Body, error and header are copied out first because the reply is deleted before they are
    // used.
    const QByteArray answer = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    delete reply;
    if (error != QNetworkReply::NoError)
        throw KorvaError(errorText);
    return decodeBody(answer, contentType);
}
