#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

class IniFile;

// The customer's letterhead the report prints in its page header: four lines (company, street,
// postcode and town, web site) and a logo picture, kept in settings.ini under General as txt1 to
// txt4 and png. The letterhead dialog writes them; the report reads them.
namespace Letterhead {

constexpr int Lines = 4;

// The maker's own letterhead, shown until the customer enters theirs.
QStringList defaults();
// The lines as the report prints them: a missing key or an empty value gives that line's default.
QStringList reportLines(const IniFile& ini);
// The lines as the dialog shows them: a missing key gives the default, an empty value stays empty,
// so a line the customer cleared on purpose is not filled in again behind their back.
QStringList dialogLines(const IniFile& ini);
// The logo file png names, or empty. A relative name is taken from the program home, where the
// dialog keeps its copies.
QString logoFile(const IniFile& ini, const QString& programFolder);
// Writes the lines as they are (empty lines as empty values) and png when `logo` names an existing
// file. Returns false when settings.ini could not be written.
bool save(IniFile& ini, const QStringList& lines, const QString& logo);
// Copies `chosen` into the home's folder "Logos" under its own name and returns the copy's path. A
// file of that name already there is kept: it may be the logo of an earlier report.
QString copyIntoLogos(const QString& chosen, const QString& programFolder);

// The logo picture settings.ini names at the moment it is asked for: null when png is empty or
// names no picture. The file is read again only when png or the file changes.
class LogoPicture
{
public:
    explicit LogoPicture(QString programFolder);
    QImage image();

private:
    QString m_programFolder;
    QString m_file;
    QDateTime m_modified;
    qint64 m_size = -1;
    QImage m_image;
};

} // namespace Letterhead
