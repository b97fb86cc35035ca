#pragma once

#include "CliOptions.h"
#include "core/WeightUnit.h"

#include <QTextStream>

class Tdm;

// What scale-cli report has settled before it builds: an existing series, the unit and the
// language the report is printed in (the translator is loaded with it).
struct ReportRequest
{
    int id;
    WeightUnit unit;
    int LanguageIndex;
};

// scale-cli report: the weighing report of the desktop program's print button, written as a PDF
// (--pdf) or a report file (--vrb). The chart is the main window's at the --range entry. Returns
// exit status 0; a file that cannot be written throws KorvaError.
int runReport(Tdm& dm, const CliOptions& options, const ReportRequest& request, QTextStream& out);
