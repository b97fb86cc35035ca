#pragma once

#include "CliCommand.h"

// The manual page scale-cli(1) in roff, made from the command table: every command with its usage
// and description, the options every command takes, the exit status and the program home.
QString cliManPage(const QList<CliCommand>& commands, const QString& version);
