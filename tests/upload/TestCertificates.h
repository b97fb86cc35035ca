#pragma once

#include <QString>
#include <QTemporaryDir>

// A certificate authority and a server certificate for "localhost" and 127.0.0.1, made with the
// openssl tool when the object is built. `caFile` is what [Cloud] cafile trusts.
class TestCertificates
{
public:
    TestCertificates();

    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString serverCertificate() const { return m_dir.filePath(QStringLiteral("server.pem")); }
    QString serverKey() const { return m_dir.filePath(QStringLiteral("server.key")); }
    // A second authority that signed nothing the service presents.
    QString strangerCaFile() const { return m_dir.filePath(QStringLiteral("stranger.pem")); }

private:
    void openssl(const QStringList& arguments);

    QTemporaryDir m_dir;
};
