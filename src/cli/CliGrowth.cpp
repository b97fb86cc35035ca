#include "CliGrowth.h"
#include "CliHome.h"

#include "core/KorvaError.h"
#include "core/ProgramHome.h"
#include "data/HomeSeeder.h"
#include "data/Tdm.h"
#include "growth/CurveCsv.h"
#include "growth/CurveStore.h"
#include "growth/UniformityBand.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* usage =
    "usage: scale-cli [--home DIR] curve list [--json]\n"
    "       scale-cli [--home DIR] curve import NAME FILE [--note TEXT] [--json]\n"
    "       scale-cli [--home DIR] curve export NAME FILE\n"
    "       scale-cli [--home DIR] curve delete NAME\n"
    "       scale-cli [--home DIR] curve band [PERCENT]\n"
    "           a curve file is a header line and then day;weight (grams) per line, or\n"
    "           day;weight;weight2 for a second sex or line; decimals with comma or point.\n"
    "           Missing days are filled in linearly; a bad line refuses the whole file. delete\n"
    "           also drops the flocks' choice of the curve.\n"
    "           band shows or sets [General] uniformityband (1-50 %, default 10) that the\n"
    "           growth views count uniformity with.\n";

struct Options
{
    QStringList words;
    QString home;
    QString note;
    bool json = false;
};

bool parse(const QStringList& arguments, Options& o, QString& error)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QStringLiteral("--home") || a == QStringLiteral("--note")) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            (a == QStringLiteral("--home") ? o.home : o.note) = arguments[++i];
        } else if (a == QStringLiteral("--json")) {
            o.json = true;
        } else if (a.startsWith(QStringLiteral("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else {
            o.words << a;
        }
    }
    return true;
}

int list(CurveStore& store, const Options& o, QTextStream& out)
{
    QJsonArray array;
    for (const GrowthCurve& c : store.curves()) {
        const GrowthCurve curve = store.load(c.id).value_or(c);
        if (o.json) {
            array.append(QJsonObject{{QStringLiteral("name"), curve.name},
                                     {QStringLiteral("note"), curve.note},
                                     {QStringLiteral("firstDay"), curve.firstDay()},
                                     {QStringLiteral("lastDay"), curve.lastDay()},
                                     {QStringLiteral("columns"), curve.hasSecondColumn() ? 2 : 1}});
        } else {
            out << QStringLiteral("%1  days %2-%3  %4\n")
                       .arg(curve.name, -24)
                       .arg(curve.firstDay())
                       .arg(curve.lastDay(), -4)
                       .arg(curve.note);
        }
    }
    if (o.json)
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    return 0;
}

int import(CurveStore& store, const Options& o, QTextStream& out)
{
    GrowthCurve curve;
    curve.name = o.words[2];
    curve.note = o.note;
    curve.points = CurveCsv::readFile(o.words[3]);
    store.save(curve);
    if (o.json) {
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

int dispatch(Tdm& dm, const Options& o, QTextStream& out, QTextStream& err)
{
    CurveStore store(dm.con());
    const QString sub = o.words.value(1);
    if (sub == QStringLiteral("list") && o.words.size() == 2)
        return list(store, o, out);
    if (sub == QStringLiteral("import") && o.words.size() == 4)
        return import(store, o, out);
    if (sub == QStringLiteral("export") && o.words.size() == 4) {
        const auto curve = store.load(o.words[2]);
        if (!curve) {
            err << QStringLiteral("no curve %1\n").arg(o.words[2]);
            return 1;
        }
        CurveCsv::writeFile(*curve, o.words[3]);
        return 0;
    }
    if (sub == QStringLiteral("delete") && o.words.size() == 3) {
        if (!store.remove(o.words[2])) {
            err << QStringLiteral("no curve %1\n").arg(o.words[2]);
            return 1;
        }
        return 0;
    }
    if (sub == QStringLiteral("band") && o.words.size() <= 3) {
        Settings settings = dm.settings();
        if (o.words.size() == 3) {
            bool ok = false;
            const int percent = o.words[2].toInt(&ok);
            if (!ok || !UniformityBand::setBand(settings, percent)) {
                err << "the band is a whole per cent from 1 to 50\n";
                return 2;
            }
        }
        out << UniformityBand::band(settings) << '\n';
        return 0;
    }
    err << usage;
    return 2;
}

} // namespace

bool isGrowthCommand(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--home")) {
            ++i;
            continue;
        }
        if (!arguments[i].startsWith(QStringLiteral("--")))
            return arguments[i] == QStringLiteral("curve");
    }
    return false;
}

int runGrowthCli(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        out << usage;
        return 0;
    }
    Options options;
    QString error;
    if (!parse(arguments, options, error)) {
        err << error << '\n' << usage;
        return 2;
    }
    return runInProgramHome(options.home, err, [&](Tdm& dm) {
        return dispatch(dm, options, out, err);
    });
}
