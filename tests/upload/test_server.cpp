/*
 * Runs integration tests of the server upload against a live MariaDB fixture and a temporary
 * program home. Each test starts with the server tables dropped, a fresh home and a database.ini
 * saved with the fixture's connection values through an in-memory keyring. Local series are built
 * with SeriesFixture, opened through Tdm and sent by ServerUpload through the run helper, which
 * turns a KorvaError into text and collects the summary even after a failure. Results are checked
 * on both sides: server counts through admin queries and the local send flags. Further tests cover
 * a refused login, where the password is kept, and the ssh tunnel command line.
 */
#include "MariaDbFixture.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "upload/DatabaseIni.h"
#include "upload/SecretStore.h"
#include "upload/ServerConnection.h"
#include "upload/ServerUpload.h"
#include "upload/SshTunnel.h"
#include "upload/UploadProgress.h"

#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Builds n weighings with values counting up from 1000 and a second field that alternates 1, 2, 1,
// ...; for example, weights(3) gives (1000,1), (1001,2), (1002,1). The second field ends up in the
// server's mt column, so the weight numbered 2 carries 1001 and 2.
QList<Weighing> weights(int n)
{
    QList<Weighing> list;
    for (int i = 0; i < n; ++i)
        list.append(Weighing{1000 + i, 1 + i % 2});
    return list;
}

// A keyring that is there or not.
class FakeKeyring : public SecretStore
{
public:
    // When false, read finds nothing and write stores nothing and returns false, as a keyring
    // service that cannot be reached would.
    bool reachable = true;
    QHash<QString, QString> secrets;

    std::optional<QString> read(const QString& key) override
    {
        if (!reachable || !secrets.contains(key))
            return std::nullopt;
        return secrets.value(key);
    }
    // A failed write is reported only through the return value, never by throwing.
    bool write(const QString& key, const QString& secret) override
    {
        if (reachable)
            secrets.insert(key, secret);
        return reachable;
    }
};

// Calls `hook` with the number of the call each time the transfer has written a block of weights.
class HookedProgress : public SilentProgress
{
public:
    // calls only advances while a hook is set, so the numbers the hook sees start at 1 and count
    // every block written since then.
    std::function<void(int)> hook;
    int calls = 0;
    void working() override
    {
        if (hook)
            hook(++calls);
    }
};

} // namespace

class TestServer : public QObject
{
    Q_OBJECT

    std::unique_ptr<MariaDbFixture> m_db;
    // Recreated in each init, so every test gets its own local database file and database.ini.
    std::unique_ptr<TempProgramHome> m_home;
    // Reset in init and shared by every DatabaseIni the helpers create, so a password saved in
    // init is what run later reads.
    FakeKeyring m_keyring;

    QString iniPath() const { return m_home->filePath(QStringLiteral("database.ini")); }

    ServerParams params() const
    {
        return {QStringLiteral("127.0.0.1"), m_db->database(), m_db->user(), m_db->password(),
                QString::number(m_db->port())};
    }

    // Returns the tab-separated counts of server series, of measurement rows, and of distinct
    // (series, number) pairs. When the last two match, no weight is stored twice; for example,
    // "3\t1280\t1280".
    QString serverCounts() const
    {
        return m_db
            ->admin(QStringLiteral("SELECT (SELECT COUNT(*) FROM farm.testseries), "
                                   "(SELECT COUNT(*) FROM farm.measurements), "
                                   "(SELECT COUNT(DISTINCT testseries_id, number) FROM farm.measurements)"))
            .trimmed();
    }

    // Reads the local send column of every series in _id order; 1 marks a series that has been
    // sent.
    QList<int> sendFlags(Tdm& dm) const
    {
        QList<int> flags;
        QSqlQuery q = runSql(dm.con(), {QStringLiteral("SELECT send FROM testseries ORDER BY _id")});
        while (q.next())
            flags << q.value(0).toInt();
        return flags;
    }

    // Holds the outcome of one upload. error stays empty unless a KorvaError was thrown.
    struct Run
    {
        bool ok = false;
        bool nodata = false;
        QString error;
        UploadSummary summary;
    };

    // Builds a new DatabaseIni, SshTunnel and ServerUpload on each call, but over the caller's
    // connection, so a test can open, inspect or reuse that connection between runs. The summary
    // is read after a throw too, so the work done before a failure stays visible.
    Run run(Tdm& dm, ServerConnection& connection, UploadProgress& progress)
    {
        DatabaseIni ini(iniPath(), m_keyring);
        SshTunnel tunnel;
        ServerUpload upload(dm, ini, connection, tunnel);
        Run r;
        try {
            r.ok = upload.run(progress, r.nodata);
        } catch (const KorvaError& e) {
            r.error = e.message();
        }
        r.summary = upload.summary();
        return r;
    }

private Q_SLOTS:
    // One database fixture serves all tests. Per-test state is reset in init.
    void initTestCase() { m_db = std::make_unique<MariaDbFixture>(); }

    void init()
    {
        // Dropping the tables makes the counts in each test start from empty server tables.
        m_db->admin(QStringLiteral("DROP TABLE IF EXISTS farm.testseries, farm.measurements"));
        m_home = std::make_unique<TempProgramHome>();
        // Clears any secret the previous test left in the keyring before init saves the password
        // again.
        m_keyring = FakeKeyring();
        DatabaseIni(iniPath(), m_keyring).save(params());
    }

    void transferTwiceAddsNothing()
    {
        {
            SeriesFixture f(m_home->home().databaseFile());
            // Series 18 below has no weighings, yet it is still sent and counted as a series:
            // three series and 1250 + 0 + 30 = 1280 weights.
            f.add({.sn = QStringLiteral("1234-5678"), .house = 4, .number = 17, .weighings = weights(1250)});
            f.add({.sn = QStringLiteral("1234-5678"), .number = 18});
            f.add({.sn = QStringLiteral("9999-0001"), .number = 17, .weighings = weights(30)});
        }
        Tdm dm(m_home->home());
        // A weight without time or bird count goes as NULLs.
        runSql(dm.con(),
               {QStringLiteral("UPDATE measurements SET mt = NULL, timestamp = NULL WHERE number = 3")});
        ServerConnection connection;
        SilentProgress progress;
        const Run first = run(dm, connection, progress);
        QCOMPARE(first.error, QString());
        QVERIFY(first.ok && !first.nodata);
        QCOMPARE(first.summary.series, 3);
        QCOMPARE(first.summary.weights, 1280);
        QCOMPARE(serverCounts(), QStringLiteral("3\t1280\t1280"));
        QCOMPARE(sendFlags(dm), QList<int>({1, 1, 1}));
        QCOMPARE(m_db->admin(QStringLiteral(
                                 "SELECT index_id, dev_sn, houses_id, date, timezone FROM farm.testseries "
                                 "ORDER BY testseries_id LIMIT 1"))
                     .trimmed(),
                 QStringLiteral("17\t1234-5678\t4\t2026-03-02 06:30:00\t1"));
        QCOMPARE(m_db->admin(QStringLiteral("SELECT value, mt, timestamp FROM farm.measurements "
                                            "WHERE number = 2 ORDER BY testseries_id LIMIT 1"))
                     .trimmed(),
                 QStringLiteral("1001\t2\t2026-03-02 06:31:00"));
        QCOMPARE(m_db->admin(QStringLiteral(
                                 "SELECT count(*) FROM farm.measurements "
                                 "WHERE number = 3 AND value = 1002 AND mt IS NULL AND timestamp IS NULL"))
                     .trimmed(),
                 QStringLiteral("2"));

        // Nothing left to send.
        const Run second = run(dm, connection, progress);
        QVERIFY(second.ok && second.nodata);
        QCOMPARE(serverCounts(), QStringLiteral("3\t1280\t1280"));

        // The marks got lost (a crash after the server's commit): sending again doubles nothing.
        runSql(dm.con(), {QStringLiteral("UPDATE testseries SET send = 0")});
        const Run third = run(dm, connection, progress);
        QVERIFY(third.ok && !third.nodata);
        QCOMPARE(third.summary.weights, 0);
        QCOMPARE(serverCounts(), QStringLiteral("3\t1280\t1280"));
        QCOMPARE(sendFlags(dm), QList<int>({1, 1, 1}));
    }

    void interruptedTransferCompletesLater()
    {
        {
            SeriesFixture f(m_home->home().databaseFile());
            for (int n = 1; n <= 3; ++n)
                f.add({.number = n, .weighings = weights(1200)});
        }
        Tdm dm(m_home->home());
        ServerConnection connection;
        DatabaseIni ini(iniPath(), m_keyring);
        SshTunnel tunnel;
        // Opening the connection before the run lets the test read its server-side id. The run
        // reuses this open connection, so the KILL below ends the very session doing the transfer.
        ServerUpload(dm, ini, connection, tunnel).connect(ini.load());
        QSqlQuery id(connection.db());
        QVERIFY(id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next());
        const QString connectionId = id.value(0).toString();

        // The connection breaks in the middle of the second series (after its first block of rows).
        HookedProgress progress;
        // The kill goes through the admin connection while the transfer waits inside working(), so
        // the next write fails.
        progress.hook = [&](int call) {
            if (call == 3)
                m_db->admin(QStringLiteral("KILL ") + connectionId);
        };
        const Run broken = run(dm, connection, progress);
        QVERIFY(!broken.error.isEmpty());
        // Only the first series counts. The rows already written for the broken second series do
        // not stay on the server: it holds just 1200 weights.
        QCOMPARE(broken.summary.series, 1);
        QCOMPARE(serverCounts(), QStringLiteral("1\t1200\t1200"));
        QCOMPARE(sendFlags(dm), QList<int>({1, 0, 0}));
        // After the failure the connection is closed, so the next run has to open it again.
        QVERIFY(!connection.isOpen());

        SilentProgress quiet;
        // The same connection object is used again, and only the two series still marked 0 are
        // sent.
        const Run rest = run(dm, connection, quiet);
        QCOMPARE(rest.error, QString());
        QCOMPARE(rest.summary.series, 2);
        QCOMPARE(serverCounts(), QStringLiteral("3\t3600\t3600"));
        QCOMPARE(sendFlags(dm), QList<int>({1, 1, 1}));
    }

    // The driver's own refusal text reaches the KorvaError message, and a failed open leaves the
    // connection closed but usable for another open.
    void wrongPasswordIsReported()
    {
        ServerParams p = params();
        p.password = QStringLiteral("wrong");
        ServerConnection connection;
        QString error;
        try {
            connection.open(p);
        } catch (const KorvaError& e) {
            error = e.message();
        }
        QVERIFY2(error.contains(QStringLiteral("Access denied")), qPrintable(error));
        QVERIFY(!connection.isOpen());
        // A second attempt with the corrected fields connects.
        connection.open(params());
        QVERIFY(connection.isOpen());
    }

    void passwordNeverStaysInTheFile()
    {
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The older file form keeps the password in clear under the key "passwort".
        file.write("[server]\nserver=db.farm\ndatabase=farm\nuser=korva\npasswort=old clear\nport=3306\n");
        file.close();

        FakeKeyring keyring;
        DatabaseIni ini(iniPath(), keyring);
        QCOMPARE(ini.load().password, QStringLiteral("old clear")); // still read
        ServerParams p = ini.load();
        // Saving moves the password into the keyring, and save returns true because the keyring
        // took it. The clear key is then gone from the file.
        QVERIFY(ini.save(p));
        IniFile raw(iniPath());
        QCOMPARE(raw.readString(QStringLiteral("server"), QStringLiteral("passwort")), QString());
        QCOMPARE(ini.load().password, QStringLiteral("old clear")); // now from the keyring
        QCOMPARE(ini.load().port, QStringLiteral("3306"));

        // No keyring: the user is told once, the password lives for the session only.
        keyring.reachable = false;
        int told = 0;
        // FallbackSecretStore calls the callback when the keyring refuses a write. The two saves
        // below show it calls it only once, while each save still returns false and the password
        // stays readable for this session.
        FallbackSecretStore fallback(keyring, [&] { ++told; });
        DatabaseIni session(iniPath(), fallback);
        p.password = QStringLiteral("new one");
        QVERIFY(!session.save(p));
        QVERIFY(!session.save(p));
        QCOMPARE(told, 1);
        QCOMPARE(session.load().password, QStringLiteral("new one"));
        QFile written(iniPath());
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Even when the keyring fails, the new password is never written into the file.
        QVERIFY(!written.readAll().contains("new one"));

        // A file that cannot be written is said, not passed over.
        keyring.reachable = true;
        const QString gone = m_home->filePath(QStringLiteral("gone/database.ini"));
        try {
            // A save into a missing folder throws a KorvaError with the path and the system's
            // error text instead of returning false.
            DatabaseIni(gone, keyring).save(p);
            QFAIL("saved into a folder that is not there");
        } catch (const KorvaError& e) {
            QCOMPARE(e.message(), "cannot write " + gone + ": No such file or directory");
        }

        // A missing file gives empty fields and the port 16000.
        const ServerParams empty = DatabaseIni(m_home->filePath(QStringLiteral("none.ini")), keyring).load();
        QCOMPARE(empty.server + empty.user + empty.password, QString());
        QCOMPARE(empty.port, QStringLiteral("16000"));
    }

    void tunnelArguments()
    {
        // arguments builds the ssh client's command line. The local port 16000 is forwarded to
        // port 3306 on the remote host, and "--" ends the options before account@host.
        TunnelSettings t;
        t.use = true;
        t.account = QStringLiteral("farm");
        t.host = QStringLiteral("db.example.net");
        t.keyFile = QStringLiteral("/home/farm/.ssh/id_ed25519");
        QCOMPARE(
            SshTunnel::arguments(t, 16000).join(u' '),
            QStringLiteral(
                "-N -T -o BatchMode=yes -o StrictHostKeyChecking=yes -o ExitOnForwardFailure=yes "
                "-L 127.0.0.1:16000:127.0.0.1:3306 -i /home/farm/.ssh/id_ed25519 -- farm@db.example.net"));
        // A host starting with '-' would be read by the client as an option, so arguments throws
        // rather than building the line.
        t.host = QStringLiteral("-oProxyCommand=touch /tmp/owned");
        QVERIFY_THROWS_EXCEPTION(KorvaError, SshTunnel::arguments(t, 16000));

        // A client that ends at once is reported with its own words.
        t.host = QStringLiteral("db.example.net");
        // The program "false" exits at once, so start must throw and leave no tunnel running.
        t.program = QStringLiteral("false");
        SshTunnel tunnel;
        QVERIFY_THROWS_EXCEPTION(KorvaError, tunnel.start(t, 16000, 3000));
        QVERIFY(!tunnel.running());
    }
};

QTEST_GUILESS_MAIN(TestServer)
#include "test_server.moc"
