#pragma once

#include "CliCommand.h"

#include <QString>
#include <QTextStream>
#include <functional>

class Tdm;

// Opens the program home a command works on: a folder without settings.ini is refused, a database
// path into the home is made relative to it, the texts a newer program ships are added to its
// language file, and the database is opened. `run` gets the
// data module; a KorvaError it throws is printed. Exit status 1 for every failure here.
int runInProgramHome(const QString& folder, QTextStream& err, const std::function<int(Tdm&)>& run);

// The language of a command's texts: `code`, or the settings' language when empty. Without a
// readable language file the texts stay German, as in the windows, and `err` says so once when
// another language was asked for. Nothing is logged or stored.
void loadCommandLanguage(Tdm& dm, QTextStream& err, const QString& code = {});

// scale-cli init: an explicit first start.
QList<CliCommand> homeCommands();
