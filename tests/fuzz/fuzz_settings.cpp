// settings.ini as the user, an older version or another program left it. Reading every setting
// must not crash, and a setting the program writes must read back as written while a setting it
// did not touch keeps its value.
#include "FuzzFile.h"
#include "core/Settings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzFile::write(QStringLiteral("settings.ini"), data, size);
    Settings settings(path);
    settings.scaleName();
    settings.getCloud();
    settings.unit();
    settings.comPort();
    const QString language = settings.language();
    const QString distributor = settings.distributor();
    const QString database = settings.databasePath();

    if (!settings.setComPort(QStringLiteral("COM7")) || settings.comPort() != QStringLiteral("COM7"))
        std::abort();
    if (!settings.setUnit(QStringLiteral("lbs")) || settings.unit() != QStringLiteral("lbs"))
        std::abort();
    if (settings.language() != language)
        std::abort();
    if (settings.distributor() != distributor || settings.databasePath() != database)
        std::abort();
    IniFile& ini = settings.file();
    if (!ini.writeString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("a = b ; c")) ||
        ini.readString(QStringLiteral("fuzz"), QStringLiteral("KEY")) != QStringLiteral("a = b ; c"))
        std::abort();
    return 0;
}
