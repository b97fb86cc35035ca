#pragma once

#include "IniFile.h"

// settings.ini of the program home with the keys the program knows, each with its default. Reads
// go to the file every time (see IniFile); nothing is cached.
class Settings
{
public:
    explicit Settings(const QString& iniPath);

    // The database file named by [DB] path. A relative path is taken from the folder of settings.ini
    // (the program home), never from the current directory, so a home keeps its database wherever it
    // is copied or moved. Empty when the key is empty or missing.
    QString databasePath() const;
    QString language() const;    // "cn", "de", "en", "ru" or "es"; default "en"
    QString distributor() const; // default "vondral"
    QString scaleName() const;   // default "vondral"
    QString getCloud() const;    // "0" hides the upload menu
    QString unit() const;        // "g" or "lbs"; default "g"
    QString comPort() const;     // default "COM1"

    bool setLanguage(const QString& code);
    bool setUnit(const QString& unit);
    bool setComPort(const QString& port);

    // Writes an absolute [DB] path that names a file inside the folder of settings.ini as a path
    // relative to that folder, as a fresh home has it. Older homes carry the absolute path, so a copy
    // of such a home would go on writing the original's database and a moved one would find none. An
    // absolute path elsewhere (a database shared on purpose) and a relative one stay as they are.
    // Returns whether the key was rewritten; throws KorvaError when settings.ini cannot be written,
    // which then stays as it was.
    bool makeDatabasePathRelative();

    IniFile& file() { return m_ini; }
    const IniFile& file() const { return m_ini; }

private:
    IniFile m_ini;
};
