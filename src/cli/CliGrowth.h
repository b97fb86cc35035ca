#pragma once

#include "CliCommand.h"

// scale-cli curve …: the reference growth curves (import, list, export, delete) and the
// uniformity band of the growth views.
QList<CliCommand> growthCommands();
