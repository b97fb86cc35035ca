#include "CliExport.h"

#include "core/KorvaError.h"
#include "data/Tdm.h"
#include "export/DeviceList.h"
#include "export/GaussTestData.h"
#include "export/GeneratorPrompts.h"
#include "export/RandomSource.h"
#include "export/SeriesExport.h"
#include "export/TestData.h"
#include "stats/SelectionState.h"
#include "stats/SeriesStatistics.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace {

const char* usage =
    "usage: scale-cli [--home DIR] export ID FILE [--lang cn|de|en|ru|es] [--unit g|lbs] [--json]\n"
    "       scale-cli [--home DIR] devicelist [--dir DIR] [--json]\n"
    "       scale-cli [--home DIR] testdata gauss --series N --weights K --house H --serial S\n"
    "                 --mean M --kind M|L [--seed X] [--json]\n"
    "       scale-cli [--home DIR] testdata series --count N --start S\n"
    "                 [--spread F --id I --house H --serial S --mt T] [--seed X] [--json]\n";

// The command's own options by name ("--series" -> "3").
using Named = QHash<QString, QString>;

Named namedOptions(const CliOptions& options)
{
    Named named;
    for (const QString& o : options.commandOptions) {
        const qsizetype eq = o.indexOf(u'=');
        named.insert(o.left(eq), o.mid(eq + 1));
    }
    return named;
}

// Fails with a usage message when an option outside `allowed` was given.
bool onlyThese(const Named& named, const QStringList& allowed, const QString& command, QTextStream& err)
{
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        if (!allowed.contains(it.key())) {
            err << QStringLiteral("%1 does not take %2\n").arg(command, it.key()) << usage;
            return false;
        }
    }
    return true;
}

bool number(const Named& named, const QString& name, qint64 minimum, qint64 maximum, qint64& value,
            QTextStream& err)
{
    if (!named.contains(name)) {
        err << QStringLiteral("%1 is missing\n").arg(name) << usage;
        return false;
    }
    if (!GeneratorPrompts::parseNumber(named.value(name), minimum, maximum, value)) {
        err << QStringLiteral("%1 must be a whole number from %2 to %3\n")
                   .arg(name)
                   .arg(minimum)
                   .arg(maximum);
        return false;
    }
    return true;
}

void printPath(const QString& path, const CliOptions& options, QTextStream& out)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (options.json)
        out << QJsonDocument(QJsonObject{{QStringLiteral("path"), absolute}}).toJson(QJsonDocument::Indented);
    else
        out << absolute << '\n';
}

void printSeries(const QList<GeneratedSeries>& series, const CliOptions& options, QTextStream& out)
{
    if (options.json) {
        QJsonArray list;
        for (const GeneratedSeries& s : series)
            list.append(QJsonObject{{QStringLiteral("_id"), qint64(s.id)},
                                    {QStringLiteral("testseries_id"), s.testseries_id},
                                    {QStringLiteral("weighings"), s.weighings}});
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return;
    }
    for (const GeneratedSeries& s : series)
        out << QStringLiteral("_id %1  testseries_id %2  weighings %3\n")
                   .arg(s.id)
                   .arg(s.testseries_id)
                   .arg(s.weighings);
}

// The language `code` (settings.ini's when empty); without a language file the texts stay German.
void loadLanguage(Tdm& dm, const QString& code)
{
    try {
        dm.Translator1.SprachenLaden();
        dm.Translator1.setSelectedIndex(languageIndexOf(code.isEmpty() ? dm.settings().language() : code));
        dm.Translator1.Laden();
    } catch (const KorvaError&) {
    }
}

int exportSeries(Tdm& dm, const CliOptions& options, QTextStream& out, QTextStream& err)
{
    bool ok = false;
    const int id = options.arguments.size() == 2 ? options.arguments[0].toInt(&ok) : 0;
    if (!ok) {
        err << "export needs a series id and a file\n" << usage;
        return 2;
    }
    if (!dm.seriesExists(id)) {
        err << QStringLiteral("no series with _id %1\n").arg(id);
        return 1;
    }
    ExportFigures figures;
    figures.unit.einheitladen(dm.settings());
    if (!options.unit.isEmpty()) {
        figures.unit.WeightUnit = options.unit;
        figures.unit.UnitFactor = options.unit == QStringLiteral("lbs") ? WeightUnit::PoundsPerGram : 1.0;
    }
    SeriesStatistics(dm.con(), figures.unit.UnitFactor).load(id, figures.statistics);
    figures.count = figures.statistics.Anzahl;
    loadLanguage(dm, options.lang);
    const QString path = SeriesExport::withCsvExtension(options.arguments[1]);
    SeriesExport(dm, figures).write(id, path);
    printPath(path, options, out);
    return 0;
}

int deviceList(Tdm& dm, const CliOptions& options, QTextStream& out, QTextStream& err)
{
    const Named named = namedOptions(options);
    if (!onlyThese(named, {QStringLiteral("--dir")}, options.command, err))
        return 2;
    if (!options.arguments.isEmpty()) {
        err << "devicelist takes no arguments\n" << usage;
        return 2;
    }
    const QString folder = named.value(QStringLiteral("--dir"), QDir::currentPath());
    if (!QFileInfo(folder).isDir()) {
        err << QStringLiteral("no folder %1\n").arg(folder);
        return 1;
    }
    printPath(DeviceList(dm).appendToDayFile(folder, QDate::currentDate()), options, out);
    return 0;
}

bool seedOf(const Named& named, RandomSource& random, QTextStream& err)
{
    if (!named.contains(QStringLiteral("--seed")))
        return true;
    bool ok = false;
    const quint64 seed = named.value(QStringLiteral("--seed")).toULongLong(&ok);
    if (!ok) {
        err << "--seed must be a whole number from 0 to 18446744073709551615\n";
        return false;
    }
    random = RandomSource(seed);
    return true;
}

int gauss(Tdm& dm, const Named& named, const CliOptions& options, QTextStream& out, QTextStream& err)
{
    if (!onlyThese(named,
                   {QStringLiteral("--series"), QStringLiteral("--weights"), QStringLiteral("--house"),
                    QStringLiteral("--serial"), QStringLiteral("--mean"), QStringLiteral("--kind"),
                    QStringLiteral("--seed")},
                   QStringLiteral("testdata gauss"), err))
        return 2;
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    qint64 series = 0, weights = 0, house = 0, mean = 0;
    if (!number(named, QStringLiteral("--series"), 0, intMax, series, err) ||
        !number(named, QStringLiteral("--weights"), 0, intMax, weights, err) ||
        !number(named, QStringLiteral("--house"), 0, std::numeric_limits<quint32>::max(), house, err) ||
        !number(named, QStringLiteral("--mean"), std::numeric_limits<int>::min(), intMax, mean, err))
        return 2;
    const QString kind = named.value(QStringLiteral("--kind")).toUpper();
    if (kind != QStringLiteral("M") && kind != QStringLiteral("L")) {
        err << "--kind must be M (broilers) or L (laying hens)\n" << usage;
        return 2;
    }
    if (!named.contains(QStringLiteral("--serial"))) {
        err << "--serial is missing\n" << usage;
        return 2;
    }
    RandomSource random = RandomSource::fromClock();
    if (!seedOf(named, random, err))
        return 2;
    const GaussParameters p{
        int(series), int(weights), quint32(house), named.value(QStringLiteral("--serial")), int(mean), kind};
    printSeries(GaussTestData(dm, random).generate(p, QDateTime::currentDateTime()), options, out);
    return 0;
}

int oneSeries(Tdm& dm, const Named& named, const CliOptions& options, QTextStream& out, QTextStream& err)
{
    const QStringList entered{QStringLiteral("--spread"), QStringLiteral("--id"), QStringLiteral("--house"),
                              QStringLiteral("--serial"), QStringLiteral("--mt")};
    if (!onlyThese(named,
                   entered + QStringList{QStringLiteral("--count"), QStringLiteral("--start"),
                                         QStringLiteral("--seed")},
                   QStringLiteral("testdata series"), err))
        return 2;
    constexpr qint64 intMin = std::numeric_limits<int>::min();
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    qint64 count = 0, start = 0;
    if (!number(named, QStringLiteral("--count"), 0, intMax, count, err) ||
        !number(named, QStringLiteral("--start"), intMin, intMax, start, err))
        return 2;
    RandomSource random = RandomSource::fromClock();
    if (!seedOf(named, random, err))
        return 2;
    const TestData generator(dm, random);
    const QDateTime now = QDateTime::currentDateTime();

    const qsizetype given =
        std::count_if(entered.begin(), entered.end(), [&](const QString& o) { return named.contains(o); });
    if (given == 0) {
        printSeries({generator.store(RandomSeries{int(count), int(start)}, now)}, options, out);
        return 0;
    }
    if (given < entered.size()) {
        err << "--spread, --id, --house, --serial and --mt go together\n" << usage;
        return 2;
    }
    qint64 spread = 0, number_ = 0, house = 0, mt = 0;
    if (!number(named, QStringLiteral("--spread"), intMin, intMax, spread, err) ||
        !number(named, QStringLiteral("--id"), intMin, intMax, number_, err) ||
        !number(named, QStringLiteral("--house"), 0, std::numeric_limits<quint32>::max(), house, err) ||
        !number(named, QStringLiteral("--mt"), intMin, intMax, mt, err))
        return 2;
    const EnteredSeries s{int(count), int(number_), quint32(house), named.value(QStringLiteral("--serial")),
                          int(start), int(spread),  int(mt)};
    printSeries({generator.store(s, now)}, options, out);
    return 0;
}

int testData(Tdm& dm, const CliOptions& options, QTextStream& out, QTextStream& err)
{
    const Named named = namedOptions(options);
    const QString kind = options.arguments.size() == 1 ? options.arguments[0] : QString();
    if (kind == QStringLiteral("gauss"))
        return gauss(dm, named, options, out, err);
    if (kind == QStringLiteral("series"))
        return oneSeries(dm, named, options, out, err);
    err << "testdata needs gauss or series\n" << usage;
    return 2;
}

} // namespace

const QStringList& exportOptionNames()
{
    static const QStringList names{
        QStringLiteral("--dir"),   QStringLiteral("--series"), QStringLiteral("--weights"),
        QStringLiteral("--house"), QStringLiteral("--serial"), QStringLiteral("--mean"),
        QStringLiteral("--kind"),  QStringLiteral("--seed"),   QStringLiteral("--count"),
        QStringLiteral("--start"), QStringLiteral("--spread"), QStringLiteral("--id"),
        QStringLiteral("--mt")};
    return names;
}

bool isExportCommand(const QString& command)
{
    return command == QStringLiteral("export") || command == QStringLiteral("devicelist") ||
           command == QStringLiteral("testdata");
}

int runExportCommand(Tdm& dm, const CliOptions& options, QTextStream& out, QTextStream& err)
{
    if (options.command == QStringLiteral("export")) {
        if (!options.commandOptions.isEmpty()) {
            err << QStringLiteral("export does not take %1\n")
                       .arg(options.commandOptions.first().section(u'=', 0, 0))
                << usage;
            return 2;
        }
        return exportSeries(dm, options, out, err);
    }
    if (options.command == QStringLiteral("devicelist"))
        return deviceList(dm, options, out, err);
    return testData(dm, options, out, err);
}
