/*
 * Writes a German and an English source into a fresh temporary folder, runs the langbuild program
 * on them and inspects the SQLite output through LanguageFixture. The first check builds a good
 * pair and expects one table per source, keys made of the letters of each text, and escapes
 * decoded. The data-driven check feeds pairs that disagree and expects exit code 1, a message on
 * standard error, an unchanged earlier output file and no extra files left in the folder.
 */
#include "LanguageFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Row = LanguageFixture::Row;

namespace {
// Escapes used here decode as the expectations in buildsTablesFromSources show: \n to a newline,
// \= to =, \# to # and \s to a space. A line starting with # is a comment, and the bracketed first
// text line names the table.
const QByteArray german = "# comment\n[Deutsch]\n\nDrucken\nZeile\\nzwei\na\\=b\n\\#Nr\n\\sSuchen\\s\n";
// Each English line is "text = translation" with spaces around the separator; the indented comment
// must be skipped too.
const QByteArray englishSource =
    "[English]\n  # indented comment\nDrucken = Print\nZeile\\nzwei = Line\\ntwo\n"
    "a\\=b = a=b\n\\#Nr = #No\n\\sSuchen\\s = \\sFind\\s\n";
} // namespace

class LangbuildTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder for each test function means every build starts without an output file.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_output = m_dir->filePath(QStringLiteral("Translator.sqlite"));
    }

    void buildsTablesFromSources()
    {
        QCOMPARE(build(german, englishSource), 0);
        QCOMPARE(LanguageFixture::tables(m_output), QStringList({"Deutsch", "English"}));
        const QMap<QString, Row> rows = LanguageFixture::rows(m_output, QStringLiteral("English"));
        // Each key keeps only the letters of its text, for example "a\=b" gives "ab" and
        // "\sSuchen\s" gives "Suchen". QMap returns the keys sorted.
        QCOMPARE(rows.keys(), QStringList({"Drucken", "Nr", "Suchen", "Zeilezwei", "ab"}));
        QCOMPARE(rows.value("Zeilezwei"), Row({"Zeilezwei", "Zeile\nzwei", "Line\ntwo", ""}));
        QCOMPARE(rows.value("ab").translation, QStringLiteral("a=b"));
        QCOMPARE(rows.value("Nr"), Row({"Nr", "#Nr", "#No", ""}));
        QCOMPARE(rows.value("Suchen"), Row({"Suchen", " Suchen ", " Find ", ""}));
        // The German table translates every text to itself.
        for (const Row& row : LanguageFixture::rows(m_output, QStringLiteral("Deutsch")))
            QCOMPARE(row.translation, row.original);
    }

    // The message column is a substring expected on standard error. Positions count lines from 1,
    // header included, so "Druck" on the fourth line of en.txt is reported as en.txt:4.
    void rejectsSourcesThatDisagree_data()
    {
        QTest::addColumn<QByteArray>("de");
        QTest::addColumn<QByteArray>("en");
        QTest::addColumn<QString>("message");
        const QByteArray de = "[Deutsch]\nDrucken\nLöschen\n";
        QTest::newRow("text missing")
            << de << QByteArray("[English]\nDrucken = Print\n") << "lacks \"Löschen\"";
        QTest::newRow("unknown text")
            << de << QByteArray("[English]\nDrucken = Print\nLöschen = Delete\nDruck = Print\n")
            << "en.txt:4: \"Druck\" is not a text of de.txt";
        QTest::newRow("translated twice")
            << de << QByteArray("[English]\nDrucken = Print\nLöschen = Delete\nDrucken = Printing\n")
            << "translated twice";
        QTest::newRow("empty translation") << de << QByteArray("[English]\nDrucken = Print\nLöschen =\n")
                                           << "en.txt:3: empty text or translation";
        QTest::newRow("no separator")
            << de << QByteArray("[English]\nDrucken Print\n") << "en.txt:2: expected";
        QTest::newRow("no table name") << de << QByteArray("Drucken = Print\n") << "en.txt:1: the first line";
        // "[deutsch]" clashes with the German table, so table names are expected to clash when
        // they differ only in case.
        QTest::newRow("table named twice")
            << de << QByteArray("[deutsch]\nDrucken = Print\nLöschen = Delete\n") << "named twice";
        // "Alle" and "ALLE" have the same letters apart from case, so their keys are expected to
        // collide.
        QTest::newRow("same key twice")
            << QByteArray("[Deutsch]\nAlle\nALLE\n") << QByteArray("[English]\nAlle = All\nALLE = ALL\n")
            << "de.txt:3: \"ALLE\" has the same key as \"Alle\"";
        QTest::newRow("text without key") << QByteArray("[Deutsch]\n?\n") << QByteArray("[English]\n? = ?\n")
                                          << "de.txt:2: \"?\" has no letter";
        // A bare = in a German text is rejected; it must be written as \=.
        QTest::newRow("bare = in German")
            << QByteArray("[Deutsch]\na=b\n") << QByteArray("[English]\n") << "de.txt:2: write a literal";
        QTest::newRow("invalid UTF-8")
            << de << QByteArray("[English]\nDrucken = \xff\n") << "not valid UTF-8";
    }
    void rejectsSourcesThatDisagree()
    {
        QFETCH(QByteArray, de);
        QFETCH(QByteArray, en);
        QFETCH(QString, message);
        // Placeholder bytes in the output file show whether a failed build left the earlier output
        // in place.
        QFile previous(m_output);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous build");
        previous.close();

        QCOMPARE(build(de, en), 1);
        QVERIFY2(m_stderr.contains(message), qPrintable(m_stderr));
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QCOMPARE(previous.readAll(), QByteArray("previous build"));
        // Only the three known files may remain, so a failed build must not leave any other file
        // behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name),
                 QStringList({"Translator.sqlite", "de.txt", "en.txt"}));
    }

private:
    // Returns -1 when the process did not finish or crashed; otherwise returns its exit code and
    // keeps its standard error for the message checks.
    int build(const QByteArray& de, const QByteArray& en)
    {
        const QString dePath = write(QStringLiteral("de.txt"), de);
        const QString enPath = write(QStringLiteral("en.txt"), en);
        QProcess process;
        // KORVA_LANGBUILD is a preprocessor macro holding the path of the program under test.
        process.start(QStringLiteral(KORVA_LANGBUILD), {m_output, dePath, enPath});
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_stderr = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }

    QString write(const QString& name, const QByteArray& content)
    {
        QFile file(m_dir->filePath(name));
        // A short write would silently feed a wrong source to the build, so it ends the run
        // instead.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(name));
        return file.fileName();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_output;
    QString m_stderr;
};

int runLangbuildTest(int argc, char* argv[])
{
    LangbuildTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_langbuild.moc"
