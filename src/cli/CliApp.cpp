#include "CliApp.h"

#include "app/KorvaError.h"
#include "app/ProgramHome.h"
#include "app/WeightUnit.h"
#include "data/Tdm.h"
#include "stats/SeriesStatistics.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* usage = "usage: scale-cli [--home DIR] series [--json]\n"
                    "       scale-cli [--home DIR] stats ID [--unit g|lbs] [--json]\n";

struct Options
{
    QString home;
    QString command;
    QStringList arguments;
    bool json = false;
    QString unit;
};

// Options may stand anywhere on the line; everything else is the command and its arguments.
bool parse(const QStringList& arguments, Options& options, QString& error)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const auto valueOf = [&](const QString& name) -> std::optional<QString> {
            if (a == name) {
                if (i + 1 >= arguments.size()) {
                    error = QStringLiteral("%1 needs a value").arg(name);
                    return std::nullopt;
                }
                return arguments[++i];
            }
            if (a.startsWith(name + u'='))
                return a.mid(name.size() + 1);
            return QString();
        };
        if (a == QStringLiteral("--json")) {
            options.json = true;
        } else if (a.startsWith(QStringLiteral("--home"))) {
            const auto v = valueOf(QStringLiteral("--home"));
            if (!v)
                return false;
            options.home = *v;
        } else if (a.startsWith(QStringLiteral("--unit"))) {
            const auto v = valueOf(QStringLiteral("--unit"));
            if (!v)
                return false;
            options.unit = *v;
            if (options.unit != QStringLiteral("g") && options.unit != QStringLiteral("lbs")) {
                error = QStringLiteral("--unit must be g or lbs");
                return false;
            }
        } else if (a.startsWith(QStringLiteral("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else if (options.command.isEmpty()) {
            options.command = a;
        } else {
            options.arguments << a;
        }
    }
    return true;
}

int listSeries(Tdm& dm, const Options& options, QTextStream& out)
{
    const auto series = dm.seriesSummaries();
    if (options.json) {
        QJsonArray list;
        for (const auto& s : series) {
            list.append(QJsonObject{{QStringLiteral("_id"), s.id},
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

int showStatistics(Tdm& dm, const Options& options, QTextStream& out, QTextStream& err)
{
    bool ok = false;
    const int id = options.arguments.size() == 1 ? options.arguments[0].toInt(&ok) : 0;
    if (!ok) {
        err << "stats needs one series id\n" << usage;
        return 2;
    }
    if (!dm.seriesExists(id)) {
        err << QStringLiteral("no series with _id %1\n").arg(id);
        return 1;
    }
    WeightUnit unit;
    unit.einheitladen(dm.settings());
    if (!options.unit.isEmpty()) {
        unit.WeightUnit = options.unit;
        unit.UnitFactor = options.unit == QStringLiteral("lbs") ? WeightUnit::PoundsPerGram : 1.0;
    }
    StatisticsValues values;
    SeriesStatistics(dm.con(), unit.UnitFactor).load(id, values);

    const QJsonObject stats{{QStringLiteral("count"), values.Anzahl},   {QStringLiteral("average"), values.average},
                            {QStringLiteral("min"), values.min},        {QStringLiteral("max"), values.max},
                            {QStringLiteral("stddev"), values.stda},    {QStringLiteral("cv"), values.vari},
                            {QStringLiteral("uniformity"), values.uni}, {QStringLiteral("multi"), values.multi},
                            {QStringLiteral("unit"), unit.WeightUnit}};
    if (options.json) {
        out << QJsonDocument(stats).toJson(QJsonDocument::Indented);
        return 0;
    }
    for (const QString& key : {QStringLiteral("count"), QStringLiteral("average"), QStringLiteral("min"),
                              QStringLiteral("max"), QStringLiteral("stddev"), QStringLiteral("cv"),
                              QStringLiteral("uniformity"), QStringLiteral("multi"), QStringLiteral("unit")}) {
        const QJsonValue v = stats.value(key);
        const QString text = v.isBool() ? (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                             : v.isString() ? v.toString()
                                            : QString::number(v.toDouble(), 'g', 17);
        out << QStringLiteral("%1 %2\n").arg(key + u':', -12).arg(text);
    }
    return 0;
}

} // namespace

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    Options options;
    QString error;
    if (!parse(arguments, options, error)) {
        err << error << '\n' << usage;
        return 2;
    }
    if (options.command != QStringLiteral("series") && options.command != QStringLiteral("stats")) {
        err << (options.command.isEmpty() ? QStringLiteral("no command given")
                                          : QStringLiteral("unknown command %1").arg(options.command))
            << '\n'
            << usage;
        return 2;
    }
    if (options.command == QStringLiteral("series") && !options.arguments.isEmpty()) {
        err << "series takes no arguments\n" << usage;
        return 2;
    }

    const ProgramHome home = ProgramHome::resolve(options.home);
    if (!QFileInfo::exists(home.settingsFile())) {
        err << QStringLiteral("no program home at %1 (settings.ini is missing)\n").arg(home.folder());
        return 1;
    }
    Tdm dm(home); // an unreadable database is reported on stderr by the data module
    if (!dm.connected())
        return 1;
    try {
        if (options.command == QStringLiteral("series"))
            return listSeries(dm, options, out);
        return showStatistics(dm, options, out, err);
    } catch (const KorvaError& e) {
        err << e.message() << '\n';
        return 1;
    }
}
