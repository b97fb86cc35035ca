#pragma once

#include <QString>

// The folder that holds settings.ini, korva.db, Translator.sqlite, Protokoll/ and Logos/: what a
// Windows installation keeps next to the program. Chosen, in this order, by the command line
// (--home DIR), the environment (KORVA_HOME), the executable's own folder when it holds a
// settings.ini (portable install), and finally the per-user data folder.
class ProgramHome
{
public:
    explicit ProgramHome(QString folder);

    // `explicitFolder` is what --home gave (empty when absent).
    static ProgramHome resolve(const QString& explicitFolder = {});

    const QString& folder() const { return m_folder; }
    QString filePath(const QString& name) const;
    QString settingsFile() const { return filePath(QStringLiteral("settings.ini")); }
    QString databaseFile() const { return filePath(QStringLiteral("korva.db")); }
    QString languageFile() const { return filePath(QStringLiteral("Translator.sqlite")); }

private:
    QString m_folder;
};
