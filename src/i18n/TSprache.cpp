/*
 * Writes one entry back over its row in a language table, found by its key; an UPDATE that matches
 * no row changes nothing, so this cannot add entries.
 */
#include "TSprache.h"

#include "LanguageFile.h"

void TSprache::Speichern(const QString& languageFile, const QString& Sprache) const
{
    LanguageFile file(languageFile, LanguageFile::Access::ReadWrite);
    QSqlQuery query =
        file.prepare(QStringLiteral("UPDATE ") + LanguageFile::quoted(Sprache) +
                     QStringLiteral(" SET Original = :Original, Translation = :Translation, ") +
                     QStringLiteral("Information = :Information WHERE Bezeichnung = :Bezeichnung"));
    query.bindValue(QStringLiteral(":Original"), Original);
    query.bindValue(QStringLiteral(":Translation"), Translation);
    query.bindValue(QStringLiteral(":Information"), Information);
    // The WHERE compares the key as stored, which is why Laden copies the file's spelling of each
    // key into the entry.
    query.bindValue(QStringLiteral(":Bezeichnung"), key);
    LanguageFile::exec(query);
}
