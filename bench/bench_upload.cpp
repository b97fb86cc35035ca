// Uploading many series: to the cloud service over HTTPS and to a MariaDB server.
//
//   bench_upload [SERIES [WEIGHINGS [cloud|server]]]   (default 200 series of 1000 weighings, both)
//
// Builds a fresh program home, then sends everything to the local fake service (HTTPS on one
// kept-alive connection, certificate made at start) and, after resetting the sent marks, to a
// private MariaDB server. Prints the time and weights per second of both beside their goals.
#include "BenchGoal.h"
#include "FakeCloudService.h"
#include "MariaDbFixture.h"
#include "TestCertificates.h"
#include "core/ProgramHome.h"
#include "data/HomeSeeder.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "upload/CloudClient.h"
#include "upload/CloudSettings.h"
#include "upload/CloudUpload.h"
#include "upload/DatabaseIni.h"
#include "upload/SecretStore.h"
#include "upload/ServerConnection.h"
#include "upload/ServerUpload.h"
#include "upload/SshTunnel.h"
#include "upload/UploadProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

void generate(Tdm& dm, int seriesCount, int weighings)
{
    inTransaction(dm.con(), [&] {
        const QDateTime start(QDate(2026, 1, 1), QTime(6, 0));
        for (int s = 0; s < seriesCount; ++s) {
            runSql(dm.con(),
                   {QStringLiteral(
                       "INSERT INTO testseries (testseries_id, houses_id, date, dev_sn, utc, timezone) "
                       "VALUES (:n, :h, :d, :sn, :u, 1)")},
                   {{QStringLiteral(":n"), s + 1},
                    {QStringLiteral(":h"), s % 10 + 1},
                    {QStringLiteral(":d"), sqlDateTime(start.addDays(s))},
                    {QStringLiteral(":sn"), QStringLiteral("BENCH-1")},
                    {QStringLiteral(":u"), start.addDays(s).toSecsSinceEpoch()}});
            QSqlQuery id = runSql(dm.con(), {QStringLiteral("select last_insert_rowid()")});
            id.next();
            QSqlQuery insert(dm.con());
            insert.prepare(
                QStringLiteral("INSERT INTO measurements (testseries_id, value, timestamp, number, mt) "
                               "VALUES (?, ?, ?, ?, 1)"));
            for (int w = 0; w < weighings; ++w) {
                insert.addBindValue(id.value(0));
                insert.addBindValue(1500 + (w * 37) % 900);
                insert.addBindValue(sqlDateTime(start.addDays(s).addSecs(w * 5)));
                insert.addBindValue(w + 1);
                insert.exec();
            }
        }
    });
}

void report(const char* target, qint64 weights, qint64 ms, double goal)
{
    std::printf("%-8s %8lld weights in %7.2f s\n", target, static_cast<long long>(weights), ms / 1000.0);
    const QByteArray what = QStringLiteral("%1 upload").arg(QLatin1String(target)).toUtf8();
    printGoal(what.constData(), ms > 0 ? weights * 1000.0 / ms : 0.0, "weights/s", goal, false);
}

// Processor seconds (user + system) a process has used so far, from /proc/PID/stat.
double processSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray text = stat.readAll();
    // Fields after the command name in parentheses; utime and stime are the 12th and 13th of them.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0.0;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The load average of the last minute; wall-clock figures mean little when it is far above 1.
double loadAverage()
{
    double load = 0.0;
    return getloadavg(&load, 1) == 1 ? load : -1.0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int seriesCount = argc > 1 ? std::atoi(argv[1]) : 200;
    const int weighings = argc > 2 ? std::atoi(argv[2]) : 1000;
    const QByteArray only = argc > 3 ? QByteArray(argv[3]) : QByteArray();

    QTemporaryDir dir;
    const ProgramHome home(dir.path());
    seedProgramHome(home);
    Tdm dm(home);
    generate(dm, seriesCount, weighings);

    TestCertificates certs;
    FakeCloudService service(certs.serverCertificate(), certs.serverKey());
    service.setRecording(false);
    Settings settings = dm.settings();
    settings.file().writeString(QStringLiteral("Cloud"), QStringLiteral("url"), service.baseUrl());
    settings.file().writeString(QStringLiteral("Cloud"), QStringLiteral("cafile"), certs.caFile());

    SilentProgress progress;
    QElapsedTimer clock;
    clock.start();
    if (only != "server") {
        CloudClient client(certs.caFile());
        CloudUpload upload(dm, client, progress);
        bool nodata = false;
        if (!upload.sendDataTestseries(nodata)) {
            std::fprintf(stderr, "cloud upload failed\n");
            return 1;
        }
        report("cloud", upload.summary().weights, clock.elapsed(), 50000);
        std::printf("         %d requests\n", service.count());
    }

    if (only == "cloud")
        return 0;
    runSql(dm.con(), {QStringLiteral("UPDATE testseries SET send = 0")});
    MariaDbFixture db;
    SessionSecretStore secrets;
    DatabaseIni ini(home.filePath(QStringLiteral("database.ini")), secrets);
    ini.save(
        {QStringLiteral("127.0.0.1"), db.database(), db.user(), db.password(), QString::number(db.port())});
    ServerConnection connection;
    SshTunnel tunnel;
    ServerUpload server(dm, ini, connection, tunnel);
    const double clientBefore = processSeconds(QCoreApplication::applicationPid());
    const double serverBefore = processSeconds(db.processId());
    clock.restart();
    bool nodata = false;
    server.run(progress, nodata);
    const qint64 elapsed = clock.elapsed();
    const double client = processSeconds(QCoreApplication::applicationPid()) - clientBefore;
    const double serverCpu = processSeconds(db.processId()) - serverBefore;
    report("mariadb", server.summary().weights, elapsed, 150000);
    // Processor time is what the load of a shared machine disturbs least.
    std::printf("         processor: this program %.2f s, the server %.2f s; load %.2f\n", client, serverCpu,
                loadAverage());
    return 0;
}
