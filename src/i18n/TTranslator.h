#pragma once

#include "TSprache.h"

#include <QHash>
#include <QList>
#include <QStringList>

// Translates the German texts of the program into the selected language. The translations live in
// the language file, one table per language named after the language; the file is opened only for
// the duration of an operation. Texts met for the first time become entries of their own (German
// shown until translated) and reach the file with Speichern.
class TTranslator
{
public:
    static constexpr const char* Version = "3.0 (12.02.2020)";

    explicit TTranslator(QString languageFile);

    // The translation of `Wert` in the loaded language; never touches the file, so it keeps working
    // (in German) when the file is missing.
    QString Uebersetzen(const QString& Wert, const QString& Information = {});
    // Reads the language names from the file; afterwards no language is selected.
    void SprachenLaden();
    // Loads the selected language. Texts its table lacks keep the translation they had.
    void Laden();
    // Stores the entries of this run in the selected language's table, leaving existing rows alone.
    void Speichern();
    // Asks the user for the translation of `Wert`; false when no entry has its key.
    bool Bearbeiten(const QString& Wert);

    const QStringList& languages() const { return m_languages; }
    int selectedIndex() const { return m_selectedIndex; }
    // Any index outside the list selects nothing.
    void setSelectedIndex(int index);
    QString selectedLanguage() const;

    // The entries in the order they were created, for the editor window.
    const QList<TSprache>& liste() const { return m_liste; }
    const QString& languageFile() const { return m_languageFile; }

private:
    // The entry with the key of `key` (compared without case), or nullptr.
    TSprache* find(const QString& key);
    TSprache& append(TSprache entry);
    // Throws KorvaError when nothing is selected.
    const QString& requireSelectedLanguage() const;

    QString m_languageFile;
    QStringList m_languages;
    int m_selectedIndex = -1;
    QList<TSprache> m_liste;
    QHash<QString, qsizetype> m_indexByKey; // lower-cased key -> position in m_liste
};
