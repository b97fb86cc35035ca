/*
 * Builds, in a temporary directory and with the openssl command-line tool, two unrelated
 * self-signed authorities and a server key and certificate signed by the first one. The extension
 * file is written first because the signing step reads it. Every step must succeed, or
 * construction throws.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <stdexcept>

TestCertificates::TestCertificates()
{
    const auto path = [this](const char* name) { return m_dir.filePath(QString::fromLatin1(name)); };
    QFile ext(path("server.ext"));
    if (!ext.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write server.ext");
    ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n"
              "basicConstraints=CA:FALSE\n"
              "keyUsage=digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\n");
    ext.close();

    // -nodes leaves the key unencrypted so the server can load it without a passphrase; both
    // authorities are valid for 2 days.
    openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Test Farm CA",
             "-keyout", path("ca.key"), "-out", caFile()});
    openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Stranger CA",
             "-keyout", path("stranger.key"), "-out", strangerCaFile()});
    openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout", serverKey(), "-out",
             path("server.csr")});
    // Signing needs ca.key from the first step, so the order of these calls matters;
    // -CAcreateserial writes the serial file next to the CA.
    openssl({"x509", "-req", "-in", path("server.csr"), "-CA", caFile(), "-CAkey", path("ca.key"),
             "-CAcreateserial", "-days", "2", "-extfile", path("server.ext"), "-out", serverCertificate()});
}

void TestCertificates::openssl(const QStringList& arguments)
{
    QProcess p;
    // Merged channels so the thrown error includes openssl's own messages; each run may take up to
    // 60 s.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + p.readAll().toStdString());
}
