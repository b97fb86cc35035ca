#pragma once

#include "CliCommand.h"

// scale-cli export, devicelist and testdata: the series export of the speed button, the device
// list of the menu "Export/Import" and the two test-data generators of the debug panel, run
// without questions. Exit status 0 success, 1 unknown series or a file that cannot be written.
QList<CliCommand> exportCommands();
