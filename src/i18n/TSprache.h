#pragma once

#include <QString>

// One translation entry. `key` is what the language file calls "Bezeichnung" (see translationKey).
struct TSprache
{
    QString key;
    QString Original;
    QString Translation;
    QString Information;

    // Writes this entry over its row in the table `Sprache` of the language file. A row that does not
    // exist yet is not created: new entries reach the file through TTranslator::Speichern.
    void Speichern(const QString& languageFile, const QString& Sprache) const;
};
