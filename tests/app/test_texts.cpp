// Every text the program passes to the translator must be in the language file, in every
// language, so no window ever shows German to a user who chose another language.
#include "i18n/TranslationKey.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The texts of tr(QStringLiteral("…")) and Uebersetzen(QStringLiteral("…")) calls, with adjacent
// literals joined as the compiler joins them.
QStringList translatedTexts(const QString& source)
{
    // Group 1 takes the whole run of one or more adjacent string literals inside QStringLiteral. A
    // literal may hold any character except a quote or backslash, or a backslash followed by one
    // character, so escaped quotes do not end it.
    static const QRegularExpression call(QStringLiteral(
        "(?:\\btr|Uebersetzen)\\(\\s*QStringLiteral\\(((?:\\s*\"(?:[^\"\\\\]|\\\\.)*\")+)\\s*\\)"));
    // Used on that run, it takes out each literal's contents in turn so they can be joined.
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList texts;
    auto calls = call.globalMatch(source);
    while (calls.hasNext()) {
        QString text;
        auto parts = literal.globalMatch(calls.next().captured(1));
        while (parts.hasNext())
            text += parts.next().captured(1);
        // Only escaped quotes and backslashes are undone; other escapes such as \n stay as two
        // characters.
        text.replace(QStringLiteral("\\\""), QStringLiteral("\""))
            .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        texts << text;
    }
    return texts;
}

} // namespace

class TestTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scannerJoinsAdjacentLiterals()
    {
        // Two tr calls, one with two adjacent literals, and an Uebersetzen call with escaped
        // quotes.
        const QString code = "x = tr(QStringLiteral(\"Eins \" \"zwei\")) + tr(QStringLiteral(\"drei\"));\n"
                             "m_dm.Translator1.Uebersetzen(QStringLiteral(\"vier \\\"fünf\\\"\"));";
        QCOMPARE(translatedTexts(code), QStringList({"Eins zwei", "drei", "vier \"fünf\""}));
    }

    void everyTranslatedTextIsInEveryLanguage()
    {
        QStringList texts;
        QDirIterator files(QStringLiteral(KORVA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            texts += translatedTexts(QString::fromUtf8(file.readAll()));
        }
        // Guards against a scanner that finds nothing, which would let the check below pass with
        // no texts.
        QVERIFY2(texts.size() > 50, "the scanner finds the program's texts");

        // A named connection, so the default connection is not replaced.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "texts");
        db.setDatabaseName(QStringLiteral(KORVA_LANGUAGE_FILE));
        QVERIFY(db.open());
        QStringList missing;
        {
            QSqlQuery tables("SELECT name FROM sqlite_master WHERE type = 'table'", db);
            QStringList names;
            while (tables.next())
                names << tables.value(0).toString();
            // The language file must hold exactly five tables. Each one is checked on its own
            // against every text.
            QCOMPARE(names.size(), 5);
            for (const QString& table : names) {
                QSet<QString> keys;
                QSqlQuery rows(QString("SELECT Bezeichnung, Translation FROM \"%1\"").arg(table), db);
                while (rows.next()) {
                    // A row whose Translation is empty or only spaces does not count as
                    // translated.
                    if (!rows.value(1).toString().trimmed().isEmpty())
                        keys.insert(rows.value(0).toString().toLower());
                }
                for (const QString& text : std::as_const(texts)) {
                    // Keys are compared in lower case, and texts whose translationKey is empty are
                    // skipped.
                    const QString key = translationKey(text).toLower();
                    if (!key.isEmpty() && !keys.contains(key))
                        missing << table + ": " + text;
                }
            }
        }
        // The queries lived in the inner block and db is reset, so no handle is still using the
        // connection when removeDatabase drops it.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("texts");
        // The same text can be found in several source files, but it is reported once per table.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"
