/*
 * Tests the command-line program's upload and register-device commands, in process through
 * runCliInProcess and, where standard input and the environment matter, as a separate process
 * started from SCALE_CLI. Each test gets a new fake cloud service with test certificates, a fresh
 * home whose settings point at that service and its CA file, and two local series of 120 and 5
 * weights. Results are checked through the exit status (0 success, 1 failure, 2 bad usage), the
 * plain or --json output, and the requests the fake service recorded.
 */
#include "CliRun.h"
#include "FakeCloudService.h"
#include "MariaDbFixture.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "TestCertificates.h"
#include "cli/CliApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

using Result = CliRun;

// Runs the program in this process and returns its status and its captured standard output and
// error.
Result cli(const QStringList& arguments)
{
    return runCliInProcess(arguments);
}

// Only the value is set, counting up from 1000.
QList<Weighing> weights(int n)
{
    QList<Weighing> list;
    for (int i = 0; i < n; ++i)
        list.append(Weighing{1000 + i});
    return list;
}

} // namespace

class TestUploadCli : public QObject
{
    Q_OBJECT

    TestCertificates m_certs;
    std::unique_ptr<FakeCloudService> m_service;
    std::unique_ptr<TempProgramHome> m_home;

private Q_SLOTS:
    void init()
    {
        // A new service for each test, so the recorded requests and any script set by an earlier
        // test do not carry over.
        m_service = std::make_unique<FakeCloudService>(m_certs.serverCertificate(), m_certs.serverKey());
        m_home = std::make_unique<TempProgramHome>();
        Settings s = m_home->settings();
        // The url and cafile settings make the program send to the fake service and trust its
        // certificate.
        s.file().writeString(QStringLiteral("Cloud"), QStringLiteral("url"), m_service->baseUrl());
        s.file().writeString(QStringLiteral("Cloud"), QStringLiteral("cafile"), m_certs.caFile());
        SeriesFixture f(m_home->home().databaseFile());
        f.add({.number = 1, .weighings = weights(120)});
        f.add({.number = 2, .weighings = weights(5)});
    }

    void cloudUploadPrintsWhatWasSent()
    {
        // With --json the counts come as numbers: 120 + 5 = 125 weights, and an empty failures
        // list.
        const Result r = cli({QStringLiteral("--home"), m_home->path(), QStringLiteral("upload"),
                              QStringLiteral("--cloud"), QStringLiteral("--json")});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.json().object().value(QStringLiteral("series")).toInt(), 2);
        QCOMPARE(r.json().object().value(QStringLiteral("weights")).toInt(), 125);
        QVERIFY(r.json().object().value(QStringLiteral("failures")).toArray().isEmpty());

        // Options may follow the subcommand. Since everything is already marked sent, the plain
        // output reports zero series and zero weights.
        const Result again = cli(
            {QStringLiteral("upload"), QStringLiteral("--cloud"), QStringLiteral("--home"), m_home->path()});
        QCOMPARE(again.status, 0);
        QCOMPARE(again.out, QStringLiteral("target: cloud\nseries: 0\nweights: 0\n"));
    }

    void cloudFailuresGiveStatusOne()
    {
        // The second series' header is refused; an answer without members stops the next run.
        m_service->setScript([](const FakeCloudService::Request& r, int index) {
            // The script sees each request with its index. Index 3 gets an answer with Result 0
            // and empty error text, and every other request gets the default answer with the id
            // 1001 + index.
            if (index == 3)
                return FakeCloudService::Answer{QByteArrayLiteral(R"({"Result":0,"LastID":0,"error":""})")};
            return FakeCloudService::defaultAnswer(r, 1001 + index);
        });
        const Result r = cli(
            {QStringLiteral("--home"), m_home->path(), QStringLiteral("upload"), QStringLiteral("--cloud")});
        QCOMPARE(r.status, 1);
        // The first series is still counted with its 120 weights. Each failure adds a "failed:"
        // line after the counts, and the status becomes 1.
        QCOMPARE(r.out,
                 QStringLiteral(
                     "target: cloud\nseries: 1\nweights: 120\nfailed: Fehler beim Einlesen der Header\n"));

        // "{}" has no Result key, so the run fails and names the missing key.
        m_service->setScript(
            [](const FakeCloudService::Request&, int) { return FakeCloudService::Answer{"{}"}; });
        const Result stopped = cli({QStringLiteral("--home"), m_home->path(), QStringLiteral("upload"),
                                    QStringLiteral("--cloud"), QStringLiteral("--json")});
        QCOMPARE(stopped.status, 1);
        QCOMPARE(stopped.json().object().value(QStringLiteral("failures")).toArray().first().toString(),
                 QStringLiteral("Unbekannter Key Result"));
    }

    void registerDevice()
    {
        // --generate 12 makes a 12-character password. It is printed in the JSON output and sent
        // as dev_pw next to dev_sn in the json field of the first request.
        const Result r = cli({QStringLiteral("--home"), m_home->path(), QStringLiteral("register-device"),
                              QStringLiteral("SN-9"), QStringLiteral("--generate"), QStringLiteral("12"),
                              QStringLiteral("--json")});
        QCOMPARE(r.status, 0);
        const QString password = r.json().object().value(QStringLiteral("password")).toString();
        QCOMPARE(password.size(), 12);
        QCOMPARE(m_service->requests().value(0).fields.value(QStringLiteral("json")),
                 QStringLiteral(R"({"dev_sn":"SN-9","dev_pw":"%1"})").arg(password));

        // An answer with success 0 counts as a refusal: status 1 and only the serial in the
        // failure line.
        m_service->setScript([](const FakeCloudService::Request&, int) {
            return FakeCloudService::Answer{R"({"success":0})"};
        });
        const Result refused =
            cli({QStringLiteral("--home"), m_home->path(), QStringLiteral("register-device"),
                 QStringLiteral("SN-9"), QStringLiteral("--password"), QStringLiteral("given pw")});
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.out, QStringLiteral("failed: SN-9\n")); // a given password is never printed
    }

    // The ways that keep the password out of the process list, through the program as a shell
    // starts it: options win over the environment, and only the first line of the input counts.
    void registerDeviceReadsThePasswordFromStdinOrTheEnvironment_data()
    {
        // Columns: the extra options, the bytes written to standard input, the environment value
        // (empty means unset), and the dev_pw expected at the service.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("password");
        QTest::newRow("standard input") << QStringList{"--password-stdin"} << QByteArray("pw from a pipe\n")
                                        << QString() << "pw from a pipe";
        QTest::newRow("first line only, without its CR LF")
            << QStringList{"--password-stdin"} << QByteArray("crlf pw\r\nsecond line\n") << QString()
            << "crlf pw";
        // A final line without a line end is still taken whole, with its non-ASCII character kept.
        QTest::newRow("last line without line end")
            << QStringList{"--password-stdin"} << QByteArray("pw ohne Ende ä") << QString()
            << "pw ohne Ende ä";
        QTest::newRow("environment") << QStringList{} << QByteArray() << "env pw"
                                     << "env pw";
        QTest::newRow("standard input over environment")
            << QStringList{"--password-stdin"} << QByteArray("piped\n") << "env pw"
            << "piped";
        QTest::newRow("option over environment")
            << QStringList{"--password", "given"} << QByteArray() << "env pw"
            << "given";
    }
    // A separate process is needed here so that standard input and the environment are real. Each
    // row must finish with no error text, "added: SN-7" and exactly one request.
    void registerDeviceReadsThePasswordFromStdinOrTheEnvironment()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, input);
        QFETCH(QString, environment);
        QFETCH(QString, password);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Any inherited value is removed so that rows without an environment value really run
        // without it.
        env.remove("KORVA_CLOUD_PASSWORD");
        if (!environment.isEmpty())
            env.insert("KORVA_CLOUD_PASSWORD", environment);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(SCALE_CLI),
                      QStringList{"--home", m_home->path(), "register-device", "SN-7"} + options);
        QVERIFY(program.waitForStarted());
        // Closing the write channel gives the program end of input; rows with empty input close it
        // too.
        program.write(input);
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished(30000));
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), QString("added: SN-7\n"));
        QCOMPARE(m_service->count(), 1);
        QCOMPARE(m_service->requests().value(0).fields.value(QStringLiteral("json")),
                 QStringLiteral(R"({"dev_sn":"SN-7","dev_pw":"%1"})").arg(password));
    }

    // With no input at all the program exits with 1, writes the message to standard error, prints
    // nothing even with --json and sends no request.
    void registerDeviceWithEmptyStdinSendsNothing()
    {
        QProcess program;
        program.start(QStringLiteral(SCALE_CLI),
                      {"--home", m_home->path(), "register-device", "SN-7", "--password-stdin", "--json"});
        QVERIFY(program.waitForStarted());
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 QString("register-device: standard input held no password\n"));
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        QCOMPARE(m_service->count(), 0);
    }

    void badUsage_data()
    {
        // Each row lacks a required piece or combines password sources that exclude each other.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("upload without target") << QStringList{"upload"};
        QTest::newRow("upload with both targets") << QStringList{"upload", "--cloud", "--server"};
        QTest::newRow("register without password") << QStringList{"register-device", "SN"};
        QTest::newRow("register with both")
            << QStringList{"register-device", "SN", "--password", "x", "--generate", "4"};
        QTest::newRow("register without serial") << QStringList{"register-device", "--generate", "4"};
        QTest::newRow("length not a number") << QStringList{"register-device", "SN", "--generate", "x"};
        QTest::newRow("register with stdin and a password")
            << QStringList{"register-device", "SN", "--password-stdin", "--password", "x"};
        QTest::newRow("register with stdin and generate")
            << QStringList{"register-device", "SN", "--password-stdin", "--generate", "4"};
    }
    void badUsage()
    {
        QFETCH(QStringList, arguments);
        qunsetenv("KORVA_CLOUD_PASSWORD"); // it would stand in for a missing password
        // Bad usage gives status 2 and usage text on standard error before any request reaches the
        // service.
        const Result r = cli(QStringList{QStringLiteral("--home"), m_home->path()} + arguments);
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains(QStringLiteral("usage:")));
        QCOMPARE(m_service->count(), 0);
    }

    void serverUpload()
    {
        MariaDbFixture db;
        QFile ini(m_home->filePath(QStringLiteral("database.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // A clear-text password of an older installation is still read.
        ini.write(
            QStringLiteral("[server]\nserver=127.0.0.1\ndatabase=farm\nuser=korva\npasswort=%1\nport=%2\n")
                .arg(db.password())
                .arg(db.port())
                .toUtf8());
        ini.close();
        const Result r = cli(
            {QStringLiteral("--home"), m_home->path(), QStringLiteral("upload"), QStringLiteral("--server")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        // Both local series reach the server, 120 + 5 weights, using the password from the
        // clear-text key.
        QCOMPARE(r.out, QStringLiteral("target: server\nseries: 2\nweights: 125\n"));
        QCOMPARE(db.admin(QStringLiteral("SELECT COUNT(*) FROM farm.measurements")).trimmed(),
                 QStringLiteral("125"));
    }
};

QTEST_GUILESS_MAIN(TestUploadCli)
#include "test_upload_cli.moc"
