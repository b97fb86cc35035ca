/*
 * Typed access to settings.ini through an IniFile: getters read one [General] key with a fixed
 * default, setters write one and report success, and the database path lives under [DB] path.
 * databasePath resolves a relative entry against the ini file's folder; makeDatabasePathRelative
 * rewrites an absolute entry as a relative one only when the file lies inside that folder.
 */
#include "Settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString general = QStringLiteral("General");
const QString databaseSection = QStringLiteral("DB");
const QString databaseKey = QStringLiteral("path");

QString folderOf(const IniFile& ini)
{
    return QFileInfo(ini.path()).absolutePath();
}

// `path` with its folder spelled as the file system finds it, so that a home reached through a link
// (or named through one in settings.ini) is still seen to hold the file. The file's own name is not
// followed: a link in the home named korva.db is the home's database, wherever it points.
QString throughRealFolder(const QString& path)
{
    const QFileInfo file(path);
    // canonicalFilePath is empty when the folder does not exist; the cleaned absolute path is used
    // then.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath())
                            : QDir(folder).filePath(file.fileName());
}

} // namespace

Settings::Settings(const QString& iniPath) : m_ini(iniPath) {}

QString Settings::databasePath() const
{
    const QString path = m_ini.readString(databaseSection, databaseKey);
    if (path.isEmpty())
        return path;
    // An absolute entry comes back cleaned; a relative one joins the ini's folder, e.g. "korva.db"
    // under /home/u/korva gives /home/u/korva/korva.db and "../x.db" gives /home/u/x.db.
    return QDir::cleanPath(QDir(folderOf(m_ini)).filePath(path));
}

bool Settings::makeDatabasePathRelative()
{
    const QString written = m_ini.readString(databaseSection, databaseKey);
    // Empty or already relative: nothing to rewrite, and false says the file was left alone.
    if (written.isEmpty() || QDir::isRelativePath(written))
        return false;
    const QString folder = folderOf(m_ini);
    const QString real = QFileInfo(folder).canonicalFilePath();
    // The home in its real form, so both sides of relativeFilePath are spelled through the same
    // links.
    const QString home = real.isEmpty() ? QDir::cleanPath(folder) : real;
    const QString relative = QDir(home).relativeFilePath(throughRealFolder(written));
    // Home /data/korva: written /data/korva/db/korva.db gives "db/korva.db", inside;
    // /data/other.db gives "../other.db" and the home itself gives ".", both rejected, as is an
    // absolute result that relativeFilePath returns when no relative path exists.
    const bool inside = !relative.isEmpty() && relative != QStringLiteral(".") &&
                        relative != QStringLiteral("..") && !relative.startsWith(QStringLiteral("../")) &&
                        QDir::isRelativePath(relative);
    if (!inside)
        return false;
    // setString, not writeString: a failed write reaches the caller as a KorvaError instead of a
    // quiet false.
    m_ini.setString(databaseSection, databaseKey, relative);
    return true;
}
QString Settings::language() const
{
    // Each getter reads the file anew and falls back to its default when the key is missing.
    return m_ini.readString(general, QStringLiteral("lang"), QStringLiteral("en"));
}
QString Settings::distributor() const
{
    return m_ini.readString(general, QStringLiteral("distributor"), QStringLiteral("vondral"));
}
QString Settings::scaleName() const
{
    return m_ini.readString(general, QStringLiteral("scalename"), QStringLiteral("vondral"));
}
QString Settings::getCloud() const
{
    return m_ini.readString(general, QStringLiteral("getcloud"), QStringLiteral("0"));
}
QString Settings::unit() const
{
    return m_ini.readString(general, QStringLiteral("unit"), QStringLiteral("g"));
}
QString Settings::comPort() const
{
    return m_ini.readString(general, QStringLiteral("comport"), QStringLiteral("COM1"));
}

bool Settings::setLanguage(const QString& code)
{
    // False when the file cannot be written; the old file then stays unchanged.
    return m_ini.writeString(general, QStringLiteral("lang"), code);
}
bool Settings::setUnit(const QString& unit)
{
    return m_ini.writeString(general, QStringLiteral("unit"), unit);
}
bool Settings::setComPort(const QString& port)
{
    return m_ini.writeString(general, QStringLiteral("comport"), port);
}
