#pragma once

#include "CliOptions.h"

#include <QStringList>
#include <QTextStream>

class Tdm;

// scale-cli export, devicelist and testdata: the series export of the speed button, the device
// list of the menu "Export/Import" and the two test-data generators of the debug panel, run
// without questions.

// The options of these commands; the common parser hands them on in CliOptions::commandOptions.
const QStringList& exportOptionNames();
bool isExportCommand(const QString& command);
// Exit status 0 success, 1 unknown series or a file that cannot be written, 2 bad usage.
int runExportCommand(Tdm& dm, const CliOptions& options, QTextStream& out, QTextStream& err);
