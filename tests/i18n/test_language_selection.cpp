/*
 * Builds a program home in a temporary folder containing a language file with one "Drucken" row
 * per language table, a TTranslator over it and a TProtokoll with a fixed clock and user. It then
 * drives LanguageSelection, built anew for each call over those objects and settings.ini. The
 * checks cover that choosing a language stores its code, logs its index and switches translations.
 * They also cover that a failed choice leaves the earlier language in place, that load neither
 * logs nor stores, and how a stored code maps back to an index.
 */
#include "LanguageFixture.h"
#include "core/KorvaError.h"
#include "core/Settings.h"
#include "i18n/LanguageSelection.h"
#include "i18n/TProtokoll.h"
#include "i18n/TTranslator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Table names sort in the order of Language::Index, as in the shipped language file.
const QStringList tables{"Chinese", "Deutsch", "English", "Russian", "Spanish"};
// A fixed clock makes the log file name and each line's timestamp predictable, so logText can read
// one known file.
const QDateTime now(QDate(2024, 3, 5), QTime(10, 0, 0));
} // namespace

// A program home with a small language file (one text per language), settings.ini and a log with
// a fixed clock and user, so the log lines can be compared byte for byte.
class LanguageSelectionTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // Each table translates "Drucken" to "Drucken in " plus the table name, so a translation
        // shows which table is loaded.
        for (const QString& table : tables)
            LanguageFixture::addTable(file("Translator.sqlite"), table,
                                      {{"Drucken", "Drucken", "Drucken in " + table, ""}});
        m_translator = std::make_unique<TTranslator>(file("Translator.sqlite"));
        m_log = std::make_unique<TProtokoll>(
            m_home->path(), [] { return now; },
            TProtokoll::UserSources{[](const char* variable) {
                                        return qstrcmp(variable, "USERNAME") == 0 ? QString("anna")
                                                                                  : QString();
                                    },
                                    [] { return QString(); }});
        // With one file per day the log goes to the dated file that logText reads.
        m_log->SetJedenTagNeueDatei(true); // as the program keeps it
    }

    void chooseLogsLoadsAndStores_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        // The rows follow the order of tables, so tables[index] is the table a choice must load.
        QTest::newRow("Chinese") << int(Language::Chinese) << "cn";
        QTest::newRow("German") << int(Language::German) << "de";
        QTest::newRow("English") << int(Language::English) << "en";
        QTest::newRow("Russian") << int(Language::Russian) << "ru";
        QTest::newRow("Spanish") << int(Language::Spanish) << "es";
    }

    void chooseLogsLoadsAndStores()
    {
        QFETCH(int, index);
        QFETCH(QString, code);
        // The language names are loaded before choosing, as choose runs on a translator that knows
        // its tables.
        m_translator->SprachenLaden();
        selection().choose(index);

        QCOMPARE(settings().language(), code);
        QCOMPARE(settings().file().readString("General", "lang"), code);
        // The log line carries the numeric index, for example "Sprache: 3" for Russian.
        QCOMPARE(logText(), QString("05.03.2024 10:00:00 anna: Sprache: %1\n").arg(index));
        QCOMPARE(m_translator->Uebersetzen("Drucken"), "Drucken in " + tables[index]);
        QCOMPARE(selection().storedIndex(), index);
    }

    void aBrokenChoiceKeepsTheStoredLanguage()
    {
        m_translator->SprachenLaden();
        // Russian is stored first, so the failed choice can be seen to leave it in place.
        selection().choose(Language::Russian);
        bool thrown = false;
        try {
            // Index 5 is one past the last table, so choose must throw KorvaError and keep both
            // the stored code and the loaded table.
            selection().choose(tables.size()); // no such table in the file
        } catch (const KorvaError&) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(settings().language(), QString("ru"));
        QCOMPARE(m_translator->Uebersetzen("Drucken"), QString("Drucken in Russian"));
    }

    void loadReadsTheNamesAndNeitherLogsNorStores()
    {
        settings().setLanguage("de");
        // Settings say "de" but load is given Spanish. The translations follow the argument, and
        // settings stay unchanged with no log folder created.
        selection().load(Language::Spanish);
        QCOMPARE(m_translator->languages(), tables);
        QCOMPARE(m_translator->Uebersetzen("Drucken"), QString("Drucken in Spanish"));
        QCOMPARE(settings().language(), QString("de"));
        QVERIFY(!QFile::exists(file("Protokoll")));
    }

    void storedIndex_data()
    {
        // whenUnset is passed to storedIndex and is expected to matter only when no language key
        // is written.
        QTest::addColumn<QString>("stored"); // "-" writes no key
        QTest::addColumn<QString>("whenUnset");
        QTest::addColumn<int>("index");
        QTest::newRow("each code") << "es"
                                   << "en" << int(Language::Spanish);
        // Unknown, empty and upper-case codes all give index 0, the first language, rather than
        // the whenUnset default.
        QTest::newRow("unknown code is the first language") << "fr"
                                                            << "en" << int(Language::Chinese);
        QTest::newRow("empty code is the first language") << ""
                                                          << "en" << int(Language::Chinese);
        QTest::newRow("code in capitals is unknown") << "DE"
                                                     << "en" << int(Language::Chinese);
        QTest::newRow("unset is English") << "-"
                                          << "en" << int(Language::English);
        QTest::newRow("unset with the chick window's default") << "-"
                                                               << "de" << int(Language::German);
    }

    void storedIndex()
    {
        QFETCH(QString, stored);
        QFETCH(QString, whenUnset);
        QFETCH(int, index);
        if (stored != "-")
            settings().setLanguage(stored);
        QCOMPARE(selection().storedIndex(whenUnset), index);
    }

    void codesOutsideTheTable()
    {
        // Indexes below 0 or past the last language give "en".
        QCOMPARE(languageCodeOf(-1), QString("en"));
        QCOMPARE(languageCodeOf(tables.size()), QString("en"));
        QVERIFY(!isLanguageCode("fr"));
        QVERIFY(!isLanguageCode(""));
    }

private:
    QString file(const QString& name) const { return m_home->filePath(name); }
    Settings settings() const { return Settings(file("settings.ini")); }
    // A new selection for each call carries no state of its own; only the translator, the log and
    // settings.ini persist between calls.
    LanguageSelection selection() { return LanguageSelection(*m_translator, *m_log, settings()); }
    QString logText() const
    {
        QFile log(file("Protokoll/P20240305.txt"));
        // A missing log reads as an empty string, so a missing line fails the comparison.
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TTranslator> m_translator;
    std::unique_ptr<TProtokoll> m_log;
};

int runLanguageSelectionTest(int argc, char* argv[])
{
    LanguageSelectionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_language_selection.moc"
