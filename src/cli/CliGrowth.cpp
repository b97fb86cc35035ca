#include "CliGrowth.h"

#include "core/Settings.h"
#include "core/TypedName.h"
#include "data/Tdm.h"
#include "growth/CurveCsv.h"
#include "growth/CurveStore.h"
#include "growth/UniformityBand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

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
            out << QStringLiteral("%1  days %2-%3  %4\n")
                       .arg(terminalText(curve.name), -24)
                       .arg(curve.firstDay())
                       .arg(curve.lastDay(), -4)
                       .arg(terminalText(curve.note));
        }
    }
    if (call.json())
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    return 0;
}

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

int deleteCurve(const CliCall& call, Tdm& dm, QTextStream&, QTextStream& err)
{
    if (!CurveStore(dm.con()).remove(call.arguments[0])) {
        err << QStringLiteral("no curve %1\n").arg(call.arguments[0]);
        return 1;
    }
    return 0;
}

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

// A check that the command got exactly `count` arguments, named in `what`.
std::function<QString(const CliCall&)> needs(qsizetype count, const QString& what)
{
    return [count, what](const CliCall& call) {
        return call.arguments.size() == count ? QString()
                                              : QStringLiteral("%1 needs %2").arg(call.command->name, what);
    };
}

} // namespace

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
                 qint64 percent = 0;
                 return call.arguments.isEmpty() || wholeNumber(call.arguments[0], 1, 50, percent)
                            ? QString()
                            : QStringLiteral("the band is a whole per cent from 1 to 50");
             },
         .run = band},
    };
}
