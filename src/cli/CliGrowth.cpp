/*
 * Implements the scale-cli curve commands (list, import, export, delete, band) and flock alarms,
 * and gathers them in the table growthCommands returns. Each table entry pairs a synopsis and
 * options, with optional value checks, with a check of the whole call and a run function. Each
 * check returns an empty string when the call is acceptable and a usage message otherwise. Run
 * functions receive the parsed call, the Tdm and the out and err streams. They open a CurveStore
 * on the Tdm's connection or work on a copy of its settings, print plain text or indented JSON
 * when --json is given, and return 0, or 1 after writing the reason to err.
 */
#include "CliGrowth.h"

#include "core/Settings.h"
#include "core/TypedName.h"
#include "data/Tdm.h"
#include "growth/CurveCsv.h"
#include "growth/CurveStore.h"
#include "growth/FlockAlarms.h"
#include "growth/UniformityBand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The loop reloads each entry of store.curves() by its id to get the full curve, falling back to
// the listed entry when load returns nothing.
int listCurves(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream&)
{
    CurveStore store(dm.con());
    QJsonArray array;
    for (const GrowthCurve& c : store.curves()) {
        const GrowthCurve curve = store.load(c.id).value_or(c);
        if (call.json()) {
            array.append(QJsonObject{{QStringLiteral("name"), curve.name},
                                     {QStringLiteral("note"), curve.note},
                                     {QStringLiteral("firstDay"), curve.firstDay()},
                                     {QStringLiteral("lastDay"), curve.lastDay()},
                                     {QStringLiteral("columns"), curve.hasSecondColumn() ? 2 : 1}});
        } else {
            // The negative widths left-align and pad the name to 24 characters and the last day to
            // 4, so for days 0 to 42 the day column reads "days 0-42  " before the two spaces and
            // the note; name and note pass through terminalText first.
            out << QStringLiteral("%1  days %2-%3  %4\n")
                       .arg(terminalText(curve.name), -24)
                       .arg(curve.firstDay())
                       .arg(curve.lastDay(), -4)
                       .arg(terminalText(curve.note));
        }
    }
    // The array is written once after the loop, so an empty store prints an empty JSON array and
    // plain mode prints nothing.
    if (call.json())
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    return 0;
}

// Indexes arguments 0 and 1, which the command's needs(2, ...) check demands; the reported first
// and last day come from the points read from the file.
int import(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream&)
{
    CurveStore store(dm.con());
    GrowthCurve curve;
    curve.name = call.arguments[0];
    curve.note = call.value(QStringLiteral("--note"));
    curve.points = CurveCsv::readFile(call.arguments[1]);
    store.save(curve);
    if (call.json()) {
        out << QJsonDocument(QJsonObject{{QStringLiteral("name"), curve.name},
                                         {QStringLiteral("days"), qint64(curve.points.size())},
                                         {QStringLiteral("firstDay"), curve.firstDay()},
                                         {QStringLiteral("lastDay"), curve.lastDay()}})
                   .toJson(QJsonDocument::Indented);
    } else {
        out << QStringLiteral("curve %1 imported: days %2 to %3\n")
                   .arg(curve.name)
                   .arg(curve.firstDay())
                   .arg(curve.lastDay());
    }
    return 0;
}

// load returns an optional; when no curve has that name, nothing is written and the command exits
// 1.
int exportCurve(const CliCall& call, Tdm& dm, QTextStream&, QTextStream& err)
{
    const auto curve = CurveStore(dm.con()).load(call.arguments[0]);
    if (!curve) {
        err << QStringLiteral("no curve %1\n").arg(call.arguments[0]);
        return 1;
    }
    CurveCsv::writeFile(*curve, call.arguments[1]);
    return 0;
}

// remove reports false when no curve has that name, which becomes exit code 1 with a message.
int deleteCurve(const CliCall& call, Tdm& dm, QTextStream&, QTextStream& err)
{
    if (!CurveStore(dm.con()).remove(call.arguments[0])) {
        err << QStringLiteral("no curve %1\n").arg(call.arguments[0]);
        return 1;
    }
    return 0;
}

// With no argument the band is only shown; otherwise the argument, already limited to 1 to 50 by
// the command's check, is written first, and the value printed is the one read back from settings.
int band(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    Settings settings = dm.settings();
    if (!call.arguments.isEmpty() && !UniformityBand::setBand(settings, call.arguments[0].toInt())) {
        err << "cannot write the uniformity band to settings.ini\n";
        return 1;
    }
    out << UniformityBand::band(settings) << '\n';
    return 0;
}

// Starts from the stored limits and overrides only the options that were given, so "flock alarms"
// with no options stores and prints the current limits unchanged.
int alarmLimits(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream&)
{
    // Accepts a comma as the decimal mark, so "--percent 92,5" gives 92.5; an absent option keeps
    // the fallback.
    const auto decimal = [&call](const QString& name, double fallback) {
        return call.has(name) ? call.value(name).replace(u',', u'.').toDouble() : fallback;
    };
    Settings settings = dm.settings();
    AlarmLimits limits = AlarmLimits::read(settings);
    limits.percent = decimal(QStringLiteral("--percent"), limits.percent);
    limits.uniformity = decimal(QStringLiteral("--uniformity"), limits.uniformity);
    limits.days = call.number(QStringLiteral("--days"), limits.days);
    limits.band = call.number(QStringLiteral("--band"), limits.band);
    // A refused value or a file that cannot be written throws and exits 1 with the reason.
    limits.store(settings);
    // Reading the limits back prints what settings now hold, including the set flag, rather than
    // the values that were just assigned.
    const AlarmLimits stored = AlarmLimits::read(settings);
    if (call.json()) {
        out << QJsonDocument(QJsonObject{{QStringLiteral("percent"), stored.percent},
                                         {QStringLiteral("uniformity"), stored.uniformity},
                                         {QStringLiteral("days"), stored.days},
                                         {QStringLiteral("band"), stored.band},
                                         {QStringLiteral("set"), stored.set}})
                   .toJson(QJsonDocument::Indented);
    } else {
        out << QStringLiteral("percent %1\nuniformity %2\ndays %3\nband %4\n")
                   .arg(stored.percent)
                   .arg(stored.uniformity)
                   .arg(stored.days)
                   .arg(stored.band);
    }
    return 0;
}

// A value check of a decimal number from `low` to `high`, named `what` in its usage error.
CliValueCheck decimalFrom(double low, double high, const QString& what)
{
    // The option name passed to the check is ignored in favour of `what`. With low 0 and high 100,
    // "70,5" passes as 70.5. "abc" fails to parse and "101" is out of range, and both give
    // "--uniformity must be a number from 0 to 100".
    return [low, high, what](const QString&, const QString& v) {
        bool ok = false;
        const double value = QString(v).replace(u',', u'.').toDouble(&ok);
        return ok && value >= low && value <= high
                   ? QString()
                   : QStringLiteral("%1 must be a number from %2 to %3").arg(what).arg(low).arg(high);
    };
}

// A check that the command got exactly `count` arguments, named in `what`.
std::function<QString(const CliCall&)> needs(qsizetype count, const QString& what)
{
    // Requires an exact count; for example "curve export NAME" with one argument yields "curve
    // export needs a name and a file".
    return [count, what](const CliCall& call) {
        return call.arguments.size() == count ? QString()
                                              : QStringLiteral("%1 needs %2").arg(call.command->name, what);
    };
}

} // namespace

// maxArguments sets a limit on arguments, and the check returns an empty string for an acceptable
// call or a usage message, so "curve import" names what it needs.
QList<CliCommand> growthCommands()
{
    return {
        {.name = QStringLiteral("curve list"),
         .synopsis = {QStringLiteral("[--json]")},
         .options = {jsonOption()},
         .run = listCurves},
        {.name = QStringLiteral("curve import"),
         .synopsis = {QStringLiteral("NAME FILE [--note TEXT] [--json]")},
         .description =
             QStringLiteral("a curve file is a header line and then day;weight (grams) per line, or\n"
                            "day;weight;weight2 for a second sex or line; decimals with comma or point.\n"
                            "Missing days are filled in linearly; a bad line refuses the whole file."),
         .options = {valueOption(QStringLiteral("--note"), QStringLiteral("TEXT")), jsonOption()},
         .maxArguments = 2,
         .check = needs(2, QStringLiteral("a name and a file")),
         .run = import},
        {.name = QStringLiteral("curve export"),
         .synopsis = {QStringLiteral("NAME FILE")},
         .maxArguments = 2,
         .check = needs(2, QStringLiteral("a name and a file")),
         .run = exportCurve},
        {.name = QStringLiteral("curve delete"),
         .synopsis = {QStringLiteral("NAME")},
         .description = QStringLiteral("also drops the flocks' choice of the curve."),
         .maxArguments = 1,
         .check = needs(1, QStringLiteral("a name")),
         .run = deleteCurve},
        {.name = QStringLiteral("curve band"),
         .synopsis = {QStringLiteral("[PERCENT]")},
         .description =
             QStringLiteral("shows or sets [General] uniformityband (1-50 %, default 10) that the\n"
                            "growth views count uniformity with."),
         .maxArguments = 1,
         .check =
             [](const CliCall& call) {
                 // percent only receives the parsed value; an empty argument list passes because
                 // band then only shows the current value.
                 qint64 percent = 0;
                 return call.arguments.isEmpty() || wholeNumber(call.arguments[0], 1, 50, percent)
                            ? QString()
                            : QStringLiteral("the band is a whole per cent from 1 to 50");
             },
         .run = band},
        {.name = QStringLiteral("flock alarms"),
         .synopsis = {QStringLiteral("[--percent P] [--uniformity U] [--days D] [--band B] [--json]")},
         .description = QStringLiteral(
             "shows or sets the alarm limits: [Growth] alarmpercent (per cent of the target,\n"
             "0-1000, default 95), alarmuniformity (0-100, default 70), alarmdays (days beyond a\n"
             "flock's usual gap between weighings, 0-3650, default 2) and the uniformity band\n"
             "[General] uniformityband (1-50, default 10). A limit settings.ini does not hold is\n"
             "written only when it changes; set tells whether it holds any."),
         .options = {valueOption(QStringLiteral("--percent"), QStringLiteral("P"),
                                 decimalFrom(0, AlarmLimits::MaxPercent, QStringLiteral("--percent"))),
                     valueOption(QStringLiteral("--uniformity"), QStringLiteral("U"),
                                 decimalFrom(0, AlarmLimits::MaxUniformity, QStringLiteral("--uniformity"))),
                     valueOption(QStringLiteral("--days"), QStringLiteral("D"),
                                 numberFrom(0, AlarmLimits::MaxDays)),
                     valueOption(QStringLiteral("--band"), QStringLiteral("B"),
                                 numberFrom(AlarmLimits::MinBand, AlarmLimits::MaxBand)),
                     jsonOption()},
         .run = alarmLimits},
    };
}
