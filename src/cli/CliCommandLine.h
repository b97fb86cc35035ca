#pragma once

#include "CliCommand.h"

#include <QList>
#include <QStringList>

// A command line of scale-cli read against the command table. Options may stand anywhere, before
// or after the command, as "--name value" or "--name=value"; "--" ends the options. --home, --help
// (-h) and --version belong to every command.
struct CliCommandLine
{
    CliCall call;                   // call.command is null when the line names no command
    QList<const CliCommand*> shown; // whose usage a usage error or --help prints; empty for all
    bool unknownCommand = false;
    bool help = false;
    bool version = false;
    QString error; // the first usage error; empty when the line is fine
};

CliCommandLine readCommandLine(const QList<CliCommand>& table, const QStringList& arguments);
