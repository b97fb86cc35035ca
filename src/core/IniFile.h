#pragma once

#include <QString>
#include <QStringList>

// A Windows-style ini file ("[Section]" lines and "key=value" lines), read and written the way the
// program's settings files have always been: section and key names compare without regard to case,
// values are taken literally (no quoting, no escapes), and lines the program does not touch stay as
// they are. Every call opens the file, does one thing and closes it again; nothing is cached, so a
// setting changed by another window is seen at once.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Writes one key, creating the section and the file when they are missing. The file is replaced
    // atomically (AtomicFile), so an interrupted write never leaves half a settings file behind.
    // A file holding a password ([Cloud] pw, an old [server] passwort) is written readable by its
    // owner alone. Returns false when the file cannot be written; the old one is then unchanged.
    bool writeString(const QString& section, const QString& key, const QString& value);
    // The same, for a caller that says why: throws KorvaError naming the file and the reason.
    void setString(const QString& section, const QString& key, const QString& value);

private:
    QStringList readLines() const;

    QString m_path;
};
