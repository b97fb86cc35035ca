#pragma once

#include "core/Settings.h"

// The cloud service's part of settings.ini, read on every call.
class CloudSettings
{
public:
    explicit CloudSettings(const Settings& settings) : m_settings(settings) {}

    static constexpr int IngestUrl = 0;
    static constexpr int PortalUrl = 1;
    static QString defaultUrl();

    // Mode 0: the ingest URL every request goes to; mode 1: the web portal.
    QString GetUrl(int mode) const;
    QString GetPw() const;
    // A PEM file with a further trusted certificate authority (a self-hosted service); empty for
    // the system's roots alone.
    QString caFile() const;

    // [General] mode: "0" not chosen yet, "1" cloud service, "2" own server database.
    QString mode() const;
    bool setMode(const QString& mode);

private:
    Settings m_settings;
};
