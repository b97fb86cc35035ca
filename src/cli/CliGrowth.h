#pragma once

#include <QStringList>
#include <QTextStream>

// scale-cli curve …: the reference growth curves (import, list, export) and the uniformity band
// of the growth views.
bool isGrowthCommand(const QStringList& arguments);
int runGrowthCli(const QStringList& arguments, QTextStream& out, QTextStream& err);
