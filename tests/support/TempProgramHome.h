#pragma once

#include "core/ProgramHome.h"
#include "core/Settings.h"

#include <QTemporaryDir>

// A fresh program home for one test: settings.ini, an empty korva.db with the full schema and
// the language file, exactly as a first start seeds them. Removed with the object.
class TempProgramHome
{
public:
    TempProgramHome();

    const ProgramHome& home() const { return m_home; }
    QString path() const { return m_home.folder(); }
    QString filePath(const QString& name) const { return m_home.filePath(name); }
    Settings settings() const { return Settings(m_home.settingsFile()); }

private:
    QTemporaryDir m_dir;
    ProgramHome m_home;
};
