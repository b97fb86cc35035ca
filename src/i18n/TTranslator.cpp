/*
 * Keeps the translation entries in memory, as a list with an index that ignores case, and moves
 * them between memory and one table of the language file. Uebersetzen looks up or creates entries
 * without the file. SprachenLaden fills the language names, setSelectedIndex picks one, and Laden
 * and Speichern then read or write that language's table, each opening the file only for its own
 * call. find and append keep m_liste and m_indexByKey in step; entries are only ever added, so
 * stored positions stay valid.
 */
#include "TTranslator.h"

#include "LanguageFile.h"
#include "TranslationKey.h"
#include "core/DialogService.h"
#include "core/KorvaError.h"

#include <QSqlRecord>

TTranslator::TTranslator(QString languageFile) : m_languageFile(std::move(languageFile)) {}

QString TTranslator::Uebersetzen(const QString& Wert, const QString& Information)
{
    // Blank text is neither translated nor recorded.
    if (Wert.trimmed().isEmpty())
        return {};
    const QString key = translationKey(Wert);
    // Text with no ASCII letter, digit or underscore, such as "äöü", has an empty key and gives an
    // empty result rather than the text itself.
    if (key.isEmpty())
        return {};
    if (const TSprache* entry = find(key))
        return entry->Translation.isEmpty() ? Wert : entry->Translation;
    // A first meeting stores the German text as both Original and Translation, so the row
    // Speichern writes shows German until someone translates it.
    append({key, Wert, Wert, Information});
    return Wert;
}

void TTranslator::SprachenLaden()
{
    LanguageFile file(m_languageFile, LanguageFile::Access::Read);
    // Every table in the file counts as a language, listed in name order; Laden later rejects a
    // table without the expected columns.
    QSqlQuery query =
        file.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type= 'table' ORDER BY name"));
    LanguageFile::exec(query);
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    m_languages = names;
    // The list may have changed, so an old index could now name another language.
    m_selectedIndex = -1;
}

void TTranslator::Laden()
{
    const QString& language = requireSelectedLanguage();
    LanguageFile file(m_languageFile, LanguageFile::Access::Read);
    // The table name cannot be bound as a parameter, so it is quoted into the statement text.
    QSqlQuery query = file.prepare(QStringLiteral("SELECT * FROM ") + LanguageFile::quoted(language));
    LanguageFile::exec(query);
    const QSqlRecord columns = query.record();
    const int bezeichnung = columns.indexOf(QStringLiteral("Bezeichnung"));
    const int original = columns.indexOf(QStringLiteral("Original"));
    const int translation = columns.indexOf(QStringLiteral("Translation"));
    const int information = columns.indexOf(QStringLiteral("Information"));
    // Columns are found by name, so their order in the table does not matter, and a wrong table is
    // rejected before any entry changes.
    if (bezeichnung < 0 || original < 0 || translation < 0 || information < 0)
        throw KorvaError(QStringLiteral("Die Tabelle %1 ist keine Sprachtabelle.").arg(language));
    while (query.next()) {
        // Stored keys go through translationKey again so that they match the keys Uebersetzen
        // makes.
        const QString key = translationKey(query.value(bezeichnung).toString());
        if (key.isEmpty())
            continue;
        TSprache* entry = find(key);
        if (!entry) {
            // A row for a text not met in this run becomes an entry of its own; its remark stays
            // empty unless the row has one.
            entry = &append({key, {}, {}, {}});
        } else {
            // The file's spelling of the key wins: the file compares keys with case, so an entry
            // first met as "ALLE" would otherwise never update the row "Alle" and would be stored
            // a second time.
            entry->key = key;
        }
        entry->Original = query.value(original).toString();
        entry->Translation = query.value(translation).toString();
        // Bearbeiten writes the remark back with the translation: an entry without the row's remark
        // would erase what a translator noted there.
        const QString remark = query.value(information).toString();
        if (!remark.isEmpty())
            entry->Information = remark;
    }
}

void TTranslator::Speichern()
{
    const QString& language = requireSelectedLanguage();
    LanguageFile file(m_languageFile, LanguageFile::Access::ReadWrite);
    // Closing the file without a commit rolls everything back: the rows go in all or not at all.
    file.transaction();
    // The table statement runs inside the same transaction as the inserts, before them.
    QSqlQuery create = file.prepare(LanguageFile::createTableSql(language));
    LanguageFile::exec(create);
    QSqlQuery insert = file.prepare(
        QStringLiteral("INSERT OR IGNORE INTO ") + LanguageFile::quoted(language) +
        QStringLiteral(" (Bezeichnung, Original, Translation, Information) ") + QStringLiteral("VALUES ") +
        QStringLiteral("(:Bezeichnung, :Original, :Translation, :Information)"));
    // One prepared statement is rebound and run for each entry; an exec that throws skips the
    // commit below.
    for (const TSprache& entry : std::as_const(m_liste)) {
        insert.bindValue(QStringLiteral(":Bezeichnung"), entry.key);
        insert.bindValue(QStringLiteral(":Original"), entry.Original);
        insert.bindValue(QStringLiteral(":Translation"), entry.Translation);
        insert.bindValue(QStringLiteral(":Information"), entry.Information);
        LanguageFile::exec(insert);
    }
    file.commit();
}

bool TTranslator::Bearbeiten(const QString& Wert)
{
    // The editor passes a key here, and translationKey returns a key unchanged, since it keeps
    // only those characters and never starts with a digit.
    TSprache* entry = find(translationKey(Wert));
    if (!entry)
        return false;
    DialogRequest request;
    request.kind = DialogRequest::Kind::InputText;
    request.title = QStringLiteral("Translate");
    request.text = entry->Original;
    request.inputText = entry->Translation;
    QString translation = entry->Translation;
    // A cancelled box leaves the entry as it was but still counts as found.
    if (DialogService::instance().askText(request, translation)) {
        entry->Translation = translation;
        // With no language selected the new translation stays only in memory.
        if (m_selectedIndex >= 0)
            entry->Speichern(m_languageFile, selectedLanguage());
    }
    return true;
}

void TTranslator::setSelectedIndex(int index)
{
    // For example, with three languages both 3 and -5 give -1.
    m_selectedIndex = index >= 0 && index < m_languages.size() ? index : -1;
}

QString TTranslator::selectedLanguage() const
{
    return m_selectedIndex >= 0 ? m_languages.at(m_selectedIndex) : QString();
}

TSprache* TTranslator::find(const QString& key)
{
    // Lower-casing both here and in append makes "Alle" and "ALLE" the same entry.
    const auto it = m_indexByKey.constFind(key.toLower());
    return it == m_indexByKey.constEnd() ? nullptr : &m_liste[*it];
}

TSprache& TTranslator::append(TSprache entry)
{
    // The size before the append is the position the new entry takes.
    m_indexByKey.insert(entry.key.toLower(), m_liste.size());
    m_liste.append(std::move(entry));
    // The reference holds only until the next append, which may move the list's storage.
    return m_liste.last();
}

const QString& TTranslator::requireSelectedLanguage() const
{
    if (m_selectedIndex < 0)
        throw KorvaError(QStringLiteral("Keine Sprache ausgewählt."));
    return m_languages.at(m_selectedIndex);
}
