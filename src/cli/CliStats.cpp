/*
 * Serves the series, stats and histogram commands and the helpers that report commands share:
 * seriesIdCheck validates the argument before running, existingSeries turns it into an id known to
 * the database or 0, and rangeOption bounds --range. stats and histogram both load
 * SeriesStatistics in the unit of settings.ini or --unit. histogram counts the classes alone for
 * --json, or draws the main window's chart into a PNG with --png, and then reports the same
 * histogram figures either way. Each command writes indented JSON with --json and aligned text
 * otherwise.
 */
#include "CliStats.h"
#include "CliHome.h"

#include "core/AtomicFile.h"
#include "core/KorvaError.h"
#include "core/WeightUnit.h"
#include "data/Tdm.h"
#include "stats/HistogramChart.h"
#include "stats/SeriesStatistics.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

int listSeries(const CliCall& call, Tdm& dm, QTextStream& out)
{
    const auto series = dm.seriesSummaries();
    if (call.json()) {
        QJsonArray list;
        for (const auto& s : series) {
            list.append(
                QJsonObject{{QStringLiteral("_id"), s.id},
                            {QStringLiteral("date"), s.date.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                            {QStringLiteral("dev_sn"), s.dev_sn},
                            {QStringLiteral("houses_id"), s.houses_id},
                            {QStringLiteral("testseries_id"), s.testseries_id},
                            {QStringLiteral("birds"), s.birds},
                            {QStringLiteral("weighings"), s.weighings}});
        }
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return 0;
    }
    // Positive field widths right-align and negative ones left-align, e.g. id 7 prints as five
    // spaces and "7", the date padded on the right to 19 characters.
    out << QStringLiteral("%1  %2  %3  %4  %5  %6  %7\n")
               .arg(QStringLiteral("_id"), 6)
               .arg(QStringLiteral("date"), -19)
               .arg(QStringLiteral("dev_sn"), -12)
               .arg(QStringLiteral("house"), 6)
               .arg(QStringLiteral("series"), 6)
               .arg(QStringLiteral("birds"), 6)
               .arg(QStringLiteral("weighings"), 9);
    for (const auto& s : series) {
        out << QStringLiteral("%1  %2  %3  %4  %5  %6  %7\n")
                   .arg(s.id, 6)
                   .arg(s.date.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), -19)
                   .arg(s.dev_sn, -12)
                   .arg(s.houses_id, 6)
                   .arg(s.testseries_id, 6)
                   .arg(s.birds, 6)
                   .arg(s.weighings, 9);
    }
    return 0;
}

// The unit of settings.ini unless --unit names one.
WeightUnit unitOf(const Tdm& dm, const CliCall& call)
{
    // Settings are read first, so --unit overrides only for this run; any name other than lbs gets
    // the factor 1.0.
    WeightUnit unit;
    unit.einheitladen(dm.settings());
    if (call.has(QStringLiteral("--unit"))) {
        unit.WeightUnit = call.value(QStringLiteral("--unit"));
        unit.UnitFactor = unit.WeightUnit == QStringLiteral("lbs") ? WeightUnit::PoundsPerGram : 1.0;
    }
    return unit;
}

int showStatistics(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const int id = existingSeries(dm, call, err);
    if (id == 0)
        return 1;
    const WeightUnit unit = unitOf(dm, call);
    StatisticsValues values;
    SeriesStatistics(dm.con(), unit.UnitFactor).load(id, values);

    // Built once and used for both outputs, so text and JSON show the same values.
    const QJsonObject stats{
        {QStringLiteral("count"), values.Anzahl},   {QStringLiteral("average"), values.average},
        {QStringLiteral("min"), values.min},        {QStringLiteral("max"), values.max},
        {QStringLiteral("stddev"), values.stda},    {QStringLiteral("cv"), values.vari},
        {QStringLiteral("uniformity"), values.uni}, {QStringLiteral("multi"), values.multi},
        {QStringLiteral("unit"), unit.WeightUnit}};
    if (call.json()) {
        out << QJsonDocument(stats).toJson(QJsonDocument::Indented);
        return 0;
    }
    // Keys are walked in this fixed order because a QJsonObject iterates its keys sorted by name.
    for (const QString& key :
         {QStringLiteral("count"), QStringLiteral("average"), QStringLiteral("min"), QStringLiteral("max"),
          QStringLiteral("stddev"), QStringLiteral("cv"), QStringLiteral("uniformity"),
          QStringLiteral("multi"), QStringLiteral("unit")}) {
        const QJsonValue v = stats.value(key);
        // The shortest text that reads back as the same number, as the JSON has it.
        const QString text = v.isBool() ? (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                             : v.isString()
                                 ? v.toString()
                                 : QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        // The key and colon are left-aligned to 12 characters, so "count:" gets six spaces before
        // its value.
        out << QStringLiteral("%1 %2\n").arg(key + u':', -12).arg(text);
    }
    return 0;
}

int showHistogram(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const int id = existingSeries(dm, call, err);
    if (id == 0)
        return 1;
    const QString png = call.value(QStringLiteral("--png"));
    SelectionState state;
    state.unit = unitOf(dm, call);
    // No language index is set here, unlike the report.
    state.DistributorCode = dm.settings().distributor();
    SeriesStatistics(dm.con(), state.unit.UnitFactor).load(id, state.statistics);
    Histogram histogram(state.unit);
    histogram.applyInterval(call.number(QStringLiteral("--range"), 2));
    // The command check guarantees --json whenever --png is absent.
    if (png.isEmpty()) {
        // Counting alone needs no fonts, so --json runs without a graphical platform.
        histogram.GetWeightHisto(dm.con(), id);
        histogram.evaluate();
    } else {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            err << "drawing the histogram needs a QGuiApplication\n";
            return 1;
        }
        // Loaded so the chart's texts are translated when drawn.
        loadCommandLanguage(dm, err);
        HistogramChart chart(
            histogram, dm.con(), state,
            [&dm](const QString& text) { return dm.Translator1.Uebersetzen(text); },
            QSize(call.number(QStringLiteral("--width"), HistogramChart::MinimumSize.width()),
                  call.number(QStringLiteral("--height"), HistogramChart::MinimumSize.height())));
        chart.zeichnegrafik(id);
        AtomicFile::writePng(png, chart.histoImage());
    }

    QJsonArray classes;
    // Both branches read the same histogram from here on, so --png and --json report the same
    // figures.
    for (const int count : histogram.shownCounts())
        classes.append(count);
    const QJsonObject result{{QStringLiteral("lo"), histogram.lo()},
                             {QStringLiteral("hi"), histogram.hi()},
                             {QStringLiteral("w"), histogram.w()},
                             {QStringLiteral("n"), histogram.n()},
                             {QStringLiteral("classes"), classes},
                             {QStringLiteral("left"), histogram.leftArrow()},
                             {QStringLiteral("right"), histogram.rightArrow()}};
    if (call.json()) {
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
        return 0;
    }
    QStringList counts;
    for (const QJsonValue& c : classes)
        counts << QString::number(c.toInt());
    out << QStringLiteral("lo: %1\nhi: %2\nw: %3\nn: %4\nclasses: %5\nleft: %6\nright: %7\n")
               .arg(histogram.lo())
               .arg(histogram.hi())
               .arg(histogram.w())
               .arg(histogram.n())
               .arg(counts.join(u' '))
               .arg(histogram.leftArrow() ? QStringLiteral("true") : QStringLiteral("false"))
               .arg(histogram.rightArrow() ? QStringLiteral("true") : QStringLiteral("false"));
    return 0;
}

} // namespace

QString seriesIdCheck(const CliCall& call)
{
    bool ok = false;
    // Needs exactly one argument that toInt accepts; "abc" or two ids fail.
    if (call.arguments.size() == 1)
        call.arguments[0].toInt(&ok);
    return ok ? QString() : QStringLiteral("%1 needs one series id").arg(call.command->name);
}

int existingSeries(const Tdm& dm, const CliCall& call, QTextStream& err)
{
    // Relies on seriesIdCheck having accepted the argument; 0 is the failure value every caller
    // turns into exit status 1.
    const int id = call.arguments[0].toInt();
    if (!dm.seriesExists(id)) {
        err << QStringLiteral("no series with _id %1\n").arg(id);
        return 0;
    }
    return id;
}

CliOption rangeOption()
{
    // --range is bounded to 0 through Histogram::Ranges - 1.
    return valueOption(QStringLiteral("--range"), QStringLiteral("0-8"),
                       numberFrom(0, Histogram::Ranges - 1));
}

QList<CliCommand> statsCommands()
{
    return {
        {.name = QStringLiteral("series"),
         .synopsis = {QStringLiteral("[--json]")},
         .options = {jsonOption()},
         .run = [](const CliCall& call, Tdm& dm, QTextStream& out,
                   QTextStream&) { return listSeries(call, dm, out); }},
        {.name = QStringLiteral("stats"),
         .synopsis = {QStringLiteral("ID [--unit g|lbs] [--json]")},
         .options = {unitOption(), jsonOption()},
         .maxArguments = 1,
         .check = seriesIdCheck,
         .run = showStatistics},
        {.name = QStringLiteral("histogram"),
         .synopsis = {QStringLiteral("ID [--png FILE] [--range 0-8] [--unit g|lbs]"),
                      QStringLiteral("[--width W --height H] [--json]")},
         .description = QStringLiteral(
             "--png writes the histogram picture of the main window (W x H, at least and by\n"
             "default 644 x 314) without the arrow strip above it: the arrows are the values\n"
             "left and right of the output. --range is the entry of the range list (default 2)."),
         .options = {valueOption(QStringLiteral("--png"), QStringLiteral("FILE")), rangeOption(),
                     unitOption(),
                     valueOption(QStringLiteral("--width"), QStringLiteral("W"),
                                 numberFrom(HistogramChart::MinimumSize.width(), 10000)),
                     valueOption(QStringLiteral("--height"), QStringLiteral("H"),
                                 numberFrom(HistogramChart::MinimumSize.height(), 10000)),
                     jsonOption()},
         .maxArguments = 1,
         .check =
             [](const CliCall& call) {
                 // Without --png only the JSON output is useful, so one of the two is required.
                 if (call.value(QStringLiteral("--png")).isEmpty() && !call.json())
                     return QStringLiteral("histogram needs --png FILE or --json");
                 return seriesIdCheck(call);
             },
         .run = showHistogram},
    };
}
