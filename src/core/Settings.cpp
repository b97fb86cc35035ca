#include "Settings.h"

namespace {
const QString general = QStringLiteral("General");
}

Settings::Settings(const QString& iniPath) : m_ini(iniPath) {}

QString Settings::databasePath() const
{
    return m_ini.readString(QStringLiteral("DB"), QStringLiteral("path"));
}
QString Settings::language() const
{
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
