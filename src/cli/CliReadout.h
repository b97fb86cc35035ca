#pragma once

#include "CliCommand.h"

// scale-cli readout: the read-out of the desktop program with its questions answered by the
// options. Exit status 0 when the read-out ended normally (stored, or nothing new), 1 when the
// scale was not found or the link broke, 2 when a new scale needs --all or --since.
QList<CliCommand> readoutCommands();
