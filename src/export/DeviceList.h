#pragma once

#include <QDate>
#include <QString>

class Tdm;

// The device list: every house/scale pair of the houses list as a semicolon-separated text,
// appended to one file per day in the system's 8-bit code page with CR LF line ends.
class DeviceList
{
public:
    explicit DeviceList(Tdm& dm);

    // The menu "Export/Import": asks whether to import or export; only "Exportieren" goes on and
    // appends the list to the day's file in `folder`. Returns the file written, or empty.
    QString ExportImport1Click(const QString& folder, const QDate& day = QDate::currentDate()) const;

    // Head line, one line per row of the houses list, one empty line; lines joined by CR LF.
    QString exportdevicelist() const;
    // Appends the list to the day's file in `folder` and returns that file's path. Throws KorvaError.
    QString appendToDayFile(const QString& folder, const QDate& day) const;

    // "Geräteliste <short date>.txt"; a "/" of the date format would make it a path and becomes "-".
    static QString fileName(const QDate& day);
    // Appends `text` and a line break to `fileName` in the code page `codePage`, creating the file
    // when it is missing. Characters the code page lacks become "?". Throws KorvaError; the file is
    // then as it was.
    static void appendtextfile(const QString& text, const QString& fileName, const QString& codePage);

    // The code page of settings.ini ([General] codepage), "windows-1252" when unset.
    QString codePage() const;

private:
    Tdm& m_dm;
};
