#pragma once

#include <QString>
#include <QStringList>

// The command line of scale-cli: options may stand anywhere; the rest is the command and its
// arguments.
struct CliOptions
{
    QString home;
    QString command;
    QStringList arguments;
    bool json = false;
    bool help = false;     // --help: the usage, of the command when one is named
    bool version = false;  // --version
    QString unit;       // stats, histogram: g or lbs
    QString port;       // readout: port name or device path
    bool all = false;   // readout: every series of a new scale
    QString since;      // readout: series from this date on (yyyy-mm-dd)
    QString png;        // histogram: picture file
    int range = 2;      // histogram: entry of the range list, as at program start
    int width = 644;    // histogram: picture size, as in the main window
    int height = 314;
    QString pdf;        // report: PDF file
    QString vrb;        // report: report file
    QString lang;       // report: language code, instead of the one in settings.ini
    QStringList commandOptions; // export, devicelist, testdata: their own options as "--name=value"
};
