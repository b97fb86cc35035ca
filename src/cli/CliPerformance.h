#pragma once

#include "CliCommand.h"

// scale-cli flock record, flock records and flock kpi: a flock's daily records of deaths, culls,
// thinning, feed and water, and the figures it is judged by (livability, FCR, EPEF).
QList<CliCommand> performanceCommands();
