// Every file scale-cli writes, on a disk that fails: the command ends with status 1 and names the
// file and the system's reason, prints no success line, and an old file of that name is left byte
// for byte; a write that succeeds leaves no temporary file beside its target.
#include "CliRun.h"
#include "FileSizeLimit.h"
#include "GrowthFixture.h"
#include "export/DeviceList.h"
#include "flocks/FlockDays.h"
#include "flocks/FlockRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray OldBytes = "the old file of this name, which must survive\n";

// The placeholder for the file (or, for the device list, the folder) a row writes.
const QString Target = QStringLiteral("TARGET");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestCliOutput : public QObject
{
    Q_OBJECT

private:
    FlockFixture m_f;
    QString m_series;
    QString m_flock;
    QString m_earlierFlock;

    CliRun cli(QStringList arguments, const QString& target) const
    {
        arguments.replaceInStrings(Target, target);
        return runCliInProcess(QStringList{"--home", m_f.home.path()} + arguments);
    }

    static void addOutputs(const QString& series, const QString& flock, const QString& earlierFlock)
    {
        // The file name as the command keeps it (a report file gets ".vrb", an export ".csv").
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        QTest::newRow("report as PDF") << QStringList{"report", series, "--pdf", Target} << "report.pdf";
        QTest::newRow("report file") << QStringList{"report", series, "--vrb", Target} << "report.vrb";
        QTest::newRow("histogram picture")
            << QStringList{"histogram", series, "--png", Target} << "histogram.png";
        QTest::newRow("flock chart picture")
            << QStringList{"flock", "chart", "5", "--png", Target} << "chart.png";
        QTest::newRow("flock comparison picture")
            << QStringList{"flock", "compare", flock, earlierFlock, "--png", Target} << "compare.png";
        QTest::newRow("flock report as PDF")
            << QStringList{"flock", "report", flock, "--pdf", Target} << "flock.pdf";
        QTest::newRow("flock report file")
            << QStringList{"flock", "report", flock, "--vrb", Target} << "flock.vrb";
        QTest::newRow("flock days as CSV")
            << QStringList{"flock", "days", "5", "--csv", Target} << "days.csv";
        QTest::newRow("flock records as CSV")
            << QStringList{"flock", "records", flock, "--csv", Target} << "records.csv";
        QTest::newRow("curve export")
            << QStringList{"curve", "export", "Beispiel Broiler", Target} << "curve.csv";
        QTest::newRow("series export") << QStringList{"export", series, Target} << "series.csv";
        QTest::newRow("device list") << QStringList{"devicelist", "--dir", Target}
                                     << DeviceList::fileName(QDate::currentDate());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        const int earlier = addBroilerFlock(m_f, 8, 1.0, QDate(2026, 1, 1));
        QCOMPARE(runCliInProcess(
                     {"--home", m_f.home.path(), "flock", "checkout", QString::number(earlier), "2026-01-20"})
                     .status,
                 0);
        m_earlierFlock = QString::number(earlier);
        m_flock = QString::number(addBroilerFlock(m_f, 12));
        // Records long enough to pass the failing disk's limit.
        const FlockRow broiler = *flockById(m_f.dm.con(), m_flock.toInt());
        for (int day = 0; day < 3; ++day) {
            FlockRecord record;
            record.date = broiler.checkin.addDays(day);
            record.dead = 3;
            record.feedKg = 120.5;
            record.note = "Lüftung geprüft";
            QVERIFY(!FlockRecords(m_f.dm.con()).set(broiler.id, record, allRecordFields));
        }
        m_series = m_f.value("select max(_id) from testseries").toString();
        // The day's log goes nowhere, so only the file a command writes meets the failing disk.
        const QDir logs(m_f.home.filePath("Protokoll"));
        QVERIFY(logs.mkpath("."));
        for (const QDate& day : {QDate::currentDate(), QDate::currentDate().addDays(1)}) {
            const QString log = logs.filePath("P" + day.toString("yyyyMMdd") + ".txt");
            QFile::remove(log);
            QVERIFY(QFile::link("/dev/null", log));
        }
    }

    void aFullDeviceIsNamedWithItsReason_data() { addOutputs(m_series, m_flock, m_earlierFlock); }
    void aFullDeviceIsNamedWithItsReason()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        QTemporaryDir dir;
        // A name that leads to the full device, so every command writes its own kind of name there.
        const QString target = dir.filePath(name);
        QVERIFY(QFile::link("/dev/full", target));
        const CliRun run = cli(arguments, arguments.contains("--dir") ? dir.path() : target);
        QCOMPARE(run.err, "cannot write " + target + ": No space left on device\n");
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY(QFileInfo(target).isSymLink());
    }

    void aFailedWriteKeepsTheOldFile_data() { addOutputs(m_series, m_flock, m_earlierFlock); }
    void aFailedWriteKeepsTheOldFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString target = dir.filePath(name);
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(OldBytes);
        }
        const QString given = arguments.contains("--dir") ? dir.path() : target;
        {
            // The disk gives out after 64 bytes of any file: less than any of these outputs.
            const FileSizeLimit limit(64);
            const CliRun run = cli(arguments, given);
            QCOMPARE(run.err, "cannot write " + target + ": File too large\n");
            QCOMPARE(run.status, 1);
            QCOMPARE(run.out, QString());
        }
        QCOMPARE(readFile(target), OldBytes);
        QCOMPARE(entries(dir.path()), QStringList{name});

        // Written again on a disk that works, the file is replaced and nothing is left beside it.
        const CliRun run = cli(arguments, given);
        QCOMPARE(run.status, 0);
        QVERIFY(readFile(target).size() > OldBytes.size());
        QVERIFY(readFile(target) != OldBytes);
        QCOMPARE(entries(dir.path()), QStringList{name});
    }
};

// Drawing the pictures and reports needs a graphical application.
QTEST_MAIN(TestCliOutput)
#include "test_cli_output.moc"
