/*
 * Builds the scale-cli command table from each subsystem's list and runs one command line.
 * readCommandLine splits the arguments, and runCli answers --help and --version before anything
 * else. Any other usage error exits with status 2; otherwise the call goes to the command's
 * runWithoutHome, or to run inside the opened program home.
 */
#include "CliApp.h"

#include "CliBalance.h"
#include "CliCommandLine.h"
#include "CliExport.h"
#include "CliFlocks.h"
#include "CliGrowth.h"
#include "CliHome.h"
#include "CliPerformance.h"
#include "CliReadout.h"
#include "CliReport.h"
#include "CliStats.h"
#include "CliUpload.h"
#include "core/AppVersion.h"

#include <QCoreApplication>

const QList<CliCommand>& cliCommands()
{
    // A subsystem's commands are listed in its own cli file; a new subsystem adds its list here.
    static const QList<CliCommand> table =
        homeCommands() + statsCommands() + readoutCommands() + reportCommands() + exportCommands() +
        flocksCommands() + performanceCommands() + growthCommands() + uploadCommands() + balanceCommands();
    // The table is built once, on the first call, and returned by reference, so the pointers that
    // cliUsage and readCommandLine keep into it stay valid for the whole run.
    return table;
}

QString cliUsage()
{
    QList<const CliCommand*> all;
    for (const CliCommand& c : cliCommands())
        all << &c;
    return usageOf(all) + QStringLiteral("       scale-cli --help | COMMAND --help\n"
                                         "       scale-cli --version\n");
}

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const CliCommandLine line = readCommandLine(cliCommands(), arguments);
    const QString usage = line.shown.isEmpty() ? cliUsage() : usageOf(line.shown);
    // Help and the version need no home: they are answered before anything is opened.
    if (line.help) {
        // --help wins over every usage error except an unknown command, so "COMMAND --bogus
        // --help" still prints that command's usage and exits 0.
        if (line.unknownCommand) {
            err << line.error << '\n' << usage;
            return 2;
        }
        out << usage;
        if (line.shown.isEmpty()) {
            out << "\nOptions may stand anywhere on the line, as --name VALUE or --name=VALUE; -- ends "
                   "them.\n"
                   "The program home is --home DIR, else $KORVA_HOME, else the one the desktop program "
                   "uses.\n"
                   "Exit status: 0 done, 1 failed, 2 bad usage.\n";
        }
        return 0;
    }
    if (line.version) {
        out << "scale-cli " << GetFileVersion(QCoreApplication::applicationFilePath()) << '\n';
        return 0;
    }
    if (!line.error.isEmpty()) {
        err << line.error << '\n' << usage;
        return 2;
    }
    const CliCall& call = line.call;
    if (call.command->runWithoutHome)
        return call.command->runWithoutHome(call, out, err);
    // The program home named by --home is opened (empty means the default one), and the command's
    // run works on its data module.
    return runInProgramHome(call.home, err, [&](Tdm& dm) { return call.command->run(call, dm, out, err); });
}
