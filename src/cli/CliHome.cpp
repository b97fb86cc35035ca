#include "CliHome.h"

#include "core/KorvaError.h"
#include "core/ProgramHome.h"
#include "data/HomeSeeder.h"
#include "data/Tdm.h"

#include <QFileInfo>

int runInProgramHome(const QString& folder, QTextStream& err, const std::function<int(Tdm&)>& run)
{
    const ProgramHome home = ProgramHome::resolve(folder);
    if (!QFileInfo::exists(home.settingsFile())) {
        err << QStringLiteral("no program home at %1 (settings.ini is missing)\n").arg(home.folder());
        return 1;
    }
    try {
        addShippedTexts(home);
    } catch (const KorvaError& e) {
        err << e.message() << '\n';
    }
    Tdm dm(home); // an unreadable database is reported on stderr by the data module
    if (!dm.connected())
        return 1;
    try {
        return run(dm);
    } catch (const KorvaError& e) {
        err << e.message() << '\n';
        return 1;
    }
}
