#pragma once

#include "CliCommand.h"

#include <QStringList>
#include <QTextStream>

// scale-cli: the headless companion of the desktop program, over the same data module and
// statistics. Returns the exit status: 0 success, 1 failure (unknown series, unreadable
// database), 2 bad usage. Bad usage is found before the program home is looked for.
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Every command of scale-cli, in the order of the usage text.
const QList<CliCommand>& cliCommands();
// The whole usage text of --help.
QString cliUsage();
