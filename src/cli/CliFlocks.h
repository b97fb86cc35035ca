#pragma once

#include "CliCommand.h"

// scale-cli houses and scale-cli flock …: the houses list, flock check-in and check-out, the
// daily rows of a house and the flock window's growth chart, through the same logic the windows
// use and without questions.
QList<CliCommand> flocksCommands();
