#pragma once

#include "IniFile.h"

// settings.ini of the program home with the keys the program knows, each with its default. Reads
// go to the file every time (see IniFile); nothing is cached.
class Settings
{
public:
    explicit Settings(const QString& iniPath);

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

    IniFile& file() { return m_ini; }
    const IniFile& file() const { return m_ini; }

private:
    IniFile m_ini;
};
