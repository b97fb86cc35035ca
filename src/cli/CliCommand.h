#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

class Tdm;
struct CliCommand;

// Checks the value of one option: the message of the usage error, or empty when the value is fine.
using CliValueCheck = std::function<QString(const QString& name, const QString& value)>;

// One option of a command: a flag ("--json") or an option with a value ("--unit g|lbs"), given as
// "--name value" or "--name=value".
struct CliOption
{
    QString name{};          // "--unit"
    QString valueName{};     // what the usage shows for the value ("g|lbs"); empty for a flag
    CliValueCheck check{};   // may be empty: every value is taken
    bool repeatable = false; // otherwise a second one is a usage error

    bool takesValue() const { return !valueName.isEmpty(); }
};

// A command line read against the command table: the command, its arguments and its options.
struct CliCall
{
    const CliCommand* command = nullptr;
    QString home;          // --home; empty for the default program home
    QStringList arguments; // the words after the command's name
    QHash<QString, QStringList> options;

    bool has(const QString& name) const { return options.contains(name); }
    // The value of option `name`, `fallback` when it was not given.
    QString value(const QString& name, const QString& fallback = {}) const;
    // The value of a number option whose check has passed, `fallback` when it was not given.
    int number(const QString& name, int fallback) const;
    bool json() const { return has(QStringLiteral("--json")); }
};

// One command of scale-cli. The table of all of them (CliApp.cpp) gives the usage text, `--help`,
// `COMMAND --help`, the man page and the dispatch; each subsystem's commands are listed in its own
// cli file. A new command is one more entry there.
struct CliCommand
{
    QString name{};         // "stats", or "flock days" for a command of the group "flock"
    QStringList synopsis{}; // the usage after the name, one entry per printed line
    QString description{};  // lines printed under the usage, may be empty
    QList<CliOption> options{};
    int maxArguments = 0; // more words after the name are a usage error
    // The command's own usage rules, checked before the program home is looked for: the message of
    // the usage error, or empty.
    std::function<QString(const CliCall&)> check{};
    // The work, in the opened program home. Exit status 0 done, 1 failed.
    std::function<int(const CliCall&, Tdm&, QTextStream& out, QTextStream& err)> run{};
    // Instead of `run`, for a command that works without an existing program home (init).
    std::function<int(const CliCall&, QTextStream& out, QTextStream& err)> runWithoutHome{};

    const CliOption* option(const QString& optionName) const;
    QString group() const { return name.section(u' ', 0, 0); }
};

// The usage lines of `commands` as --help prints them: "usage:" once, then one command after the
// other with the description under it.
QString usageOf(const QList<const CliCommand*>& commands);
QString usageOf(const CliCommand& command);

// Options several commands share.
CliOption flagOption(const QString& name);
CliOption valueOption(const QString& name, const QString& valueName, CliValueCheck check = {});
// An option with a value taken as it is typed, for the command tables: textOption("--dir", "DIR").
CliOption textOption(const char* name, const char* valueName);
CliOption jsonOption();
CliOption unitOption();                    // --unit g|lbs
CliOption languageOption();                // --lang cn|de|en|ru|es
CliOption portOption();                    // --port NAME|PATH
CliOption dateOption(const QString& name); // a date as yyyy-mm-dd

// "NAME must be a number from MINIMUM to MAXIMUM" for anything else.
CliValueCheck numberFrom(int minimum, int maximum);
// A whole number for an argument: true and the number when `text` is one within the range.
bool wholeNumber(const QString& text, qint64 minimum, qint64 maximum, qint64& number);
