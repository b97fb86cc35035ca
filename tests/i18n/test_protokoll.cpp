/*
 * Checks TProtokoll against a temporary home with an injected clock and injected user sources. The
 * checks cover daily file names that follow the clock, recovery when the open file or folder
 * vanishes between lines, the rules for a fixed file name, and the folder argument of Schreiben.
 * They also cover the order in which the user name is looked up, with DialogResponder answering
 * the name prompts. Another check expects an unwritable log to drop lines, report why once through
 * the failure listener, and recover on the next writable line.
 */
#include "DialogResponder.h"
#include "i18n/TProtokoll.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>

using Answers = QList<std::optional<QString>>;
// Registers the answer list with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Answers)

namespace {

using FileContents = QMap<QString, QString>; // path in the home -> contents
// Two seconds before midnight, so a line a few seconds later falls on the next day.
const QDateTime eveningOf12th(QDate(2020, 10, 12), QTime(23, 59, 58));

// A user whose environment holds only the given variables and who has no passwd entry.
TProtokoll::UserSources user(const QMap<QString, QString>& environment, const QString& account = {})
{
    // The first source looks the variable up in the map, where a missing one yields an empty
    // string. The second always returns the fixed account, which the userName rows treat as the
    // passwd name.
    return {[environment](const char* variable) { return environment.value(QString::fromLatin1(variable)); },
            [account] { return account; }};
}

TProtokoll::UserSources anna()
{
    return user({{QStringLiteral("USERNAME"), QStringLiteral("anna")}});
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // "(missing)" makes an absent file show differently from an empty one when a comparison fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}
} // namespace

class TProtokollTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
    }

    void dailyFilesFollowTheDate()
    {
        // The first line is stamped two seconds before midnight and the second three seconds
        // later, one second past midnight, so the two lines must land in the files of two
        // successive days. After both are taken the clock returns an invalid time.
        QList<QDateTime> times{eveningOf12th, eveningOf12th.addSecs(3)};
        TProtokoll log(
            m_home->path(), [&] { return times.isEmpty() ? QDateTime() : times.takeFirst(); }, anna());
        log.SetJedenTagNeueDatei(true);
        // With one file per day switched on, the name set here is expected to be ignored.
        log.SetDateiname(QStringLiteral("ignored.txt"));
        log.Schreiben(QStringLiteral("Programm beendet"));
        log.Schreiben(QStringLiteral("Start des Programms"));
        // Dateiname reports the file of the latest line.
        QCOMPARE(log.Dateiname(), QStringLiteral("P20201013.txt"));

        const QDir folder(m_home->filePath(QStringLiteral("Protokoll")));
        QCOMPARE(folder.entryList(QDir::Files), QStringList({"P20201012.txt", "P20201013.txt"}));
        QCOMPARE(contents(folder.filePath("P20201012.txt")), "12.10.2020 23:59:58 anna: Programm beendet\n");
        QCOMPARE(contents(folder.filePath("P20201013.txt")),
                 "13.10.2020 00:00:01 anna: Start des Programms\n");
    }

    // The file stays open between lines: what happens to it meanwhile must not swallow lines. Whether
    // it still has its name is asked once a second, so the lines since the last look, which went into
    // the deleted file, are written again into the new one (at the latest when the log ends or the day
    // changes). When between two looks the deletion came is not known: the lines since the last look
    // that were written before it come back too, which keeps the file whole rather than short.
    void fileTakenAwayBetweenLinesIsStartedAgain_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<int>>("laterLines"); // seconds after the first line, 23:59:58
        QTest::addColumn<FileContents>("files");
        const QString day = QStringLiteral("Protokoll/P20201012.txt");
        const QString next = QStringLiteral("Protokoll/P20201013.txt");
        const QString moved = QStringLiteral("old.txt");
        const QString first = QStringLiteral("12.10.2020 23:59:58 anna: Start des Programms\n");
        // Builds an expected line the same way the log stamps it, for a line written later seconds
        // after the first.
        const auto line = [](int later) {
            return QDateTime(QDate(2020, 10, 12), QTime(23, 59, 58))
                       .addSecs(later)
                       .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) +
                   QStringLiteral(" anna: Zeile %1\n").arg(later);
        };
        QTest::newRow("file deleted")
            << "delete file" << QList<int>{1} << FileContents{{day, first + line(1)}};
        QTest::newRow("file deleted, same second")
            << "delete file" << QList<int>{0} << FileContents{{day, first + line(0)}};
        QTest::newRow("file deleted, same second, then a line later")
            << "delete file" << QList<int>{0, 1} << FileContents{{day, first + line(0) + line(1)}};
        // A line three seconds on crosses midnight. The day's file is expected to be rebuilt with
        // the first line and line(0) before the next day's file gets line(3).
        QTest::newRow("file deleted, same second, then the next day")
            << "delete file" << QList<int>{0, 3} << FileContents{{day, first + line(0)}, {next, line(3)}};
        QTest::newRow("folder deleted")
            << "delete folder" << QList<int>{1} << FileContents{{day, first + line(1)}};
        QTest::newRow("folder deleted, same second")
            << "delete folder" << QList<int>{0} << FileContents{{day, first + line(0)}};
        // A moved file keeps the lines written before the move, so when a second has passed only
        // line(1) goes into the new day file.
        QTest::newRow("file moved away")
            << "move file" << QList<int>{1} << FileContents{{moved, first}, {day, line(1)}};
        // The moved file keeps the lines of the second it was moved in.
        QTest::newRow("file moved away, same second")
            << "move file" << QList<int>{0, 1} << FileContents{{moved, first + line(0)}, {day, line(1)}};
    }
    void fileTakenAwayBetweenLinesIsStartedAgain()
    {
        QFETCH(QString, action);
        QFETCH(QList<int>, laterLines);
        QFETCH(FileContents, files);
        const QDir folder(m_home->filePath(QStringLiteral("Protokoll")));
        const QString file = folder.filePath(QStringLiteral("P20201012.txt"));
        {
            QDateTime now = eveningOf12th;
            TProtokoll log(
                m_home->path(), [&] { return now; }, anna());
            log.SetJedenTagNeueDatei(true);
            log.Schreiben(QStringLiteral("Start des Programms"));
            // Each line is in the file as soon as it is written.
            QCOMPARE(contents(file), "12.10.2020 23:59:58 anna: Start des Programms\n");

            if (action == QStringLiteral("delete file"))
                QVERIFY(QFile::remove(file));
            else if (action == QStringLiteral("delete folder"))
                QVERIFY(QDir(folder).removeRecursively());
            else
                QVERIFY(QFile::rename(file, m_home->filePath(QStringLiteral("old.txt"))));
            for (const int later : laterLines) {
                now = eveningOf12th.addSecs(later);
                log.Schreiben(QStringLiteral("Zeile %1").arg(later));
            }
        }
        // Gathers the files present, named relative to the home and sorted, to compare with the
        // expected map's keys, which QMap keeps sorted.
        QStringList present = folder.entryList(QDir::Files);
        for (QString& name : present)
            name.prepend(QStringLiteral("Protokoll/"));
        if (QFile::exists(m_home->filePath(QStringLiteral("old.txt"))))
            present << QStringLiteral("old.txt");
        present.sort();
        QCOMPARE(present, files.keys());
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QCOMPARE(QString::fromUtf8(contents(m_home->filePath(it.key()))), it.value());
    }

    void fixedFileNameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // A name without an extension gets ".txt". A dot with three letters counts as an
        // extension, while ".jpeg" does not, and an empty name falls back to Protokoll.txt.
        QTest::newRow("no extension") << "log"
                                      << "log.txt";
        QTest::newRow("three-letter extension") << "log.dat"
                                                << "log.dat";
        QTest::newRow("empty") << ""
                               << "Protokoll.txt";
        QTest::newRow("shorter than four") << "ab"
                                           << "ab.txt";
        QTest::newRow("exactly an extension") << ".txt"
                                              << ".txt";
        QTest::newRow("four-letter extension") << "log.jpeg"
                                               << "log.jpeg.txt";
    }
    void fixedFileNameRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        TProtokoll log(
            m_home->path(), [] { return eveningOf12th; }, anna());
        log.SetDateiname(name);
        log.Schreiben(QStringLiteral("x"));
        log.Schreiben(QStringLiteral("y"));
        QCOMPARE(log.Dateiname(), file);
        // Hidden is needed to list ".txt", which is a hidden file name on Unix.
        QCOMPARE(QDir(m_home->filePath(QStringLiteral("Protokoll"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{file});
    }

    void linesAreAppendedInUtf8UnderTheGivenFolder_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("folder");
        // An empty folder means the program folder, which does not exist yet, so the log must
        // create the missing folders there as well as under a given path.
        QTest::newRow("program folder") << ""
                                        << "Protokoll";
        QTest::newRow("missing folder") << "a/b"
                                        << "a/b/Protokoll";
        QTest::newRow("trailing delimiter") << "a/b/"
                                            << "a/b/Protokoll";
    }
    void linesAreAppendedInUtf8UnderTheGivenFolder()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, folder);
        const QString programFolder = m_home->filePath(QStringLiteral("not/yet/there"));
        const QString given = pfad.isEmpty() ? pfad : m_home->filePath(pfad);
        const QString expected =
            (pfad.isEmpty() ? programFolder : m_home->path()) + "/" + folder + "/P20201012.txt";
        TProtokoll log(
            programFolder, [] { return QDateTime(QDate(2020, 10, 12), QTime(7, 5, 9)); }, anna());
        log.SetJedenTagNeueDatei(true);
        log.Schreiben(QStringLiteral("Start des Programms"), given);
        log.Schreiben(QStringLiteral("Löschen aller Messreihen"), given);
        // Comparing bytes with toUtf8 checks that ö is written in UTF-8.
        QCOMPARE(contents(expected), QStringLiteral("12.10.2020 07:05:09 anna: Start des Programms\n"
                                                    "12.10.2020 07:05:09 anna: Löschen aller Messreihen\n")
                                         .toUtf8());
    }

    void userName_data()
    {
        QTest::addColumn<QStringList>("environment"); // variable=value pairs
        QTest::addColumn<QString>("account");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("questions");
        const QStringList all{"USERNAME=u1", "USER=u2", "LOGNAME=u3"};
        // The name is taken from USERNAME, then USER, then LOGNAME, then the account, and only
        // then asked for. An empty variable counts as unset.
        QTest::newRow("USERNAME first") << all << "acc" << Answers{} << "u1" << 0;
        QTest::newRow("then USER") << all.mid(1) << "acc" << Answers{} << "u2" << 0;
        QTest::newRow("then LOGNAME") << all.mid(2) << "acc" << Answers{} << "u3" << 0;
        QTest::newRow("empty variable is unset")
            << QStringList{"USERNAME="} << "acc" << Answers{} << "acc" << 0;
        QTest::newRow("then passwd") << QStringList{} << "acc" << Answers{} << "acc" << 0;
        // Empty and blank answers ask again, and the accepted answer is trimmed, so three prompts
        // give "Anna".
        QTest::newRow("then asked until a name")
            << QStringList{} << "" << Answers{QString(), QStringLiteral("  "), QStringLiteral(" Anna ")}
            << "Anna" << 3;
        // Cancelling the prompt logs "?" as the user.
        QTest::newRow("cancelled") << QStringList{} << "" << Answers{std::nullopt} << "?" << 1;
        QTest::newRow("cancelled after empty")
            << QStringList{} << "" << Answers{QString(), std::nullopt} << "?" << 2;
    }
    void userName()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, account);
        QFETCH(Answers, answers);
        QFETCH(QString, name);
        QFETCH(int, questions);
        QMap<QString, QString> variables;
        for (const QString& pair : environment)
            variables.insert(pair.section('=', 0, 0), pair.section('=', 1));
        DialogResponder dialogs;
        dialogs.answerTexts(answers);
        TProtokoll log(
            m_home->path(), [] { return eveningOf12th; }, user(variables, account));
        log.Schreiben(QStringLiteral("Start des Programms"));

        // Without daily files or a set name, the log goes to Protokoll.txt.
        QCOMPARE(contents(m_home->filePath(QStringLiteral("Protokoll/Protokoll.txt"))),
                 QStringLiteral("12.10.2020 23:59:58 %1: Start des Programms\n").arg(name).toUtf8());
        // questions counts the prompts shown, each of which must be the name input box.
        QCOMPARE(dialogs.requests().size(), questions);
        for (const DialogRequest& request : dialogs.requests()) {
            QCOMPARE(request.kind, DialogRequest::Kind::InputText);
            QCOMPARE(request.title, QStringLiteral("Benutzerabfrage"));
            QCOMPARE(request.text, QStringLiteral("Geben Sie Ihren Namen ein"));
        }
    }

    // A line that cannot be written never stops the work that logs it: the line is dropped, the
    // reason is kept and told once, and the next line that can be written ends the failure.
    void unwritableLogDropsTheLineAndSaysWhyOnce_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("error");
        QTest::newRow("log folder is a file") << "folder is a file" << ENOTDIR;
        QTest::newRow("log file is a folder") << "file is a folder" << EISDIR;
        QTest::newRow("disk full") << "file is a full device" << ENOSPC;
    }
    void unwritableLogDropsTheLineAndSaysWhyOnce()
    {
        QFETCH(QString, obstacle);
        QFETCH(int, error);
        // Permissions would not stop a test run as root; a blocking file or folder, or a device that
        // is always full, stops everyone.
        const QString folder = m_home->filePath(QStringLiteral("Protokoll"));
        const QString file = folder + QStringLiteral("/Protokoll.txt");
        // A file where the folder should be gives ENOTDIR, a folder where the file should be gives
        // EISDIR, and a link to /dev/full fails its writes with ENOSPC.
        if (obstacle == QStringLiteral("folder is a file")) {
            QFile blocking(folder);
            QVERIFY(blocking.open(QIODevice::WriteOnly));
        } else if (obstacle == QStringLiteral("file is a folder")) {
            QVERIFY(QDir().mkpath(file));
        } else {
            if (!QFile::exists(QStringLiteral("/dev/full")))
                QSKIP("this system has no /dev/full");
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), file));
        }
        QStringList told;
        TProtokoll log(
            m_home->path(), [] { return eveningOf12th; }, anna());
        // The listener records each change of failure, so two failing lines must yield one entry.
        log.setFailureListener([&told](const QString& failure) { told << failure; });
        log.Schreiben(QStringLiteral("Start des Programms"));
        log.Schreiben(QStringLiteral("Waage Einlesen"));
        // The reason names the log folder in every case, followed by the system's text for the
        // error.
        const QString failure = folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        QCOMPARE(log.failure(), failure);
        QCOMPARE(told, QStringList{failure});

        if (obstacle == QStringLiteral("folder is a file"))
            QVERIFY(QFile::remove(folder));
        else if (obstacle == QStringLiteral("file is a folder"))
            QVERIFY(QDir().rmdir(file));
        else
            QVERIFY(QFile::remove(file));
        // With the obstacle gone, this line succeeds and ends the failure.
        log.Schreiben(QStringLiteral("Daten eingespeichert"));
        QCOMPARE(log.failure(), QString());
        // Ending the failure is told too, as an empty string.
        QCOMPARE(told, (QStringList{failure, QString()}));
        // The two dropped lines are not written later; only the new line is in the file.
        QCOMPARE(contents(file), "12.10.2020 23:59:58 anna: Daten eingespeichert\n");
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

int runTProtokollTest(int argc, char* argv[])
{
    TProtokollTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_protokoll.moc"
