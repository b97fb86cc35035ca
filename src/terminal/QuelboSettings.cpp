/*
 * Reads and writes the terminal tool's settings through IniFile. Port and line settings go under
 * "Comparameter" and the window position under "Programmparameter". load starts from the struct's
 * defaults and overwrites each value the file supplies. save writes every field in turn and stops
 * at the first write that fails.
 */
#include "QuelboSettings.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString comSection = QStringLiteral("Comparameter");
const QString programSection = QStringLiteral("Programmparameter");

// A value that does not parse as a whole number, for instance "abc" or an empty text, yields
// defaultValue.
qint64 readInteger(const IniFile& ini, const QString& section, const QString& key, qint64 defaultValue)
{
    bool ok = false;
    const qint64 value = ini.readString(section, key).toLongLong(&ok);
    return ok ? value : defaultValue;
}
} // namespace

QuelboSettings QuelboSettings::load(const QString& path)
{
    const IniFile ini(path);
    QuelboSettings s;
    s.Comport = ini.readString(comSection, QStringLiteral("Comport"), s.Comport);
    s.Baud = ini.readString(comSection, QStringLiteral("Baud"), s.Baud);
    // Stored as a signed integer; the word is the same either way.
    s.Flags = quint32(readInteger(ini, comSection, QStringLiteral("Flags"), s.Flags));
    s.Bits = qint32(readInteger(ini, comSection, QStringLiteral("Bits"), s.Bits));
    const QString parity = ini.readString(comSection, QStringLiteral("Parity"));
    // Only the first character is kept, so "even" gives 'e'. An empty value leaves the default
    // 'n'.
    if (!parity.isEmpty())
        s.Parity = parity.at(0).toLatin1();
    s.Dateiname = ini.readString(comSection, QStringLiteral("Dateiname"));
    s.Top = int(readInteger(ini, programSection, QStringLiteral("Top"), s.Top));
    s.Left = int(readInteger(ini, programSection, QStringLiteral("Left"), s.Left));
    return s;
}

bool QuelboSettings::save(const QString& path) const
{
    // The folder is created first, so the first save in a fresh program home can create the file.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    IniFile ini(path);
    // The && chain stops at the first failed write. The keys after it are not written, and the
    // call returns false.
    return ini.writeString(comSection, QStringLiteral("Comport"), Comport) &&
           ini.writeString(comSection, QStringLiteral("Baud"), Baud) &&
           ini.writeString(comSection, QStringLiteral("Flags"), QString::number(Flags)) &&
           ini.writeString(comSection, QStringLiteral("Parity"), QString(QLatin1Char(Parity))) &&
           ini.writeString(comSection, QStringLiteral("Bits"), QString::number(Bits)) &&
           ini.writeString(comSection, QStringLiteral("Dateiname"), Dateiname) &&
           ini.writeString(programSection, QStringLiteral("Top"), QString::number(Top)) &&
           ini.writeString(programSection, QStringLiteral("Left"), QString::number(Left));
}
