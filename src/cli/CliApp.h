#pragma once

#include <QStringList>
#include <QTextStream>

// scale-cli: the headless companion of the desktop program, over the same data module and
// statistics. Returns the exit status: 0 success, 1 failure (unknown series, unreadable
// database), 2 bad usage.
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err);
