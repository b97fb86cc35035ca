/*
 * Tests IniFile, which reads and edits ini files, and Settings, which reads its values through
 * one. Reading must accept CRLF line ends, comment lines, names in any case, and values holding
 * blanks or '='. Writing must change only the key written and keep comments and other sections.
 * Settings must fall back to defaults for missing keys and resolve the database path against the
 * folder of the settings file. It must rewrite an absolute path into that folder as a relative one
 * and make a file holding a non-empty password the owner's alone. When a write fails, the file
 * must stay as it was.
 */
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "core/IniFile.h"
#include "core/KorvaError.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWindowsStyleFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        // CRLF, a comment, names in other case, a value with blanks and '=', ANSI text.
        writeFile(path, "; written by hand\r\n[general]\r\nLANG = de\r\ntxt2=Hauptstra\xdf"
                        "e 5\r\n"
                        "txt1 = a=b c \r\n\r\n[DB]\r\npath=/data/korva.db\r\n");
        const IniFile ini(path);
        // Sections and keys are matched without regard to case: "general" and "LANG" in the file
        // are found as "General" and "lang".
        QCOMPARE(ini.readString("General", "lang"), QString("de"));
        QCOMPARE(ini.readString("General", "txt2"), QString("Hauptstraße 5"));
        // The value is everything after the first '=' with outer blanks removed, so " a=b c "
        // reads as "a=b c".
        QCOMPARE(ini.readString("General", "txt1"), QString("a=b c"));
        QCOMPARE(ini.readString("DB", "PATH"), QString("/data/korva.db"));
        // Keys belong to their section: "path" exists only under [DB], so the lookup in General
        // returns the default passed.
        QCOMPARE(ini.readString("General", "path", "none"), QString("none")); // other section
        QVERIFY(!ini.hasKey("Cloud", "url"));

        const Settings settings(path);
        QCOMPARE(settings.language(), QString("de"));
        QCOMPARE(settings.unit(), QString("g")); // missing key: the default
        // distributor and comPort are absent from the file as well, so these values are also
        // Settings' defaults.
        QCOMPARE(settings.distributor(), QString("vondral"));
        QCOMPARE(settings.comPort(), QString("COM1"));
    }

    void writingKeepsEverythingElse()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        writeFile(path, "; keep me\n[General]\nlang=en\nunit=g\n\n[DB]\npath=x.db\n");
        IniFile ini(path);
        // An existing key is rewritten in place, so unit=g becomes unit=lbs on the same line.
        QVERIFY(ini.writeString("General", "unit", "lbs"));
        // A new key goes after the section's last key and before its blank line, and a new section
        // is appended after a blank line. The comparison below is on exact bytes, including the
        // encoding of the non-ASCII name.
        QVERIFY(ini.writeString("General", "png", "Logos/ä.png"));
        QVERIFY(ini.writeString("kern", "comport", "3"));
        QCOMPARE(readFile(path),
                 QByteArray("; keep me\n[General]\nlang=en\nunit=lbs\npng=Logos/\xc3\xa4.png\n\n[DB]\n"
                            "path=x.db\n\n[kern]\ncomport=3\n"));
        // Reading back after the write returns the same text, so the object sees what it has just
        // written.
        QCOMPARE(ini.readString("General", "png"), QString("Logos/ä.png"));

        // A file that does not exist yet is created.
        IniFile fresh(dir.filePath("new.ini"));
        QVERIFY(fresh.writeString("General", "lang", "ru"));
        QCOMPARE(fresh.readString("General", "lang"), QString("ru"));
        // A folder that cannot be written reports failure instead of claiming success.
        IniFile nowhere(dir.filePath("missing/folder/x.ini"));
        // A write into a folder that does not exist must return false.
        QVERIFY(!nowhere.writeString("General", "lang", "ru"));
    }

    // The database is named from the home, wherever the program was started from.
    void databasePathIsTakenFromTheHome_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("file in the home") << "korva.db"
                                          << "<home>/korva.db";
        QTest::newRow("folder of the home") << "data/./korva.db"
                                            << "<home>/data/korva.db";
        // Example: with the home at <temp>/home, "../shared/korva.db" resolves to
        // <temp>/shared/korva.db, and "data/./korva.db" loses its "." part.
        QTest::newRow("beside the home") << "../shared/korva.db"
                                         << "<temp>/shared/korva.db";
        QTest::newRow("absolute") << "/srv/farm/korva.db"
                                  << "/srv/farm/korva.db";
        // An empty path key resolves to an empty path, not to the home folder.
        QTest::newRow("none") << ""
                              << "";
    }
    void databasePathIsTakenFromTheHome()
    {
        QFETCH(QString, written);
        QFETCH(QString, resolved);
        QTemporaryDir temp;
        const QString home = temp.filePath("home");
        QVERIFY(QDir().mkpath(home));
        writeFile(home + "/settings.ini", "[DB]\npath=" + written.toUtf8() + "\n");
        // The working directory is switched to the system temp folder while resolving, so a path
        // taken relative to it instead of the home would differ. It is restored before the
        // comparison, so a failed comparison does not leave later tests in another folder.
        const QString startedIn = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
        const QString path = Settings(home + "/settings.ini").databasePath();
        QVERIFY(QDir::setCurrent(startedIn));
        QCOMPARE(path, resolved.replace("<home>", home).replace("<temp>", temp.path()));
    }

    // An older home names its database by its absolute path: one inside the home becomes relative to
    // it, so that a copy of the home works on the copy's database.
    void absolutePathIntoTheHomeBecomesRelative_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("after");
        QTest::newRow("file in the home") << "<home>/korva.db"
                                          << "korva.db";
        QTest::newRow("folder of the home") << "<home>/data/korva.db"
                                            << "data/korva.db";
        QTest::newRow("with dots") << "<home>/data/../korva.db"
                                   << "korva.db";
        // <link> is a symbolic link to the home, and a path through it still counts as inside the
        // home.
        QTest::newRow("home named through a link") << "<link>/korva.db"
                                                   << "korva.db";
        QTest::newRow("shared database elsewhere") << "<temp>/shared/korva.db"
                                                   << "<temp>/shared/korva.db";
        // A path that leaves the home through ".." is kept exactly as written, without its dots
        // being resolved.
        QTest::newRow("dots out of the home") << "<home>/../shared/korva.db"
                                              << "<home>/../shared/korva.db";
        // A sibling whose name starts with the home's name is not inside the home, so matching
        // goes by whole folder names.
        QTest::newRow("a home with a longer name beside it") << "<home>2/korva.db"
                                                             << "<home>2/korva.db";
        // The home folder itself names no file inside it and stays absolute.
        QTest::newRow("the home's folder itself") << "<home>"
                                                  << "<home>";
        QTest::newRow("relative already") << "korva.db"
                                          << "korva.db";
        QTest::newRow("relative beside the home") << "../shared/korva.db"
                                                  << "../shared/korva.db";
        QTest::newRow("none") << ""
                              << "";
    }
    void absolutePathIntoTheHomeBecomesRelative()
    {
        QFETCH(QString, written);
        QFETCH(QString, after);
        QTemporaryDir temp;
        const QString home = temp.filePath("home");
        QVERIFY(QDir().mkpath(home + "/data"));
        QVERIFY(QFile::link(home, temp.filePath("link")));
        // Replaces the placeholders of a data row with the real paths of this run.
        const auto spelled = [&](QString text) {
            return text.replace("<home>", home)
                .replace("<link>", temp.filePath("link"))
                .replace("<temp>", temp.path());
        };
        const QString ini = home + "/settings.ini";
        const QByteArray before = "[General]\nlang=de\n\n[DB]\npath=" + spelled(written).toUtf8() + "\n";
        writeFile(ini, before);

        Settings settings(ini);
        const bool rewritten = settings.makeDatabasePathRelative();
        // makeDatabasePathRelative must return true exactly when the row's text changes.
        QCOMPARE(rewritten, written != after);
        QCOMPARE(settings.file().readString("DB", "path"), spelled(after));
        // When nothing is rewritten, the file is not touched at all, not even written back with
        // the same bytes.
        if (!rewritten)
            QCOMPARE(readFile(ini), before);
        // After a rewrite, the other keys remain readable.
        QCOMPARE(settings.language(), QString("de"));
    }

    void aFileHoldingAPasswordIsTheOwnersAlone_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("mode");
        // Rows expecting 0600 hold a non-empty password: pw under [Cloud] in any case, or passwort
        // under [server]. An empty pw, a pw in another section, or no password keeps the 0644 set
        // below.
        QTest::newRow("cloud password") << QByteArray("[Cloud]\nurl=https://x\npw=s3cret\n") << 0600;
        QTest::newRow("cloud password named in other case") << QByteArray("[cloud]\nPW = s3cret\n") << 0600;
        QTest::newRow("old server password") << QByteArray("[server]\npasswort=s3cret\n") << 0600;
        QTest::newRow("empty password") << QByteArray("[Cloud]\npw=\n") << 0644;
        QTest::newRow("pw of another section") << QByteArray("[General]\npw=1\n") << 0644;
        QTest::newRow("no password") << QByteArray("[Cloud]\nurl=https://x\n") << 0644;
    }
    void aFileHoldingAPasswordIsTheOwnersAlone()
    {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        writeFile(path, before);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        // setLanguage writes the file, and the mode left by that write is what the row checks.
        QVERIFY(Settings(path).setLanguage("de"));
        QTEST(modeOf(path), "mode");
        // The old content stays as the start of the file; anything written goes after it.
        QVERIFY(readFile(path).startsWith(before));
    }

    void aFailedWriteKeepsTheSettingsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        // The 2000-character comment line makes the file larger than the 1024-byte limit below, so
        // any rewrite of it fails part-way.
        const QByteArray before = "[General]\nlang=en\n" + QByteArray(2000, ';') +
                                  "\n[DB]\npath=" + QFile::encodeName(dir.filePath("korva.db")) + "\n";
        writeFile(path, before);
        {
            const FileSizeLimit limit(1024);
            QVERIFY(!IniFile(path).writeString("General", "lang", "de"));
            Settings settings(path);
            // The stored path is absolute and inside the file's folder, so a rewrite is attempted;
            // its failure surfaces as a thrown KorvaError rather than a false return.
            QVERIFY_THROWS_EXCEPTION(KorvaError, settings.makeDatabasePathRelative());
        }
        QCOMPARE(readFile(path), before);
        // No temporary file from the two failed writes may remain beside the settings file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"settings.ini"});
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
