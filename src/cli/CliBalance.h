#pragma once

#include "CliOptions.h"

#include <QTextStream>

class Tdm;

// scale-cli balance: one settled reading of the chick balance, found and judged as the chick
// weighing window does (section [kern]: port, balance type, stability constant). Exit status 1
// when the port cannot be opened or no settled reading arrives within 10 s.
int runBalance(Tdm& dm, const CliOptions& options, QTextStream& out, QTextStream& err);
