/*
 * Reads the [Cloud] and [General] entries from the settings file on every call, so a changed file
 * takes effect at once.
 */
#include "CloudSettings.h"

QString CloudSettings::defaultUrl()
{
    return QStringLiteral("https://cloud.korva-scales.example/cloud/korva/public");
}

QString CloudSettings::GetUrl(int mode) const
{
    QString base = m_settings.file().readString(QStringLiteral("Cloud"), QStringLiteral("url"));
    // An empty or missing url falls back to the built-in default.
    if (base.isEmpty())
        base = defaultUrl();
    // With IngestUrl the base gets "/android" appended; any other mode returns the base unchanged.
    return mode == IngestUrl ? base + QStringLiteral("/android") : base;
}

QString CloudSettings::GetPw() const
{
    return m_settings.file().readString(QStringLiteral("Cloud"), QStringLiteral("pw"));
}

QString CloudSettings::caFile() const
{
    return m_settings.file().readString(QStringLiteral("Cloud"), QStringLiteral("cafile"));
}

QString CloudSettings::mode() const
{
    // "0" when the entry is missing.
    return m_settings.file().readString(QStringLiteral("General"), QStringLiteral("mode"),
                                        QStringLiteral("0"));
}

bool CloudSettings::setMode(const QString& mode)
{
    return m_settings.file().writeString(QStringLiteral("General"), QStringLiteral("mode"), mode);
}
