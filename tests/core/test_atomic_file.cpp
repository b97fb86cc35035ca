/*
 * Tests AtomicFile::write and AtomicFile::writePng on real files inside a QTemporaryDir. A
 * successful write must put the new bytes in the target and give it the mode the chosen access
 * calls for. A symbolic link must keep pointing at the updated file, and no sibling file may be
 * left behind. Failures come from a byte limit on written files, a full device, a missing folder
 * or a folder at the target's name. Each failure must keep the old file and report "cannot write
 * <path>: <reason>".
 */
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "core/AtomicFile.h"
#include "core/KorvaError.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Runs the action and returns the message of any KorvaError it throws, or an empty string when it
// throws none; other exceptions pass through to the caller.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const KorvaError& e) {
        return e.message();
    }
    return {};
}

// The umask can only be read by setting it, so it is set to 0 and at once put back; the value
// returned by the first call is the mask in force.
int currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(mask);
}

const QByteArray OldBytes = "the old file, which must survive\n";
// 4096 bytes is well above the 1024-byte limit used in the failure rows, so that write fails
// part-way rather than at once.
const QByteArray NewBytes(4096, 'n');

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheFileAndNothingBesideIt_data()
    {
        QTest::addColumn<int>("oldMode"); // -1: no file there
        QTest::addColumn<AtomicFile::Access>("access");
        QTest::addColumn<int>("mode"); // -1: 0666 less the umask
        // Example: with a umask of 022, the new file is expected at 0666 & ~022 = 0644.
        QTest::newRow("new file") << -1 << AtomicFile::Access::Kept << -1;
        QTest::newRow("replaced file keeps its mode") << 0640 << AtomicFile::Access::Kept << 0640;
        QTest::newRow("replaced password file is the owner's")
            << 0644 << AtomicFile::Access::OwnerOnly << 0600;
        QTest::newRow("new password file is the owner's") << -1 << AtomicFile::Access::OwnerOnly << 0600;
    }
    void writesTheFileAndNothingBesideIt()
    {
        QFETCH(int, oldMode);
        QFETCH(AtomicFile::Access, access);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString target = dir.filePath("out.csv");
        if (oldMode >= 0) {
            writeFile(target, OldBytes);
            QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(oldMode)) == 0);
        }
        AtomicFile::write(target, NewBytes, access);
        QCOMPARE(readFile(target), NewBytes);
        QCOMPARE(modeOf(target), mode >= 0 ? mode : 0666 & ~currentUmask());
        // Only out.csv may remain, so any temporary file used for the write must be gone after
        // success.
        QCOMPARE(entries(dir.path()), QStringList{"out.csv"});
    }

    void aLinkStaysALinkToTheNewFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("real"));
        const QString real = dir.filePath("real/report.pdf");
        writeFile(real, OldBytes);
        const QString link = dir.filePath("report.pdf");
        QVERIFY(QFile::link(real, link));
        AtomicFile::write(link, NewBytes);
        // The link must still name real/report.pdf, and the new bytes must be in the real file,
        // not in a plain file that replaced the link.
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        QCOMPARE(readFile(real), NewBytes);
        QCOMPARE(entries(dir.filePath("real")), QStringList{"report.pdf"});
    }

    void aFailureKeepsTheOldFileAndNamesTheReason_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk fails half-way") << "limit"
                                             << "File too large";
        QTest::newRow("full device") << "/dev/full"
                                     << "No space left on device";
        QTest::newRow("missing folder") << "missing"
                                        << "No such file or directory";
        QTest::newRow("target is a folder") << "folder"
                                            << "Is a directory";
    }
    void aFailureKeepsTheOldFileAndNamesTheReason()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString target = dir.filePath("out.csv");
        writeFile(target, OldBytes);
        QString error;
        // The limit lives only in this block and covers the write made inside it, so writing 4096
        // bytes against a limit of 1024 fails with "File too large".
        if (how == "limit") {
            const FileSizeLimit limit(1024);
            error = errorOf([&] { AtomicFile::write(target, NewBytes); });
        } else {
            // The other rows change the target itself: the device file, a path under a folder that
            // does not exist, or a folder created at the target's name.
            if (how == "/dev/full")
                target = how;
            else if (how == "missing")
                target = dir.filePath("gone/out.csv");
            else
                QVERIFY(QDir(dir.path()).mkdir(target = dir.filePath("folder")));
            error = errorOf([&] { AtomicFile::write(target, NewBytes); });
        }
        // The message names the target as passed, e.g. "cannot write <dir>/gone/out.csv: No such
        // file or directory" in the missing-folder row.
        QCOMPARE(error, "cannot write " + target + ": " + reason);
        QCOMPARE(readFile(dir.filePath("out.csv")), OldBytes);
        // Entries named after the target with a trailing dot would be temporary siblings left by
        // the failed write.
        QVERIFY(!entries(dir.path()).join(' ').contains("out.csv."));
        // The device stays a device: nothing is renamed over it.
        QVERIFY(QFileInfo("/dev/full").exists() && !QFileInfo("/dev/full").isFile());
    }

    void aPictureIsWrittenTheSameWay()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("chart.png");
        writeFile(target, OldBytes);
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        {
            const FileSizeLimit limit(64);
            // 64 bytes cannot hold the encoded picture, so the PNG write must fail the same way a
            // plain write does and leave the old bytes.
            QVERIFY(errorOf([&] { AtomicFile::writePng(target, image); }).endsWith(": File too large"));
        }
        QCOMPARE(readFile(target), OldBytes);
        AtomicFile::writePng(target, image);
        // The centre pixel of the 300 by 200 picture must read back as the fill colour, since PNG
        // keeps RGB32 pixels without loss.
        QCOMPARE(QImage(target).pixelColor(150, 100), QColor(Qt::darkGreen));
        QCOMPARE(entries(dir.path()), QStringList{"chart.png"});
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomic_file.moc"
