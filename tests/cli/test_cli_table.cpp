#include "CliRun.h"
#include "cli/CliApp.h"
#include "cli/CliCommandLine.h"
#include "cli/CliManPage.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The command table of scale-cli: every command and every option of it, read the way a shell user
// types them. Usage errors are found without a program home: each run here names a folder that
// does not exist and must stay so.
class TestCliTable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_parent;
    QString nowhere() const { return m_parent.filePath("no-home"); }

    static QStringList words(const CliCommand& c) { return c.name.split(u' '); }
    static const CliCommand* commandNamed(const QString& name)
    {
        static const QList<CliCommand> table = cliCommands();
        for (const CliCommand& c : table) {
            if (c.name == name)
                return &c;
        }
        return nullptr;
    }

    // A run that must end as bad usage of `command`: status 2, the message, the command's own usage
    // once, nothing on standard output and no home looked for.
    void expectUsageError(const QStringList& arguments, const QString& message, const CliCommand& command)
    {
        const CliRun run = runCliInProcess(QStringList{"--home", nowhere()} + arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.startsWith(message + u'\n'), qPrintable(run.err));
        QVERIFY2(run.err.contains("usage: scale-cli [--home DIR] " + command.name), qPrintable(run.err));
        QCOMPARE(run.err.count("usage:"), 1);
        QCOMPARE(run.err.count("scale-cli [--home DIR]"), 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFileInfo::exists(nowhere()));
    }

private Q_SLOTS:
    // The line is cut into options and words before the command is known, so an option must be a
    // flag everywhere or take a value everywhere.
    void tableIsConsistent()
    {
        QHash<QString, bool> takesValue;
        QSet<QString> names;
        for (const CliCommand& c : cliCommands()) {
            QVERIFY2(!names.contains(c.name), qPrintable(c.name));
            names.insert(c.name);
            QVERIFY2(bool(c.run) != bool(c.runWithoutHome), qPrintable(c.name));
            for (const CliOption& o : c.options) {
                QVERIFY2(o.name.startsWith("--") && !o.name.contains(u'='), qPrintable(o.name));
                QVERIFY2(o.name != "--home" && o.name != "--help" && o.name != "--version",
                         qPrintable(o.name));
                QVERIFY2(takesValue.value(o.name, o.takesValue()) == o.takesValue(),
                         qPrintable(c.name + u' ' + o.name));
                takesValue.insert(o.name, o.takesValue());
            }
        }
        // A one-word command may share its word with a group ("series" and "series delete") only when
        // it takes no arguments: the second word then always names the group's command.
        for (const CliCommand& c : cliCommands()) {
            if (c.name.contains(u' ') && names.contains(c.group()))
                QVERIFY2(commandNamed(c.group())->maxArguments == 0, qPrintable(c.name));
        }
    }

    void everyCommandHasItsHelp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("shown");
        QMap<QString, QStringList> groups;
        for (const CliCommand& c : cliCommands()) {
            QTest::newRow(qPrintable(c.name)) << words(c) << QStringList{c.name};
            if (c.name.contains(u' '))
                groups[c.group()] << c.name;
        }
        // A group whose word is also a command of its own shows that command's help (its row above).
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            if (!commandNamed(it.key()))
                QTest::newRow(qPrintable("group " + it.key())) << QStringList{it.key()} << it.value();
        }
    }
    void everyCommandHasItsHelp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, shown);
        for (const QStringList& line : {arguments + QStringList{"--help"}, QStringList{"-h"} + arguments}) {
            const CliRun run = runCliInProcess(QStringList{"--home", nowhere()} + line);
            QCOMPARE(run.status, 0);
            QVERIFY(run.err.isEmpty());
            QVERIFY2(run.out.startsWith("usage: scale-cli [--home DIR] " + shown[0]), qPrintable(run.out));
            QCOMPARE(run.out.count("usage:"), 1);
            QCOMPARE(run.out.count("scale-cli [--home DIR]"), shown.size());
            for (const QString& name : shown)
                QVERIFY2(run.out.contains("scale-cli [--home DIR] " + name), qPrintable(name));
        }
        QVERIFY(!QFileInfo::exists(nowhere()));
    }

    void wholeHelpListsEveryCommand()
    {
        const CliRun run = runCliInProcess({"--help"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.count("usage:"), 1);
        for (const CliCommand& c : cliCommands())
            QVERIFY2(run.out.contains("scale-cli [--home DIR] " + c.name + u' ') ||
                         run.out.contains("scale-cli [--home DIR] " + c.name + u'\n'),
                     qPrintable(c.name));
    }

    // Both spellings of every option with a value give the same value, wherever they stand; a value
    // may itself hold "=" or start with "--".
    void everyValueInBothSpellings_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("option");
        for (const CliCommand& c : cliCommands()) {
            for (const CliOption& o : c.options) {
                if (o.takesValue())
                    QTest::newRow(qPrintable(c.name + u' ' + o.name)) << c.name << o.name;
            }
        }
        QTest::newRow("global --home") << "series"
                                       << "--home";
    }
    void everyValueInBothSpellings()
    {
        QFETCH(QString, command);
        QFETCH(QString, option);
        const QStringList name = command.split(u' ');
        for (const QString& value : {QStringLiteral("a=b"), QStringLiteral("--x"), QString()}) {
            for (const QStringList& given :
                 {QStringList{option + u'=' + value}, QStringList{option, value}}) {
                for (const bool before : {true, false}) {
                    const QStringList arguments =
                        before ? given + name + QStringList{"arg"} : name + QStringList{"arg"} + given;
                    const CliCommandLine line = readCommandLine(cliCommands(), arguments);
                    QVERIFY2(line.call.command && line.call.command->name == command,
                             qPrintable(arguments.join(u' ')));
                    QCOMPARE(line.call.arguments, QStringList{"arg"});
                    if (option == "--home")
                        QCOMPARE(line.call.home, value);
                    else
                        QCOMPARE(line.call.options.value(option), QStringList{value});
                }
            }
        }
    }

    void unknownOptionAndMissingValue_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("command");
        for (const CliCommand& c : cliCommands()) {
            QTest::newRow(qPrintable(c.name + " unknown"))
                << words(c) + QStringList{"--no-such-option"} << "unknown option --no-such-option" << c.name;
            for (const CliOption& o : c.options) {
                if (o.takesValue()) {
                    QTest::newRow(qPrintable(c.name + u' ' + o.name + " without value"))
                        << words(c) + QStringList{o.name} << o.name + " needs a value" << c.name;
                } else {
                    QTest::newRow(qPrintable(c.name + u' ' + o.name + " with a value"))
                        << words(c) + QStringList{o.name + "=1"} << o.name + " takes no value" << c.name;
                }
            }
        }
    }
    void unknownOptionAndMissingValue()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QString, command);
        for (const CliCommand& c : cliCommands()) {
            if (c.name == command)
                expectUsageError(arguments, message, c);
        }
    }

    // Usage errors of the commands' own rules, each with the command's usage and before the home.
    void usageErrorsComeBeforeTheHome_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("command");
        QTest::newRow("series id missing") << QStringList{"stats"} << "stats needs one series id"
                                           << "stats";
        QTest::newRow("option twice")
            << QStringList{"stats", "1", "--unit", "g", "--unit=lbs"} << "--unit is given more than once"
            << "stats";
        QTest::newRow("bad value") << QStringList{"flock", "chart", "3", "--json", "--width=5"}
                                   << "--width must be a number from 110 to 10000"
                                   << "flock chart";
        QTest::newRow("arguments to a command without")
            << QStringList{"series", "extra"} << "series takes no arguments"
            << "series";
        QTest::newRow("too many arguments")
            << QStringList{"curve", "band", "10", "20"} << "curve band takes at most one argument"
            << "curve band";
        QTest::newRow("generator number")
            << QStringList{"testdata", "series", "--count", "zehn", "--start", "1"}
            << "--count must be a whole number from 0 to 2147483647"
            << "testdata series";
        QTest::newRow("curve names") << QStringList{"curve", "import", "Broiler"}
                                     << "curve import needs a name and a file"
                                     << "curve import";
    }
    void usageErrorsComeBeforeTheHome()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QString, command);
        for (const CliCommand& c : cliCommands()) {
            if (c.name == command)
                expectUsageError(arguments, message, c);
        }
    }

    // A group without one of its commands names them all and shows the group's usage.
    void groupWithoutItsCommand()
    {
        const CliRun run = runCliInProcess({"--home", nowhere(), "testdata", "normal"});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.startsWith(
                     "testdata needs gauss or series\nusage: scale-cli [--home DIR] testdata gauss"),
                 qPrintable(run.err));
        QCOMPARE(run.err.count("usage:"), 1);
        QVERIFY(!run.err.contains("histogram"));
    }

    // The manual page is made from the table: man reads it without a warning and shows every
    // command with its usage.
    void manPageShowsEveryCommand()
    {
        if (QStandardPaths::findExecutable("man").isEmpty())
            QSKIP("man is not installed");
        QTemporaryDir dir;
        QFile page(dir.filePath("scale-cli.1"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(cliManPage(cliCommands(), "9.8.7.6").toUtf8());
        page.close();
        QProcess man;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MANWIDTH", "200");
        man.setProcessEnvironment(environment);
        man.start("man", {"--warnings", "-l", page.fileName()});
        QVERIFY(man.waitForFinished(30000));
        QCOMPARE(man.exitCode(), 0);
        const QString warnings = QString::fromUtf8(man.readAllStandardError());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
        // man marks bold text with backspaces when its output is no terminal.
        const QString shown =
            QString::fromUtf8(man.readAllStandardOutput()).remove(QRegularExpression(".\b"));
        QVERIFY(shown.contains("korva 9.8.7.6"));
        for (const CliCommand& c : cliCommands()) {
            QVERIFY2(shown.contains(c.name), qPrintable(c.name));
            if (!c.synopsis.isEmpty())
                QVERIFY2(shown.contains(c.synopsis[0]), qPrintable(c.synopsis[0]));
        }
    }

    // "--" ends the options: a curve may be named like one.
    void doubleDashEndsTheOptions()
    {
        const CliCommandLine line =
            readCommandLine(cliCommands(), {"curve", "delete", "--json", "--", "--odd"});
        QCOMPARE(line.error, QString("curve delete does not take --json"));
        const CliCommandLine named = readCommandLine(cliCommands(), {"curve", "delete", "--", "--odd"});
        QVERIFY(named.error.isEmpty());
        QCOMPARE(named.call.arguments, QStringList{"--odd"});
    }
};

QTEST_GUILESS_MAIN(TestCliTable)
#include "test_cli_table.moc"
