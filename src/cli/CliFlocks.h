#pragma once

#include <QStringList>
#include <QTextStream>

// scale-cli houses and scale-cli flock …: the houses list, flock check-in and check-out, the
// daily rows of a house and the flock window's growth chart, through the same logic the windows
// use and without questions.
bool isFlocksCommand(const QStringList& arguments);
int runFlocksCli(const QStringList& arguments, QTextStream& out, QTextStream& err);
