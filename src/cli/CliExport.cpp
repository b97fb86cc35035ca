/*
 * Runs the export, devicelist and the two testdata commands. The testdata checks parse the options
 * into parameter structs, and the run functions parse them again the same way. That is safe
 * because readCommandLine has already turned any failing check into exit status 2. Results are
 * printed as plain text, or as JSON with --json. Generators draw from a clock-seeded RandomSource
 * unless --seed fixes it.
 */
#include "CliExport.h"
#include "CliHome.h"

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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace {

constexpr qint64 intMin = std::numeric_limits<int>::min();
constexpr qint64 intMax = std::numeric_limits<int>::max();
// The house number is stored as quint32, so its range runs to the largest quint32 rather than to
// the largest int.
constexpr qint64 houseMax = std::numeric_limits<quint32>::max();

// The whole number of option `name`, or the usage error.
QString number(const CliCall& call, const QString& name, qint64 minimum, qint64 maximum, qint64& value)
{
    // Every option read through this helper is required; a missing one is reported before any
    // range check.
    if (!call.has(name))
        return QStringLiteral("%1 is missing").arg(name);
    if (!GeneratorPrompts::parseNumber(call.value(name), minimum, maximum, value))
        return QStringLiteral("%1 must be a whole number from %2 to %3").arg(name).arg(minimum).arg(maximum);
    return {};
}

// The random numbers of a generator: --seed makes them repeatable.
QString randomSource(const CliCall& call, RandomSource& random)
{
    // Without --seed the source is left as the caller built it, so the caller's default stays in
    // place.
    if (!call.has(QStringLiteral("--seed")))
        return {};
    bool ok = false;
    const quint64 seed = call.value(QStringLiteral("--seed")).toULongLong(&ok);
    if (!ok)
        return QStringLiteral("--seed must be a whole number from 0 to 18446744073709551615");
    random = RandomSource(seed);
    return {};
}

// The parameters of testdata gauss, or the usage error.
QString gaussParameters(const CliCall& call, GaussParameters& p)
{
    qint64 series = 0, weights = 0, house = 0, mean = 0;
    // All four numbers are parsed before the loop, and the first message in the order series,
    // weights, house, mean is returned.
    for (const QString& error : {number(call, QStringLiteral("--series"), 0, intMax, series),
                                 number(call, QStringLiteral("--weights"), 0, intMax, weights),
                                 number(call, QStringLiteral("--house"), 0, houseMax, house),
                                 number(call, QStringLiteral("--mean"), intMin, intMax, mean)}) {
        if (!error.isEmpty())
            return error;
    }
    // Upper-cased first, so "m" and "l" are accepted too.
    const QString kind = call.value(QStringLiteral("--kind")).toUpper();
    if (kind != QStringLiteral("M") && kind != QStringLiteral("L"))
        return QStringLiteral("--kind must be M (broilers) or L (laying hens)");
    if (!call.has(QStringLiteral("--serial")))
        return QStringLiteral("--serial is missing");
    // The casts lose nothing, since each value was range-checked against the int or quint32 limits
    // above.
    p = {int(series), int(weights), quint32(house), call.value(QStringLiteral("--serial")), int(mean), kind};
    // Only validates --seed: this source is thrown away, and the run builds its own.
    RandomSource unused(0);
    return randomSource(call, unused);
}

const QStringList enteredOptions{QStringLiteral("--spread"), QStringLiteral("--id"),
                                 QStringLiteral("--house"), QStringLiteral("--serial"),
                                 QStringLiteral("--mt")};

// testdata series: a random series (count and start) or an entered one (all of its options).
struct SeriesRequest
{
    RandomSeries random;
    std::optional<EnteredSeries> entered;
};

QString seriesRequest(const CliCall& call, SeriesRequest& request)
{
    qint64 count = 0, start = 0;
    for (const QString& error : {number(call, QStringLiteral("--count"), 0, intMax, count),
                                 number(call, QStringLiteral("--start"), intMin, intMax, start)}) {
        if (!error.isEmpty())
            return error;
    }
    RandomSource unused(0);
    if (const QString error = randomSource(call, unused); !error.isEmpty())
        return error;
    request.random = RandomSeries{int(count), int(start)};
    // Counts how many of the five entered-series options are present. None means a random series,
    // all five an entered one, and any count in between is a usage error.
    const qsizetype given = std::count_if(enteredOptions.begin(), enteredOptions.end(),
                                          [&](const QString& o) { return call.has(o); });
    if (given == 0)
        return {};
    if (given < enteredOptions.size())
        return QStringLiteral("--spread, --id, --house, --serial and --mt go together");
    qint64 spread = 0, number_ = 0, house = 0, mt = 0;
    for (const QString& error : {number(call, QStringLiteral("--spread"), intMin, intMax, spread),
                                 number(call, QStringLiteral("--id"), intMin, intMax, number_),
                                 number(call, QStringLiteral("--house"), 0, houseMax, house),
                                 number(call, QStringLiteral("--mt"), intMin, intMax, mt)}) {
        if (!error.isEmpty())
            return error;
    }
    // The already checked --count and --start are passed on together with the five entered
    // options.
    request.entered =
        EnteredSeries{int(count), int(number_), quint32(house), call.value(QStringLiteral("--serial")),
                      int(start), int(spread),  int(mt)};
    return {};
}

void printPath(const QString& path, const CliCall& call, QTextStream& out)
{
    // Made absolute against the current folder, so the printed path still points at the file when
    // a relative name was typed.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (call.json())
        out << QJsonDocument(QJsonObject{{QStringLiteral("path"), absolute}}).toJson(QJsonDocument::Indented);
    else
        out << absolute << '\n';
}

void printSeries(const QList<GeneratedSeries>& series, const CliCall& call, QTextStream& out)
{
    if (call.json()) {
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

int exportSeries(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    // The command's check guarantees exactly two arguments with an integer first, so both indexes
    // exist and toInt succeeds.
    const int id = call.arguments[0].toInt();
    if (!dm.seriesExists(id)) {
        err << QStringLiteral("no series with _id %1\n").arg(id);
        return 1;
    }
    ExportFigures figures;
    // The unit comes from the program settings first. --unit overrides it, with lbs scaling by
    // WeightUnit::PoundsPerGram and g by 1.
    figures.unit.einheitladen(dm.settings());
    if (call.has(QStringLiteral("--unit"))) {
        figures.unit.WeightUnit = call.value(QStringLiteral("--unit"));
        figures.unit.UnitFactor =
            figures.unit.WeightUnit == QStringLiteral("lbs") ? WeightUnit::PoundsPerGram : 1.0;
    }
    // Loaded with the chosen factor, so the statistics come out in the chosen unit.
    SeriesStatistics(dm.con(), figures.unit.UnitFactor).load(id, figures.statistics);
    figures.count = figures.statistics.Anzahl;
    // Loaded before the export is written; without --lang an empty code is passed.
    loadCommandLanguage(dm, err, call.value(QStringLiteral("--lang")));
    // The path written and printed is this adjusted one, not the name as typed.
    const QString path = SeriesExport::withCsvExtension(call.arguments[1]);
    SeriesExport(dm, figures).write(id, path);
    printPath(path, call, out);
    return 0;
}

int deviceList(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    // Without --dir the current folder is used. A path that is missing or is not a folder exits
    // with status 1.
    const QString folder = call.value(QStringLiteral("--dir"), QDir::currentPath());
    if (!QFileInfo(folder).isDir()) {
        err << QStringLiteral("no folder %1\n").arg(folder);
        return 1;
    }
    // Gets today's date, and the path it returns is printed.
    printPath(DeviceList(dm).appendToDayFile(folder, QDate::currentDate()), call, out);
    return 0;
}

int gauss(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream&)
{
    GaussParameters p;
    // The result can be ignored because the command's check ran the same parsing, and a failing
    // check ends the line with status 2 before run is reached.
    gaussParameters(call, p);
    RandomSource random = RandomSource::fromClock();
    // A given --seed replaces the clock source, which lets a run be repeated.
    randomSource(call, random);
    printSeries(GaussTestData(dm, random).generate(p, QDateTime::currentDateTime()), call, out);
    return 0;
}

int oneSeries(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream&)
{
    SeriesRequest request;
    seriesRequest(call, request);
    RandomSource random = RandomSource::fromClock();
    randomSource(call, random);
    const TestData generator(dm, random);
    const QDateTime now = QDateTime::currentDateTime();
    // An entered series is stored when all five entered options were given, otherwise a random one
    // from --count and --start. Either way one series is printed.
    printSeries(
        {request.entered ? generator.store(*request.entered, now) : generator.store(request.random, now)},
        call, out);
    return 0;
}

} // namespace

QList<CliCommand> exportCommands()
{
    return {
        {.name = QStringLiteral("export"),
         .synopsis = {QStringLiteral("ID FILE [--lang cn|de|en|ru|es] [--unit g|lbs]"),
                      QStringLiteral("[--json]")},
         .options = {languageOption(), unitOption(), jsonOption()},
         .maxArguments = 2,
         .check =
             [](const CliCall& call) {
                 bool ok = false;
                 // Needs exactly two arguments with an integer first. Fewer, more, or an id like
                 // "abc" all give this message, which comes ahead of the maxArguments one.
                 if (call.arguments.size() == 2)
                     call.arguments[0].toInt(&ok);
                 return ok ? QString() : QStringLiteral("export needs a series id and a file");
             },
         .run = exportSeries},
        {.name = QStringLiteral("devicelist"),
         .synopsis = {QStringLiteral("[--dir DIR] [--json]")},
         .options = {textOption("--dir", "DIR"), jsonOption()},
         .run = deviceList},
        {.name = QStringLiteral("testdata gauss"),
         .synopsis = {QStringLiteral("--series N --weights K --house H"),
                      QStringLiteral("--serial S --mean M --kind M|L [--seed X] [--json]")},
         .options = {textOption("--series", "N"), textOption("--weights", "K"), textOption("--house", "H"),
                     textOption("--serial", "S"), textOption("--mean", "M"), textOption("--kind", "M|L"),
                     textOption("--seed", "X"), jsonOption()},
         .check =
             [](const CliCall& call) {
                 // Runs the same parsing as gauss and keeps only its message, so a bad option is
                 // reported before the program home is opened.
                 GaussParameters p;
                 return gaussParameters(call, p);
             },
         .run = gauss},
        {.name = QStringLiteral("testdata series"),
         .synopsis = {QStringLiteral("--count N --start S"),
                      QStringLiteral("[--spread F --id I --house H --serial S --mt T] [--seed X] [--json]")},
         .options = {textOption("--count", "N"), textOption("--start", "S"), textOption("--spread", "F"),
                     textOption("--id", "I"), textOption("--house", "H"), textOption("--serial", "S"),
                     textOption("--mt", "T"), textOption("--seed", "X"), jsonOption()},
         .check =
             [](const CliCall& call) {
                 // Uses the same parsing as oneSeries; the request itself is discarded here.
                 SeriesRequest request;
                 return seriesRequest(call, request);
             },
         .run = oneSeries},
    };
}
