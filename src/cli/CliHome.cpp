#include "CliHome.h"

#include "core/KorvaError.h"
#include "core/ProgramHome.h"
#include "data/HomeSeeder.h"
#include "data/Tdm.h"
#include "i18n/LanguageSelection.h"

#include <QDir>
#include <QFileInfo>

int runInProgramHome(const QString& folder, QTextStream& err, const std::function<int(Tdm&)>& run)
{
    const ProgramHome home = ProgramHome::resolve(folder);
    if (!QFileInfo::exists(home.settingsFile())) {
        err << QStringLiteral("no program home at %1 (settings.ini is missing)\n").arg(home.folder());
        return 1;
    }
    try {
        updateHomeSettings(home);
    } catch (const KorvaError& e) {
        // The database is still found through the path as it was.
        err << e.message() << '\n';
    }
    try {
        addShippedTexts(home);
    } catch (const KorvaError& e) {
        err << e.message() << '\n';
    }
    bool told = false;
    Tdm dm(home); // an unreadable database is reported on stderr by the data module
    if (!dm.connected())
        return 1;
    // A command whose log lines cannot be written still does its work; the script hears of it once.
    dm.Protokoll1.setFailureListener([&err, &told](const QString& failure) {
        if (failure.isEmpty() || told)
            return;
        told = true;
        err << "the daily log is not being written: " << failure << '\n';
    });
    try {
        return run(dm);
    } catch (const KorvaError& e) {
        err << e.message() << '\n';
        return 1;
    }
}

namespace {

// A home made here is the same as the one the desktop program makes on its first start.
int initHome(const CliCall& call, QTextStream& out, QTextStream& err)
{
    const ProgramHome home = ProgramHome::resolve(call.home);
    try {
        seedProgramHome(home);
        addShippedTexts(home);
    } catch (const KorvaError& e) {
        err << e.message() << '\n';
        return 1;
    }
    out << QDir::toNativeSeparators(QFileInfo(home.folder()).absoluteFilePath()) << '\n';
    return 0;
}

} // namespace

QList<CliCommand> homeCommands()
{
    return {
        {.name = QStringLiteral("init"),
         .description =
             QStringLiteral("creates and seeds a program home (settings, empty database, language\n"
                            "file, logos) and prints its folder; nothing that exists is overwritten."),
         .runWithoutHome = initHome},
    };
}

void loadCommandLanguage(Tdm& dm, QTextStream& err, const QString& code)
{
    const int index = languageIndexOf(code.isEmpty() ? dm.settings().language() : code);
    try {
        dm.language().load(index);
    } catch (const KorvaError& e) {
        // German needs no file; any other language would come out German without a word.
        if (index != Language::German)
            err << e.message() << "; the texts stay German\n";
    }
}
