#pragma once

#include "CliCommand.h"

// scale-cli series, stats and histogram: the main window's series list, statistics and histogram.
QList<CliCommand> statsCommands();

// --range 0-8: the entry of the histogram's range list.
CliOption rangeOption();
// "NAME needs one series id" unless the one argument is a whole number; a check for the commands
// that take the series id as their only argument.
QString seriesIdCheck(const CliCall& call);
// The series the command names when it exists; 0 after printing "no series with _id N".
int existingSeries(const Tdm& dm, const CliCall& call, QTextStream& err);
