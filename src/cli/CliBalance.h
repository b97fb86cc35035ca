#pragma once

#include "CliCommand.h"

// scale-cli balance: one settled reading of the chick balance, found and judged as the chick
// weighing window does (section [kern]: port, balance type, stability constant). Exit status 1
// when the port cannot be opened or no settled reading arrives within 10 s.
QList<CliCommand> balanceCommands();
