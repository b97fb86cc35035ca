/*
 * Reads and writes the customer letterhead in the settings file's General group: four lines keyed
 * txt1 to txt4, and the logo path under png. The report and the dialog read the same keys but
 * treat empty values differently, and save writes them back. LogoPicture turns png into an image
 * and rereads it only when the named file's path, modification time or size changes.
 */
#include "Letterhead.h"

#include "core/Branding.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString general = QStringLiteral("General");

QString lineKey(int i)
{
    return QStringLiteral("txt%1").arg(i + 1);
}

} // namespace

namespace Letterhead {

QStringList defaults()
{
    // The maker's address is the one its about box shows; only the company line is the full name.
    const Distributor maker = *distributorAt(0);
    return {QStringLiteral("Vondral Technology GmbH"), maker.street, maker.town, maker.web};
}

QStringList reportLines(const IniFile& ini)
{
    QStringList lines = defaults();
    for (int i = 0; i < Lines; ++i) {
        const QString value = ini.readString(general, lineKey(i));
        if (!value.isEmpty())
            lines[i] = value;
    }
    return lines;
}

QStringList dialogLines(const IniFile& ini)
{
    QStringList lines = defaults();
    for (int i = 0; i < Lines; ++i)
        lines[i] = ini.readString(general, lineKey(i), lines[i]);
    return lines;
}

QString logoFile(const IniFile& ini, const QString& programFolder)
{
    const QString png = ini.readString(general, QStringLiteral("png"));
    // QDir::filePath keeps an absolute png path unchanged and joins a relative one to the program
    // folder.
    return png.isEmpty() ? QString() : QDir(programFolder).filePath(png);
}

bool save(IniFile& ini, const QStringList& lines, const QString& logo)
{
    bool written = true;
    // When the logo is empty or its file is missing, the earlier png entry is left as it is.
    if (!logo.isEmpty() && QFileInfo::exists(logo))
        written = ini.writeString(general, QStringLiteral("png"), logo);
    for (int i = 0; i < Lines; ++i)
        written = ini.writeString(general, lineKey(i), lines.value(i)) && written;
    return written;
}

QString copyIntoLogos(const QString& chosen, const QString& programFolder)
{
    const QDir home(programFolder);
    home.mkpath(QStringLiteral("Logos"));
    const QString copy = home.filePath(QStringLiteral("Logos/") + QFileInfo(chosen).fileName());
    QFile::copy(chosen, copy); // never replaces a file that is there
    // The path is returned whether or not the copy was made.
    return copy;
}

LogoPicture::LogoPicture(QString programFolder) : m_programFolder(std::move(programFolder)) {}

QImage LogoPicture::image()
{
    const QString file =
        logoFile(IniFile(QDir(m_programFolder).filePath(QStringLiteral("settings.ini"))), m_programFolder);
    const QFileInfo info(file);
    const QDateTime modified = file.isEmpty() ? QDateTime() : info.lastModified();
    const qint64 size = file.isEmpty() ? -1 : info.size();
    // With no logo, the empty name, null time and size −1 equal the members' initial values, so a
    // first call without a logo loads nothing.
    if (file != m_file || modified != m_modified || size != m_size) {
        m_file = file;
        m_modified = modified;
        m_size = size;
        m_image = file.isEmpty() ? QImage() : QImage(file);
    }
    return m_image;
}

} // namespace Letterhead
