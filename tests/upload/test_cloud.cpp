/*
 * Qt Test suite that drives the cloud upload over real HTTPS against FakeCloudService, using
 * certificates that TestCertificates makes once for the whole run. Before each test it builds a
 * fresh service and program home whose [Cloud] settings point at the service. Tests fill the store
 * through SeriesFixture, script the service's answers and run either upload() or the menu's
 * UploadAction. They then compare the recorded requests, the series' send flags, the dialog texts
 * and the progress-panel calls.
 */
#include "DialogResponder.h"
#include "FakeCloudService.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "TestCertificates.h"
#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "upload/CloudClient.h"
#include "upload/CloudSettings.h"
#include "upload/CloudUpload.h"
#include "upload/DatabaseIni.h"
#include "upload/DeviceRegistration.h"
#include "upload/SecretStore.h"
#include "upload/ServerConnection.h"
#include "upload/ServerUpload.h"
#include "upload/SshTunnel.h"
#include "upload/UploadAction.h"
#include "upload/UploadProgress.h"

#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

// Values run from start upward: weights(3) gives 1000, 1001 and 1002.
QList<Weighing> weights(int n, int start = 1000)
{
    QList<Weighing> list;
    for (int i = 0; i < n; ++i)
        list.append(Weighing{start + i});
    return list;
}

// The `send` flags of all series in _id order, read through a connection of the calling thread.
QList<int> sendFlags(const QString& databaseFile)
{
    // A fresh connection name per call lets this run on the service's handler thread, since a
    // QSqlDatabase connection belongs to the thread that made it.
    const QString name = QUuid::createUuid().toString();
    QList<int> flags;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        db.open();
        QSqlQuery q = runSql(db, {QStringLiteral("SELECT send FROM testseries ORDER BY _id")});
        while (q.next())
            flags << q.value(0).toInt();
    }
    // The inner scope destroys the query and handle first; removeDatabase with a handle still
    // alive would leave the connection in use.
    QSqlDatabase::removeDatabase(name);
    return flags;
}

// One upload against the fake service, as the main window runs it.
struct Upload
{
    // Set from sendDataTestseries' return value; nodata is filled through its out parameter.
    bool result = false;
    bool nodata = false;
    QString error; // what stopped it
    UploadSummary summary;
};

// Remembers what the progress panel was asked to do.
class PanelRecorder : public UploadProgress
{
public:
    QStringList calls;
    void setMaximum(int maximum) override { calls << QStringLiteral("max %1").arg(maximum); }
    void setFull() override { calls << QStringLiteral("full"); }
    // Records "show" only once, however often the panel is shown.
    void showPanel() override
    {
        if (!calls.contains(QStringLiteral("show")))
            calls << QStringLiteral("show");
    }
    void hidePanel() override { calls << QStringLiteral("hide"); }
    void advance() override { calls << QStringLiteral("advance"); }
    void working() override {}
};

} // namespace

class TestCloud : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestCertificates> m_certs;
    std::unique_ptr<FakeCloudService> m_service;
    std::unique_ptr<TempProgramHome> m_home;
    // Contains characters that form encoding must escape, so the tests can check that the request
    // body escapes them and the service decodes them back.
    const QString m_password = QStringLiteral("p&w= rd+ä%");

    // An empty caFile, as the "none" row passes, leaves only the system roots.
    void useService(const QString& caFile)
    {
        Settings s = m_home->settings();
        s.file().writeString(QStringLiteral("Cloud"), QStringLiteral("url"), m_service->baseUrl());
        s.file().writeString(QStringLiteral("Cloud"), QStringLiteral("pw"), m_password);
        s.file().writeString(QStringLiteral("Cloud"), QStringLiteral("cafile"), caFile);
    }

    Upload upload()
    {
        Upload u;
        Tdm dm(m_home->home());
        SilentProgress progress;
        // The outer try catches errors raised while building the client, for example from a bad
        // cafile, and then leaves the summary at its default. The inner one catches errors from
        // the upload so the summary is still read after a failure.
        try {
            CloudClient client(CloudSettings(dm.settings()).caFile());
            CloudUpload cloud(dm, client, progress);
            try {
                u.result = cloud.sendDataTestseries(u.nodata);
            } catch (const KorvaError& e) {
                u.error = e.message();
            }
            u.summary = cloud.summary();
        } catch (const KorvaError& e) {
            u.error = e.message();
        }
        return u;
    }

private Q_SLOTS:
    // The certificates are made once and shared by every test.
    void initTestCase() { m_certs = std::make_unique<TestCertificates>(); }

    // A new service per test resets its count, recordings, script and id counter.
    void init()
    {
        m_service = std::make_unique<FakeCloudService>(m_certs->serverCertificate(), m_certs->serverKey());
        m_home = std::make_unique<TempProgramHome>();
        useService(m_certs->caFile());
    }
    void cleanup()
    {
        m_home.reset();
        m_service.reset();
    }

    // Three series: 250 weights, 100 weights and none.
    void requestsCarryTheExactFormAndBatches()
    {
        {
            SeriesFixture f(m_home->home().databaseFile());
            f.add({.sn = QStringLiteral("SN 7/ä"), .house = 3, .number = 12, .weighings = weights(250)});
            f.add({.number = 13, .weighings = weights(100, 2000)});
            f.add({.number = 14});
            // A weight stored with a fraction goes out cut to its integer part.
            runSql(f.db(), {QStringLiteral("UPDATE measurements SET value = 1234.9 WHERE _id = 2")});
        }
        // What the service could see of the store while it answered each batch.
        QList<QList<int>> flagsDuringBatches;
        const QString databaseFile = m_home->home().databaseFile();
        // Mirrors the service's default id counter, which does not move while a script is set: the
        // first header gets 1001.
        int lastId = 1000;
        // Runs on the server thread with the service's lock held, so each flag reading shows the
        // store at the moment that batch arrived.
        m_service->setScript([&](const FakeCloudService::Request& r, int) {
            if (r.fields.value(QStringLiteral("procedure")) == QLatin1String("insert_measurements_array"))
                flagsDuringBatches << sendFlags(databaseFile);
            if (r.fields.value(QStringLiteral("procedure")) == QLatin1String("insert_testseries"))
                ++lastId;
            return FakeCloudService::defaultAnswer(r, lastId);
        });

        const Upload u = upload();
        QCOMPARE(u.error, QString());
        QVERIFY(u.result);
        QVERIFY(!u.nodata);
        QCOMPARE(u.summary.series, 3);
        QCOMPARE(u.summary.weights, 350);

        const QList<FakeCloudService::Request> all = m_service->requests();
        // Three headers, plus batches of at most 100 weights: 100, 100 and 50 for the first series
        // and one for the second.
        QCOMPARE(all.size(), 3 + 3 + 1);
        const FakeCloudService::Request& first = all[0];
        QCOMPARE(first.path, QStringLiteral("/cloud/korva/public/android"));
        QCOMPARE(
            first.body,
            QByteArray(
                "password=p%26w%3D+rd%2B%C3%A4%25&procedure=insert_testseries&json="
                "%7B%22dev_testseries_id%22%3A12%2C%22house_id%22%3A3%2C%22date%22%3A%222026-03-02%22"
                "%2C%22dev_sn%22%3A%22SN+7%2F%C3%A4%22%2C%22UTC%22%3A1772429400%2C%22timezone%22%3A1%7D"));
        // An independent form decoder reads back exactly what was meant.
        QCOMPARE(first.fields.value(QStringLiteral("password")), m_password);
        QCOMPARE(first.contentType, QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(first.accept, QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        QCOMPARE(first.userAgent, QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        // The first request carries no cookie; the service sets one in its first answer.
        QCOMPARE(first.cookie, QByteArray());
        QCOMPARE(all[1].cookie, QByteArray("session=farm42")); // the service's cookie comes back

        const auto batches = m_service->requests(QStringLiteral("insert_measurements_array"));
        QList<int> sizes;
        for (const auto& b : batches)
            sizes << QByteArray(b.fields.value(QStringLiteral("json")).toUtf8()).count("\"testseries_id\"");
        // Counting the "testseries_id" keys in each batch's JSON gives its number of entries.
        QCOMPARE(sizes, QList<int>({100, 100, 50, 100}));
        // The second entry shows 1234 from the stored 1234.9, so the fraction is cut off, not
        // rounded. Timestamps step one minute per weight from 06:30.
        QVERIFY(batches[0]
                    .fields.value(QStringLiteral("json"))
                    .startsWith(QStringLiteral(
                        R"([{"testseries_id":1001,"value":1000,"mt":1,"timestamp":"2026-03-02 06:30:00"},)"
                        R"({"testseries_id":1001,"value":1234,"mt":1,"timestamp":"2026-03-02 06:31:00"},)")));
        // The 250th weight is 1000 + 249 = 1249, stamped 249 minutes after 06:30, which is 10:39.
        QVERIFY(batches[2]
                    .fields.value(QStringLiteral("json"))
                    .endsWith(QStringLiteral(
                        R"({"testseries_id":1001,"value":1249,"mt":1,"timestamp":"2026-03-02 10:39:00"}])")));
        // The second series' header got LastID 1002.
        QVERIFY(batches[3]
                    .fields.value(QStringLiteral("json"))
                    .contains(QStringLiteral(R"("testseries_id":1002,)")));

        // The first series is marked only after its last batch was answered; the series without
        // weights once its header was accepted.
        QCOMPARE(flagsDuringBatches[0], QList<int>({0, 0, 0}));
        // Still unmarked during the first series' last batch; the fourth batch belongs to the
        // second series, by which time the first one is marked.
        QCOMPARE(flagsDuringBatches[2], QList<int>({0, 0, 0}));
        QCOMPARE(flagsDuringBatches[3], QList<int>({1, 0, 0}));
        QCOMPARE(sendFlags(databaseFile), QList<int>({1, 1, 1}));

        // Nothing is left to send.
        const Upload again = upload();
        // A second run finds nothing unsent and adds no request to the seven.
        QVERIFY(again.result && again.nodata);
        QCOMPARE(m_service->requests().size(), 7);
    }

    // Series A has 150 weights (requests 0 header, 1 and 2 batches), series B 50 (3 header, 4 batch).
    void faultsNeverMarkWhatWasNotAccepted_data()
    {
        // Index of the request that gets the scripted answer; every other request gets the default
        // answer with LastID 1001 + index.
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("answer"); // "DROP" hangs up
        QTest::addColumn<QString>("error");  // what stops the upload
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<int>("requests");

        // Send flags of series A and B after the run.
        const QList<int> onlyB{0, 1};
        const QList<int> none{0, 0};
        // A header answer with a non-empty error shows a message and skips series A; B's header
        // and batch follow, 3 requests in all.
        QTest::newRow("header with error member")
            << 0 << R"({"Result":1,"LastID":5,"error":"dup"})"
            << "" << QStringList{"Error beim Einlesen der Header"} << onlyB << 3;
        QTest::newRow("header not confirmed")
            << 0 << R"({"Result":0,"LastID":0,"error":""})"
            << "" << QStringList{"Fehler beim Einlesen der Header"} << onlyB << 3;
        // A missing key stops the whole upload after the first request, so nothing is marked.
        QTest::newRow("header without error member") << 0 << R"({"Result":1,"LastID":5})"
                                                     << "Unbekannter Key error" << QStringList{} << none << 1;
        QTest::newRow("Result no integer") << 0 << R"({"Result":"ok","LastID":5,"error":""})"
                                           << "Fehlermeldung getInteger Result" << QStringList{} << none << 1;
        QTest::newRow("answer no JSON") << 0 << "<html>busy</html>"
                                        << "Unbekannter Key Result" << QStringList{} << none << 1;
        QTest::newRow("answer an array") << 0 << "[1]"
                                         << "Invalid class typecast" << QStringList{} << none << 1;
        // A refused first batch of A skips its second batch; B then goes through, 4 requests in
        // all.
        QTest::newRow("first batch with error")
            << 1 << R"({"Result":1,"Error":"disk full"})"
            << "" << QStringList{"Fehler beim Einlesen der Messungen"} << onlyB << 4;
        QTest::newRow("last batch refused")
            << 2 << R"({"Result":0,"Error":""})"
            << "" << QStringList{"Fehler beim Einlesen der Messungen"} << onlyB << 5;
        // A missing Error member in a batch answer stops the upload at that third request.
        QTest::newRow("batch without Error member") << 2 << R"({"Result":1})"
                                                    << "Unbekannter Key Error" << QStringList{} << none << 3;
        // The error text after a dropped connection is not fixed, so "*" asks only for some error.
        QTest::newRow("connection dropped") << 2 << "DROP"
                                            << "*" << QStringList{} << none << 3;
    }
    void faultsNeverMarkWhatWasNotAccepted()
    {
        QFETCH(int, failing);
        QFETCH(QString, answer);
        QFETCH(QString, error);
        QFETCH(QStringList, messages);
        QFETCH(QList<int>, flags);
        QFETCH(int, requests);
        {
            SeriesFixture f(m_home->home().databaseFile());
            f.add({.number = 1, .weighings = weights(150)});
            f.add({.number = 2, .weighings = weights(50)});
        }
        // Captures the row's answer by reference; the body is ignored when the connection is
        // dropped.
        m_service->setScript([&](const FakeCloudService::Request& r, int index) {
            if (index != failing)
                return FakeCloudService::defaultAnswer(r, 1001 + index);
            FakeCloudService::Answer a;
            a.dropConnection = answer == QLatin1String("DROP");
            a.body = answer.toUtf8();
            return a;
        });
        DialogResponder responder;
        const Upload u = upload();
        if (error == QLatin1String("*"))
            QVERIFY(!u.error.isEmpty());
        else
            QCOMPARE(u.error, error);
        QVERIFY(!u.result);
        QCOMPARE(responder.texts(), messages);
        // Each message shown in a dialog is also listed among the summary's failures.
        QCOMPARE(u.summary.failures, messages);
        QCOMPARE(sendFlags(m_home->home().databaseFile()), flags);
        // Counts every request the service handled, including the failing one.
        QCOMPARE(m_service->count(), requests);
    }

    // The menu action as the user meets it: the target question once, the upload question, the
    // closing message and the portal.
    void uploadActionAsksAndOpensThePortal_data()
    {
        // The answers are the dialog results; the mode column is the [General] mode value each row
        // expects to be stored.
        QTest::addColumn<int>("target");  // answer to the target question
        QTest::addColumn<int>("confirm"); // answer to "hochladen?"
        QTest::addColumn<int>("series");  // unsent series in the store
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QStringList>("panel");
        QTest::addColumn<bool>("portal");

        const QString target = QStringLiteral(
            "Wollen Sie unseren Clouddienst nutzen oder die Daten auf Ihre Datenbank speichern?");
        const QString confirm = QStringLiteral("Wollen Sie Ihre Daten hochladen?");
        QTest::newRow("cancel writes nothing")
            << int(mrCancel) << 0 << 1 << "0" << QStringList{target} << QStringList{} << false;
        QTest::newRow("cloud, then no upload")
            << int(mrYes) << int(mrNo) << 1 << "1" << QStringList{target, confirm} << QStringList{} << false;
        // Two series give a panel maximum of 2 and one advance each, and the portal opens at the
        // end.
        QTest::newRow("cloud upload")
            << int(mrYes) << int(mrYes) << 2 << "1"
            << QStringList{target, confirm, "Die Daten wurden erfolgreich in die Datenbank gespeichert!"}
            << QStringList{"max 2", "show", "advance", "advance", "hide"} << true;
        // With nothing to send, the panel is set full instead of advanced, and the portal still
        // opens.
        QTest::newRow("nothing to send")
            << int(mrYes) << int(mrYes) << 0 << "1"
            << QStringList{target, confirm, "Ihre Datenbank ist auf dem aktuellsten Stand!"}
            << QStringList{"max 0", "full", "hide"} << true;
        QTest::newRow("database chosen")
            << int(mrNo) << int(mrNo) << 1 << "2" << QStringList{target, confirm} << QStringList{} << false;
    }
    void uploadActionAsksAndOpensThePortal()
    {
        QFETCH(int, target);
        QFETCH(int, confirm);
        QFETCH(int, series);
        QFETCH(QString, mode);
        QFETCH(QStringList, dialogs);
        QFETCH(QStringList, panel);
        QFETCH(bool, portal);
        {
            SeriesFixture f(m_home->home().databaseFile());
            for (int i = 1; i <= series; ++i)
                f.add({.number = i, .weighings = weights(3)});
        }
        DialogResponder responder;
        responder.answerFor(QStringLiteral("upload-target"), target);
        responder.answerFor(QStringLiteral("upload-confirm"), confirm);
        Tdm dm(m_home->home());
        PanelRecorder progress;
        SessionSecretStore secrets;
        DatabaseIni ini(m_home->filePath(QStringLiteral("database.ini")), secrets);
        ServerConnection connection;
        SshTunnel tunnel;
        ServerUpload server(dm, ini, connection, tunnel);
        QList<QUrl> opened;
        UploadAction action(dm, progress, server, [&](const QUrl& url) { opened << url; });
        action.uploadcloudClick();

        QCOMPARE(responder.texts(), dialogs);
        // The first dialog, the target question, offers three buttons.
        QCOMPARE(responder.requests()[0].buttonCaptions(), QStringList({"Ja", "Datenbank", "Abbrechen"}));
        QCOMPARE(m_home->settings().file().readString(QStringLiteral("General"), QStringLiteral("mode")),
                 mode);
        QCOMPARE(progress.calls, panel);
        QCOMPARE(opened, portal ? QList<QUrl>{QUrl(m_service->baseUrl())} : QList<QUrl>{});

        // The target is asked once only.
        if (mode != QLatin1String("0")) {
            responder.clear();
            responder.answerFor(QStringLiteral("upload-confirm"), mrNo);
            action.uploadcloudClick();
            QCOMPARE(responder.texts(), QStringList{QStringLiteral("Wollen Sie Ihre Daten hochladen?")});
        }
    }

    // Mode "1" is stored beforehand, so no target question comes. Every header is refused, so the
    // error message is shown, the panel is never hidden and the portal never opens.
    void failedUploadKeepsThePanel()
    {
        {
            SeriesFixture f(m_home->home().databaseFile());
            f.add({.weighings = weights(3)});
        }
        m_home->settings().file().writeString(QStringLiteral("General"), QStringLiteral("mode"),
                                              QStringLiteral("1"));
        m_service->setScript([](const FakeCloudService::Request&, int) {
            return FakeCloudService::Answer{QByteArrayLiteral(R"({"Result":0,"LastID":0,"error":""})")};
        });
        DialogResponder responder;
        responder.answerFor(QStringLiteral("upload-confirm"), mrYes);
        Tdm dm(m_home->home());
        PanelRecorder progress;
        SessionSecretStore secrets;
        DatabaseIni ini(m_home->filePath(QStringLiteral("database.ini")), secrets);
        ServerConnection connection;
        SshTunnel tunnel;
        ServerUpload server(dm, ini, connection, tunnel);
        bool opened = false;
        UploadAction(dm, progress, server, [&](const QUrl&) { opened = true; }).uploadcloudClick();
        QCOMPARE(responder.texts(),
                 QStringList({"Wollen Sie Ihre Daten hochladen?", "Fehler beim Einlesen der Header"}));
        QVERIFY(!progress.calls.contains(QStringLiteral("hide")));
        QVERIFY(!opened);
    }

    // The debug panel's "btn test": the house goes under "houses_id"; a broken answer is shown and
    // the walk goes on with the next series.
    void debugTestUpload()
    {
        {
            SeriesFixture f(m_home->home().databaseFile());
            f.add({.house = 5, .number = 1, .weighings = weights(2)});
            f.add({.house = 6, .number = 2, .weighings = weights(2)});
        }
        // The first header answer "{}" lacks Result; the message is shown and the second series is
        // still sent and marked, giving flags 0 and 1.
        m_service->setScript([](const FakeCloudService::Request& r, int index) {
            if (index == 0)
                return FakeCloudService::Answer{QByteArrayLiteral("{}")};
            return FakeCloudService::defaultAnswer(r, 1001 + index);
        });
        DialogResponder responder;
        Tdm dm(m_home->home());
        SilentProgress progress;
        CloudClient client(m_certs->caFile());
        CloudUpload(dm, client, progress).sendTestHeaders();
        QCOMPARE(responder.texts(), QStringList{QStringLiteral("Unbekannter Key Result")});
        const auto headers = m_service->requests(QStringLiteral("insert_testseries"));
        QCOMPARE(headers.size(), 2);
        QVERIFY(
            headers[1].fields.value(QStringLiteral("json")).contains(QStringLiteral(R"("houses_id":6,)")));
        QCOMPARE(sendFlags(m_home->home().databaseFile()), QList<int>({0, 1}));
    }

    // true, 1 and "1" count as added; 0, false and any other word count as failed; a missing key
    // raises an error.
    void deviceRegistration_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result"); // "added", "failed" or the error text
        QTest::newRow("true") << R"({"success":true})"
                              << "added";
        QTest::newRow("number 1") << R"({"success":1})"
                                  << "added";
        QTest::newRow("string 1") << R"({"success":"1"})"
                                  << "added";
        QTest::newRow("number 0") << R"({"success":0})"
                                  << "failed";
        QTest::newRow("false") << R"({"success":false})"
                               << "failed";
        QTest::newRow("a word") << R"({"success":"yes"})"
                                << "failed";
        QTest::newRow("missing") << R"({"ok":true})"
                                 << "Unbekannter Key success";
    }
    void deviceRegistration()
    {
        QFETCH(QString, answer);
        QFETCH(QString, result);
        m_service->setScript(
            [&](const FakeCloudService::Request&, int) { return FakeCloudService::Answer{answer.toUtf8()}; });
        // Reads the same [Cloud] url, pw and cafile that init wrote.
        const CloudSettings settings(m_home->settings());
        CloudClient client(settings.caFile());
        QString got;
        try {
            got = DeviceRegistration::registerDevice(client, settings, QStringLiteral("SN-1"),
                                                     QStringLiteral("a&b c"))
                      ? QStringLiteral("added")
                      : QStringLiteral("failed");
        } catch (const KorvaError& e) {
            got = e.message();
        }
        QCOMPARE(got, result);
        // value(0) returns an empty Request when nothing was recorded, so the comparisons below
        // fail instead of reading out of range.
        const auto request = m_service->requests().value(0);
        QCOMPARE(request.fields.value(QStringLiteral("procedure")), QStringLiteral("insert_device"));
        QCOMPARE(request.fields.value(QStringLiteral("password")), m_password);
        // The device password with '&' and a space travels as JSON inside the form-encoded json
        // field.
        QCOMPARE(request.fields.value(QStringLiteral("json")),
                 QStringLiteral(R"({"dev_sn":"SN-1","dev_pw":"a&b c"})"));
    }

    void deviceSerialAndPassword()
    {
        Tdm dm(m_home->home());
        // An empty houseslist gives an empty serial.
        QCOMPARE(DeviceRegistration::lastSN(dm.con()), QString());
        runSql(dm.con(),
               {QStringLiteral("INSERT INTO houseslist (number, dev_sn) VALUES (1, 'OLD-1'), (2, 'NEW-2')")});
        QCOMPARE(DeviceRegistration::lastSN(dm.con()), QStringLiteral("NEW-2"));
        // A house listed before its first weighing has no scale: the newest scale is still offered.
        runSql(dm.con(),
               {QStringLiteral(
                   "INSERT INTO houseslist (number, dev_sn, description) VALUES (3, '', 'Neubau')")});
        // The house row with an empty dev_sn does not replace the newest serial.
        QCOMPARE(DeviceRegistration::lastSN(dm.con()), QStringLiteral("NEW-2"));

        QCOMPARE(DeviceRegistration::Alphabet.size(), 60);
        // A length of zero or less gives an empty password.
        QCOMPARE(DeviceRegistration::generatePassword(0), QString());
        QCOMPARE(DeviceRegistration::generatePassword(-3), QString());
        const QString long1 = DeviceRegistration::generatePassword(5000);
        QCOMPARE(long1.size(), 5000);
        for (const QChar c : long1)
            QVERIFY(DeviceRegistration::Alphabet.contains(c));
        QVERIFY(!long1.contains(u'o') && !long1.contains(u'O'));
        // Every character of the alphabet turns up; two draws differ.
        QCOMPARE(QSet<QChar>(long1.begin(), long1.end()).size(), 60);
        // Two 20-character draws are expected to differ.
        QVERIFY(DeviceRegistration::generatePassword(20) != DeviceRegistration::generatePassword(20));
    }

    void certificateAndAddressAreChecked_data()
    {
        QTest::addColumn<QString>("caFile"); // "stranger", "none", "garbage" or "trusted"
        QTest::addColumn<QString>("url");    // empty: the fake service
        QTest::addColumn<QString>("error");
        QTest::newRow("authority not trusted") << "stranger"
                                               << ""
                                               << "*";
        // An empty cafile leaves only the system roots, which do not include the test authority.
        QTest::newRow("system roots only") << "none"
                                           << ""
                                           << "*";
        QTest::newRow("cafile holds no certificate") << "garbage"
                                                     << ""
                                                     << "Die Zertifikatsdatei enthält kein Zertifikat: ";
        // The row expects an error for an address that is not among the certificate's names, and
        // no request reaching the service.
        QTest::newRow("host name does not match") << "trusted"
                                                  << "https://127.0.0.2:%1/cloud/korva/public"
                                                  << "*";
        QTest::newRow("plain http refused") << "trusted"
                                            << "http://localhost:%1/cloud/korva/public"
                                            << "Die Adresse des Clouddienstes muss mit https:// beginnen: ";
    }
    void certificateAndAddressAreChecked()
    {
        QFETCH(QString, caFile);
        QFETCH(QString, url);
        QFETCH(QString, error);
        {
            SeriesFixture f(m_home->home().databaseFile());
            f.add({.weighings = weights(3)});
        }
        // Written for every row, though only the "garbage" row points cafile at it.
        const QString garbage = m_home->filePath(QStringLiteral("garbage.pem"));
        QFile g(garbage);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write("not a certificate\n");
        g.close();
        useService(caFile == QLatin1String("stranger")  ? m_certs->strangerCaFile()
                   : caFile == QLatin1String("garbage") ? garbage
                   : caFile == QLatin1String("trusted") ? m_certs->caFile()
                                                        : QString());
        if (!url.isEmpty()) {
            const QString port = m_service->baseUrl().section(':', 2).section('/', 0, 0);
            m_home->settings().file().writeString(QStringLiteral("Cloud"), QStringLiteral("url"),
                                                  url.arg(port));
        }
        const Upload u = upload();
        QVERIFY(!u.result);
        if (error == QLatin1String("*"))
            QVERIFY(!u.error.isEmpty());
        else
            QVERIFY2(u.error.startsWith(error), qPrintable(u.error));
        // The error text must not reveal the configured password.
        QVERIFY(!u.error.contains(m_password));
        // Every rejection must come before the service handles any request.
        QCOMPARE(m_service->count(), 0);
        QCOMPARE(sendFlags(m_home->home().databaseFile()), QList<int>({0}));
    }
};

// The main function runs the tests without a GUI application; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCloud)
#include "test_cloud.moc"
