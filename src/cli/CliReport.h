#pragma once

#include "CliCommand.h"

// scale-cli report: the weighing report of the desktop program's print button, written as a PDF
// (--pdf) or a report file (--vrb), in the language of settings.ini or of --lang.
QList<CliCommand> reportCommands();
