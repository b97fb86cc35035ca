/*
 * Reads a scale-cli command line in two passes. First every argument is sorted into options and
 * plain words, with each option's kind looked up across the whole table. Then the first one or two
 * words pick the command, and the collected options are checked against it. Reading never stops at
 * an error: fail keeps only the first message, so a later --help or --version is still recorded.
 */
#include "CliCommandLine.h"

#include "core/ProgramHome.h"

namespace {

const QString homeOption = QStringLiteral("--home");
const QString helpOption = QStringLiteral("--help");
const QString versionOption = QStringLiteral("--version");

enum class Kind { Unknown, Flag, Value };

// An option has the same kind in every command that takes it (the table test holds the table to
// that), so the line can be cut into options and words before the command is known.
Kind kindOf(const QList<CliCommand>& table, const QString& name)
{
    if (name == homeOption)
        return Kind::Value;
    if (name == helpOption || name == versionOption)
        return Kind::Flag;
    for (const CliCommand& c : table) {
        if (const CliOption* o = c.option(name))
            return o->takesValue() ? Kind::Value : Kind::Flag;
    }
    return Kind::Unknown;
}

struct Given
{
    QString name;
    QString value;
};

const CliCommand* commandNamed(const QList<CliCommand>& table, const QString& name)
{
    for (const CliCommand& c : table) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// "checkin, list or days" of the group's commands.
QString choices(const QList<const CliCommand*>& group)
{
    QStringList names;
    for (const CliCommand* c : group)
        names << c->name.section(u' ', 1);
    // Only called with a nonempty group, so takeLast always finds a name; a group of one command
    // gives just its name.
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

CliCommandLine readCommandLine(const QList<CliCommand>& table, const QStringList& arguments)
{
    CliCommandLine line;
    // An empty message, as a passing check returns, is ignored, so check results can be passed
    // straight in.
    const auto fail = [&line](const QString& message) {
        if (line.error.isEmpty() && !message.isEmpty())
            line.error = message;
    };

    QStringList words;
    QList<Given> given;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // After "--" every argument is a word. Before it, a word is anything not starting with
        // "--", except "-h", which stands for --help.
        if (optionsEnded || (!a.startsWith(QStringLiteral("--")) && a != QStringLiteral("-h"))) {
            words << a;
            continue;
        }
        if (a == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        const qsizetype eq = a.indexOf(u'=');
        // eq > 2 requires at least one character of name before '=', so "--=x" is read as the
        // unknown option "--=x" rather than an empty name.
        const bool inlineValue = eq > 2;
        const QString name = a == QStringLiteral("-h") ? helpOption : inlineValue ? a.left(eq) : a;
        const Kind kind = kindOf(table, name);
        if (kind == Kind::Unknown) {
            fail(QStringLiteral("unknown option %1").arg(name));
            continue;
        }
        Given g{name, {}};
        if (inlineValue) {
            if (kind == Kind::Flag)
                fail(QStringLiteral("%1 takes no value").arg(name));
            g.value = a.mid(eq + 1);
        } else if (kind == Kind::Value) {
            if (i + 1 >= arguments.size()) {
                fail(QStringLiteral("%1 needs a value").arg(name));
                continue;
            }
            // The next argument becomes the value whatever it looks like, so "--dir --json" gives
            // --dir the value "--json".
            g.value = arguments[++i];
        }
        if (name == homeOption) {
            line.call.home = g.value;
            // A problem with the folder name becomes a usage error, so a bad --home is reported
            // before any program home is looked for.
            fail(ProgramHome::folderNameProblem(g.value));
        } else if (name == helpOption)
            line.help = true;
        else if (name == versionOption)
            line.version = true;
        else
            given << g;
    }

    // The command: one word, or two for a command of a group ("flock days").
    if (words.isEmpty()) {
        fail(QStringLiteral("no command given"));
        return line;
    }
    // A command of two words wins over a one-word command of the same first word ("series delete"
    // over "series").
    const CliCommand* command = words.size() > 1 ? commandNamed(table, words[0] + u' ' + words[1]) : nullptr;
    qsizetype nameWords = 2;
    if (!command) {
        command = commandNamed(table, words[0]);
        nameWords = 1;
    }
    if (!command) {
        QList<const CliCommand*> group;
        for (const CliCommand& c : table) {
            if (c.group() == words[0])
                group << &c;
        }
        // unknownCommand makes runCli report this error even under --help, instead of printing the
        // usage.
        if (group.isEmpty()) {
            line.unknownCommand = true;
            fail(QStringLiteral("unknown command %1").arg(words[0]));
            return line;
        }
        command = words.size() > 1 ? commandNamed(table, words[0] + u' ' + words[1]) : nullptr;
        nameWords = 2;
        if (!command) {
            // Only the group's commands are shown, so "flock --help" prints their usage and exits
            // 0.
            line.shown = group;
            fail(QStringLiteral("%1 needs %2").arg(words[0], choices(group)));
            return line;
        }
    }
    CliCall& call = line.call;
    call.command = command;
    call.arguments = words.mid(nameWords);
    line.shown = {command};

    for (const Given& g : given) {
        const CliOption* o = command->option(g.name);
        if (!o) {
            fail(QStringLiteral("%1 does not take %2").arg(command->name, g.name));
            continue;
        }
        // operator[] creates the entry, so has() is true for a given flag, whose list then holds
        // one empty value.
        QStringList& values = call.options[g.name];
        if (!values.isEmpty() && !o->repeatable)
            fail(QStringLiteral("%1 is given more than once").arg(g.name));
        values << g.value;
        if (o->check)
            fail(o->check(g.name, g.value));
    }
    // The command's own check runs only when no option was rejected, so it can rely on every
    // option value having passed its check.
    if (line.error.isEmpty() && command->check)
        fail(command->check(call));
    // The argument count is checked last, so a command check that also counts arguments reports
    // first.
    if (call.arguments.size() > command->maxArguments) {
        fail(command->maxArguments == 0   ? QStringLiteral("%1 takes no arguments").arg(command->name)
             : command->maxArguments == 1 ? QStringLiteral("%1 takes at most one argument").arg(command->name)
                                          : QStringLiteral("%1 takes at most %2 arguments")
                                                .arg(command->name)
                                                .arg(command->maxArguments));
    }
    return line;
}
