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

    // Why `folder`, given with --home, cannot name a program home: it is empty (which would quietly
    // mean the default home) or holds a line break or another control character (settings.ini keeps
    // the database's path on one line). Empty when it can.
    static QString folderNameProblem(const QString& folder);

    // Why nothing can be written into the folder ("<folder>: Read-only file system", "<folder>: No
    // space left on device"), found by writing a small file there and removing it; empty when that
    // works.
    QString writeProblem() const;

    const QString& folder() const { return m_folder; }
    QString filePath(const QString& name) const;
    QString settingsFile() const { return filePath(QStringLiteral("settings.ini")); }
    QString databaseFile() const { return filePath(QStringLiteral("korva.db")); }
    QString languageFile() const { return filePath(QStringLiteral("Translator.sqlite")); }

private:
    QString m_folder;
};
