/*
 * Checks TTranslator, which keeps in-memory entries of key, original, translation and information,
 * and stores one table per language in an SQLite file. Uebersetzen creates entries without
 * touching the file. SprachenLaden lists the language tables and setSelectedIndex picks one;
 * Laden, Speichern and Bearbeiten then read, add to or edit that table. Each test gets an empty
 * folder from init, writes tables there with LanguageFixture, and reads them back to see what the
 * translator wrote. File and format errors are expected as KorvaError and caught by
 * throwsKorvaError.
 */
#include "DialogResponder.h"
#include "LanguageFixture.h"
#include "core/KorvaError.h"
#include "i18n/TTranslator.h"
#include "i18n/TranslationKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Row = LanguageFixture::Row;

namespace {
const QString english = QStringLiteral("English");
const QString spanish = QStringLiteral("Spanish");

// Returns the error message if the operation threw KorvaError and an empty string if it finished,
// so a non-empty result means it threw. An empty message is replaced by a placeholder to keep that
// rule, and other exceptions pass through.
QString throwsKorvaError(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const KorvaError& error) {
        return error.message().isEmpty() ? QStringLiteral("(empty message)") : error.message();
    }
    return {};
}

// Reloads the language list first, since the index depends on it; a name missing from the list
// gives index -1 and fails the compare. A failing QCOMPARE returns only from this helper, so the
// calling test carries on, already marked failed.
void select(TTranslator& translator, const QString& language)
{
    translator.SprachenLaden();
    translator.setSelectedIndex(translator.languages().indexOf(language));
    QCOMPARE(translator.selectedLanguage(), language);
}
} // namespace

class TTranslatorTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder per test function. The previous one is deleted when the pointer is
        // replaced, so no file survives into the next test, and m_file names a file that does not
        // exist yet.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_file = m_home->filePath(QStringLiteral("Translator.sqlite"));
    }

    void translationKey_data()
    {
        // Keys keep ASCII letters, digits and underscores and drop everything else. A key that
        // would start with a digit gets a leading "T", so "-5 g" becomes "T5g". A text without any
        // ASCII letter gives an empty key.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("umlaut dropped") << "Löschen"
                                        << "Lschen";
        QTest::newRow("hyphen dropped") << "Stall-Nr"
                                        << "StallNr";
        QTest::newRow("sentence") << "Sind Sie Sich sicher, dass Sie die Messreihe Nr."
                                  << "SindSieSichsicherdassSiedieMessreiheNr";
        QTest::newRow("underscore kept") << "a_b (c)"
                                         << "a_bc";
        QTest::newRow("leading digit") << "1. Woche"
                                       << "T1Woche";
        QTest::newRow("digit after dropped char") << "-5 g"
                                                  << "T5g";
        QTest::newRow("no ASCII letter") << "ø"
                                         << "";
        QTest::newRow("punctuation only") << "?"
                                          << "";
    }
    void translationKey()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(::translationKey(text), key);
    }

    void uebersetzenKeepsOneEntryPerKey()
    {
        TTranslator translator(m_file);
        // Unknown text returns itself and creates an entry whose translation is that text, with
        // the second argument as information.
        QCOMPARE(translator.Uebersetzen(QStringLiteral("Alle"), QStringLiteral("Filter")),
                 QStringLiteral("Alle"));
        QCOMPARE(translator.Uebersetzen(QStringLiteral("Alle")), QStringLiteral("Alle"));
        // Same key, so the entry's text answers, not the differently written argument.
        QCOMPARE(translator.Uebersetzen(QStringLiteral("ALLE")), QStringLiteral("Alle"));
        // All three calls share one entry, keyed by the first spelling met; the keys match
        // ignoring case.
        QCOMPARE(translator.liste().size(), 1);
        const TSprache& entry = translator.liste().first();
        QCOMPARE(entry.key, QStringLiteral("Alle"));
        QCOMPARE(entry.Original, QStringLiteral("Alle"));
        QCOMPARE(entry.Translation, QStringLiteral("Alle"));
        QCOMPARE(entry.Information, QStringLiteral("Filter"));
        // Uebersetzen alone did not create the file.
        QVERIFY(!QFile::exists(m_file));
    }

    void uebersetzenIgnoresTextsWithoutKey()
    {
        TTranslator translator(m_file);
        // Blank text and texts with an empty key return an empty string, not the text, and leave
        // no entry.
        for (const char* text : {"", "   ", "ø", "?"})
            QCOMPARE(translator.Uebersetzen(QString::fromUtf8(text)), QString());
        QVERIFY(translator.liste().isEmpty());
    }

    void generatedFileListsLanguagesInCodeOrder()
    {
        const QString file = copyOfGeneratedFile();
        TTranslator translator(file);
        translator.SprachenLaden();
        // Reloading the list after a selection drops the selection, as the -1 below shows, so
        // Laden has no language to read and throws.
        translator.setSelectedIndex(2);
        translator.SprachenLaden();
        // Sorted, the names must follow the codes cn, de, en, ru, es of the language setting.
        QCOMPARE(translator.languages(),
                 QStringList({QStringLiteral("Chinese - 中文"), QStringLiteral("Deutsch"),
                              QStringLiteral("English"), QStringLiteral("Russian - Русский"),
                              QStringLiteral("Spanish - Español")}));
        QCOMPARE(translator.selectedIndex(), -1);
        QVERIFY(!throwsKorvaError([&] { translator.Laden(); }).isEmpty());
    }

    void generatedFileTranslatesEveryGermanText()
    {
        // Reads the generated file in place, since nothing here writes to it.
        const QString file = QStringLiteral(KORVA_LANGUAGE_FILE);
        const QMap<QString, Row> german = LanguageFixture::rows(file, QStringLiteral("Deutsch"));
        QVERIFY(german.contains(QStringLiteral("Lschen")));
        // The German table is the reference: each of its translations equals its original.
        for (const Row& row : german)
            QCOMPARE(row.translation, row.original);
        // Every table, German included, must have exactly the German keys, a non-blank translation
        // for each key and the same original text.
        for (const QString& table : LanguageFixture::tables(file)) {
            const QMap<QString, Row> rows = LanguageFixture::rows(file, table);
            QCOMPARE(rows.keys(), german.keys());
            for (const Row& row : rows) {
                QVERIFY2(!row.translation.trimmed().isEmpty(), qPrintable(table + ": " + row.key));
                QCOMPARE(row.original, german.value(row.key).original);
            }
        }
    }

    void generatedFileTranslatesShownTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("translation");
        QTest::newRow("English") << "English"
                                 << "Löschen"
                                 << "Delete";
        QTest::newRow("Russian unit") << "Russian - Русский"
                                      << "g"
                                      << "г";
        QTest::newRow("Chinese") << "Chinese - 中文"
                                 << "Abbrechen"
                                 << "取消";
        QTest::newRow("Spanish") << "Spanish - Español"
                                 << "Stall-Nr"
                                 << "N.º de nave";
        QTest::newRow("German") << "Deutsch"
                                << "Kükenwiegung"
                                << "Kükenwiegung";
    }
    void generatedFileTranslatesShownTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, translation);
        TTranslator translator(copyOfGeneratedFile());
        // Met before the language is loaded: the loaded translation must replace the German text.
        QCOMPARE(translator.Uebersetzen(text), text);
        select(translator, language);
        // Laden must update the entry created above, so the second call returns the loaded
        // translation.
        translator.Laden();
        QCOMPARE(translator.Uebersetzen(text), translation);
    }

    void ladenKeepsTranslationsTheNewLanguageLacks()
    {
        // English has Lschen; Spanish lacks it and has an empty translation for Leer.
        LanguageFixture::addTable(m_file, english,
                                  {{"Drucken", "Drucken", "Print", ""}, {"Lschen", "Löschen", "Delete", ""}});
        LanguageFixture::addTable(m_file, spanish,
                                  {{"Drucken", "Drucken", "Imprimir", ""}, {"Leer", "Leer", "", ""}});
        TTranslator translator(m_file);
        select(translator, english);
        translator.Laden();
        select(translator, spanish);
        translator.Laden();
        // Loading Spanish over English replaces translations of shared keys, keeps entries Spanish
        // lacks and adds Leer, giving three entries.
        QCOMPARE(translator.Uebersetzen(QStringLiteral("Drucken")), QStringLiteral("Imprimir"));
        QCOMPARE(translator.Uebersetzen(QStringLiteral("Löschen")), QStringLiteral("Delete"));
        // An empty translation shows the German text.
        QCOMPARE(translator.Uebersetzen(QStringLiteral("Leer")), QStringLiteral("Leer"));
        QCOMPARE(translator.liste().size(), 3);
    }

    void speichernAddsNewEntriesAndLeavesRowsAlone()
    {
        // A folder name that must not confuse the way the file is opened.
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("a b#c?d")));
        const QString file = m_home->filePath(QStringLiteral("a b#c?d/Translator.sqlite"));
        LanguageFixture::addTable(file, english, {{"Drucken", "Drucken", "Print", "Menü"}});
        LanguageFixture::addTable(file, spanish, {});
        TTranslator translator(file);
        // Drucken is met before any Laden, so its entry holds "Drucken" as translation, yet the
        // file row below keeps "Print" and "Menü": Speichern does not overwrite existing rows.
        translator.Uebersetzen(QStringLiteral("Drucken"));
        translator.Uebersetzen(QStringLiteral("Neuer Text"), QStringLiteral("Hinweis"));
        select(translator, english);
        translator.Speichern();
        // A second save must not duplicate rows; two rows remain.
        translator.Speichern();

        const QMap<QString, Row> rows = LanguageFixture::rows(file, english);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value("Drucken"), Row({"Drucken", "Drucken", "Print", "Menü"}));
        // A new row gets the key, the text as both original and translation, and the information
        // given to Uebersetzen.
        QCOMPARE(rows.value("NeuerText"), Row({"NeuerText", "Neuer Text", "Neuer Text", "Hinweis"}));
        // Only the selected language's table is written.
        QVERIFY(LanguageFixture::rows(file, spanish).isEmpty());
    }

    void speichernCreatesAVanishedTable()
    {
        LanguageFixture::addTable(m_file, english, {});
        TTranslator translator(m_file);
        select(translator, english);
        // The table disappears after selection, so Speichern has to create it again before adding
        // the entry.
        LanguageFixture::exec(m_file, QStringLiteral("DROP TABLE English"));
        translator.Uebersetzen(QStringLiteral("Drucken"));
        translator.Speichern();
        QCOMPARE(LanguageFixture::rows(m_file, english).keys(), QStringList{"Drucken"});
    }

    void keySpellingFollowsTheFile()
    {
        LanguageFixture::addTable(m_file, english, {{"Alle", "Alle", "All", ""}});
        TTranslator translator(m_file);
        // The entry is created under "ALLE". Laden matches it to the file row "Alle" ignoring
        // case, so Speichern adds no second row.
        translator.Uebersetzen(QStringLiteral("ALLE"));
        select(translator, english);
        translator.Laden();
        translator.Speichern();
        QCOMPARE(LanguageFixture::rows(m_file, english).keys(), QStringList{"Alle"});

        DialogResponder dialogs;
        dialogs.answerTexts({QStringLiteral("Everything")});
        // Bearbeiten also matches "alle" ignoring case and writes the answer straight to the file
        // row, with no Speichern.
        QVERIFY(translator.Bearbeiten(QStringLiteral("alle")));
        QCOMPARE(LanguageFixture::rows(m_file, english).value("Alle").translation,
                 QStringLiteral("Everything"));
    }

    void quotesInALanguageNameStayInsideTheName()
    {
        // The name holds double quotes and a second statement; every operation below must treat it
        // as one table name.
        const QString evil = QStringLiteral("Eng\"lish\"; DROP TABLE \"Deutsch");
        LanguageFixture::addTable(m_file, QStringLiteral("Deutsch"), {{"Drucken", "Drucken", "Drucken", ""}});
        LanguageFixture::addTable(m_file, evil, {{"Drucken", "Drucken", "Print", ""}});
        TTranslator translator(m_file);
        select(translator, evil);
        translator.Laden();
        QCOMPARE(translator.Uebersetzen(QStringLiteral("Drucken")), QStringLiteral("Print"));
        translator.Uebersetzen(QStringLiteral("Neu"));
        translator.Speichern();
        DialogResponder dialogs;
        dialogs.answerTexts({QStringLiteral("Printout")});
        QVERIFY(translator.Bearbeiten(QStringLiteral("Drucken")));

        // Both tables still exist, and the table with the quoted name got the new row and the
        // edited translation.
        QCOMPARE(LanguageFixture::tables(m_file), QStringList({QStringLiteral("Deutsch"), evil}));
        const QMap<QString, Row> rows = LanguageFixture::rows(m_file, evil);
        QCOMPARE(rows.keys(), QStringList({"Drucken", "Neu"}));
        QCOMPARE(rows.value("Drucken").translation, QStringLiteral("Printout"));
    }

    void missingFileIsReportedNotCreated()
    {
        TTranslator translator(m_file);
        // Without a file Uebersetzen still works; only the file operations report errors.
        QCOMPARE(translator.Uebersetzen(QStringLiteral("Drucken")), QStringLiteral("Drucken"));
        QVERIFY(!throwsKorvaError([&] { translator.SprachenLaden(); }).isEmpty());
        QVERIFY(!QFile::exists(m_file));

        // The file vanishes after the language was chosen.
        LanguageFixture::addTable(m_file, english, {{"Drucken", "Drucken", "Print", ""}});
        // The language is selected while the file exists, and then the file is removed.
        select(translator, english);
        QVERIFY(QFile::remove(m_file));
        DialogResponder dialogs;
        dialogs.answerTexts({QStringLiteral("Print")});
        // Each file operation throws, and none of them recreates the file.
        QVERIFY(!throwsKorvaError([&] { translator.Laden(); }).isEmpty());
        QVERIFY(!throwsKorvaError([&] { translator.Speichern(); }).isEmpty());
        QVERIFY(!throwsKorvaError([&] { translator.Bearbeiten(QStringLiteral("Drucken")); }).isEmpty());
        QVERIFY(!QFile::exists(m_file));
        // Laden loaded nothing, so "Print" here is the dialog answer, kept in the entry although
        // Bearbeiten threw.
        QCOMPARE(translator.Uebersetzen(QStringLiteral("Drucken")), QStringLiteral("Print"));
    }

    void unreadableFileCarriesTheDriverText()
    {
        QFile garbage(m_file);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' are no database; the error must pass on the driver's own message.
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        TTranslator translator(m_file);
        QVERIFY(
            throwsKorvaError([&] { translator.SprachenLaden(); }).contains(QStringLiteral("not a database")));
    }

    void foreignTableIsNoLanguage()
    {
        // A table with other columns still shows up as a language, so selecting it works; Laden
        // rejects it, names the table and loads nothing.
        LanguageFixture::exec(m_file, QStringLiteral("CREATE TABLE Notizen (Bezeichnung TEXT, Text TEXT)"));
        LanguageFixture::exec(m_file, QStringLiteral("INSERT INTO Notizen VALUES ('Drucken', 'x')"));
        TTranslator translator(m_file);
        select(translator, QStringLiteral("Notizen"));
        QVERIFY(throwsKorvaError([&] { translator.Laden(); }).contains(QStringLiteral("Notizen")));
        QVERIFY(translator.liste().isEmpty());
    }

    void bearbeitenAsksAndStoresTheTranslation()
    {
        LanguageFixture::addTable(m_file, english, {{"Drucken", "Drucken", "Print", "Menü"}});
        TTranslator translator(m_file);
        select(translator, english);
        translator.Laden();

        DialogResponder dialogs;
        // The second answer, a cancel, is used further down.
        dialogs.answerTexts({QStringLiteral("Printout"), std::nullopt});
        QVERIFY(translator.Bearbeiten(QStringLiteral("Drucken")));
        // One dialog: an input box titled "Translate" that shows the original and is prefilled
        // with the current translation.
        QCOMPARE(dialogs.requests().size(), 1);
        const DialogRequest& request = dialogs.requests().first();
        QCOMPARE(request.kind, DialogRequest::Kind::InputText);
        QCOMPARE(request.title, QStringLiteral("Translate"));
        QCOMPARE(request.text, QStringLiteral("Drucken"));
        QCOMPARE(request.inputText, QStringLiteral("Print"));
        QCOMPARE(translator.Uebersetzen(QStringLiteral("Drucken")), QStringLiteral("Printout"));
        // The translator's remark in the row survives the edit.
        QCOMPARE(LanguageFixture::rows(m_file, english).value("Drucken"),
                 Row({"Drucken", "Drucken", "Printout", "Menü"}));

        // Cancelled: nothing changes.
        QVERIFY(translator.Bearbeiten(QStringLiteral("Drucken")));
        QCOMPARE(translator.Uebersetzen(QStringLiteral("Drucken")), QStringLiteral("Printout"));
        // No entry: no question.
        QVERIFY(!translator.Bearbeiten(QStringLiteral("Unbekannt")));
        // Two dialogs in all, because the unknown text asked nothing.
        QCOMPARE(dialogs.requests().size(), 2);
    }

    void bearbeitenOfANewTextReachesTheFileWithSpeichern()
    {
        LanguageFixture::addTable(m_file, english, {});
        TTranslator translator(m_file);
        translator.Uebersetzen(QStringLiteral("Neu"));
        DialogResponder dialogs;
        dialogs.answerTexts({QStringLiteral("New"), QStringLiteral("Fresh")});
        // No language chosen yet: only the entry changes.
        QVERIFY(translator.Bearbeiten(QStringLiteral("Neu")));
        select(translator, english);
        QVERIFY(translator.Bearbeiten(QStringLiteral("Neu")));
        // With a language chosen, Bearbeiten changes only rows that already exist; the entry
        // reaches the table, with its edited translation, once Speichern adds it.
        QVERIFY(LanguageFixture::rows(m_file, english).isEmpty());
        translator.Speichern();
        QCOMPARE(LanguageFixture::rows(m_file, english).value("Neu").translation, QStringLiteral("Fresh"));
    }

private:
    QString copyOfGeneratedFile()
    {
        // QFile::copy refuses to overwrite, which init's fresh folder rules out. qFatal ends the
        // whole run, because every caller needs the copy.
        if (!QFile::copy(QStringLiteral(KORVA_LANGUAGE_FILE), m_file))
            qFatal("cannot copy %s", KORVA_LANGUAGE_FILE);
        return m_file;
    }

    // Recreated by init for each test function.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_file;
};

int runTTranslatorTest(int argc, char* argv[])
{
    TTranslatorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translator.moc"
