#include "CliApp.h"

#include "CliExport.h"
#include "CliFlocks.h"
#include "CliGrowth.h"
#include "CliHome.h"
#include "CliOptions.h"
#include "CliBalance.h"
#include "CliReadout.h"
#include "CliReport.h"
#include "core/AppVersion.h"
#include "CliUpload.h"
#include "core/KorvaError.h"
#include "core/ProgramHome.h"
#include "core/WeightUnit.h"
#include "data/HomeSeeder.h"
#include "data/Tdm.h"
#include "stats/HistogramChart.h"
#include "stats/SeriesStatistics.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* usage = "usage: scale-cli [--home DIR] init\n"
                    "           creates and seeds a program home (settings, empty database, language\n"
                    "           file, logos) and prints its folder; nothing that exists is overwritten.\n"
                    "       scale-cli [--home DIR] series [--json]\n"
                    "       scale-cli [--home DIR] stats ID [--unit g|lbs] [--json]\n"
                    "       scale-cli [--home DIR] readout [--port NAME|PATH] [--all | --since yyyy-mm-dd] [--json]\n"
                    "       scale-cli [--home DIR] histogram ID [--png FILE] [--range 0-8] [--unit g|lbs]\n"
                    "                 [--width W --height H] [--json]\n"
                    "           --png writes the histogram picture of the main window (W x H, at least and by\n"
                    "           default 644 x 314) without the arrow strip above it: the arrows are the values\n"
                    "           left and right of the output. --range is the entry of the range list (default 2).\n"
                    "       scale-cli [--home DIR] report ID (--pdf FILE | --vrb FILE)\n"
                    "                 [--lang cn|de|en|ru|es] [--unit g|lbs] [--range 0-8]\n"
                    "           the weighing report of the print button, as a PDF of A4 pages or as a\n"
                    "           report file for the preview; --lang prints in that language, settings.ini\n"
                    "           stays as it is.\n"
                    "       scale-cli [--home DIR] export ID FILE [--lang cn|de|en|ru|es] [--unit g|lbs]\n"
                    "                 [--json]\n"
                    "       scale-cli [--home DIR] devicelist [--dir DIR] [--json]\n"
                    "       scale-cli [--home DIR] testdata gauss --series N --weights K --house H\n"
                    "                 --serial S --mean M --kind M|L [--seed X] [--json]\n"
                    "       scale-cli [--home DIR] testdata series --count N --start S\n"
                    "                 [--spread F --id I --house H --serial S --mt T] [--seed X] [--json]\n"
                    "       scale-cli [--home DIR] houses [--refresh] [--json]\n"
                    "       scale-cli [--home DIR] flock checkin|list|checkout|days|chart|target ...   (scale-cli flock shows how)\n"
                    "       scale-cli [--home DIR] curve list|import|export|delete|band ...   (scale-cli curve shows how)\n"
                    "       scale-cli [--home DIR] upload (--cloud | --server) [--json]\n"
                    "       scale-cli [--home DIR] register-device SERIAL (--password P | --generate LENGTH) [--json]\n"
                    "       scale-cli [--home DIR] balance [--port NAME|PATH] [--json]\n"
                    "           one settled reading of the chick balance set up in [kern].\n"
                    "       scale-cli --help | COMMAND --help\n"
                    "       scale-cli --version\n";

// The lines of the usage text that describe `command`: its own lines and the explanation under them.
QString usageOf(const QString& command)
{
    const QString head = QStringLiteral("scale-cli [--home DIR] %1").arg(command);
    QString result;
    bool inside = false;
    for (const QString& line : QString::fromUtf8(usage).split(u'\n', Qt::SkipEmptyParts)) {
        const QString text = line.startsWith(QStringLiteral("usage: ")) ? line.mid(7) : line;
        const QString trimmed = text.trimmed();
        const bool commandLine = trimmed.startsWith(QStringLiteral("scale-cli "));
        if (commandLine)
            inside = trimmed == head || trimmed.startsWith(head + u' ');
        if (inside)
            result += (commandLine ? QStringLiteral("usage: ") + trimmed : text) + u'\n';
    }
    return result;
}

// A whole number from `minimum` to `maximum` for option `name`.
bool parseNumber(const QString& name, const QString& value, int minimum, int maximum, int& number,
                 QString& error)
{
    bool ok = false;
    const int parsed = value.toInt(&ok);
    if (!ok || parsed < minimum || parsed > maximum) {
        error = QStringLiteral("%1 must be a number from %2 to %3").arg(name).arg(minimum).arg(maximum);
        return false;
    }
    number = parsed;
    return true;
}

// Options may stand anywhere on the line; everything else is the command and its arguments.
bool parse(const QStringList& arguments, CliOptions& options, QString& error)
{
    const QStringList valued = QStringList{QStringLiteral("--home"),  QStringLiteral("--unit"),
                                           QStringLiteral("--port"),  QStringLiteral("--since"),
                                           QStringLiteral("--png"),   QStringLiteral("--range"),
                                           QStringLiteral("--width"), QStringLiteral("--height"),
                                           QStringLiteral("--pdf"),   QStringLiteral("--vrb"),
                                           QStringLiteral("--lang")} +
                               exportOptionNames();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        QString value;
        const qsizetype eq = a.indexOf(u'=');
        if (a.startsWith(QStringLiteral("--")) && eq > 0) {
            value = a.mid(eq + 1);
            a = a.left(eq);
        } else if (valued.contains(a)) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            value = arguments[++i];
        }
        if (a == QStringLiteral("--json")) {
            options.json = true;
        } else if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            options.help = true;
        } else if (a == QStringLiteral("--version")) {
            options.version = true;
        } else if (a == QStringLiteral("--all")) {
            options.all = true;
        } else if (a == QStringLiteral("--home")) {
            options.home = value;
        } else if (a == QStringLiteral("--port")) {
            options.port = value;
        } else if (a == QStringLiteral("--since")) {
            if (!QDate::fromString(value, QStringLiteral("yyyy-MM-dd")).isValid()) {
                error = QStringLiteral("--since needs a date as yyyy-mm-dd");
                return false;
            }
            options.since = value;
        } else if (a == QStringLiteral("--unit")) {
            if (value != QStringLiteral("g") && value != QStringLiteral("lbs")) {
                error = QStringLiteral("--unit must be g or lbs");
                return false;
            }
            options.unit = value;
        } else if (a == QStringLiteral("--png")) {
            options.png = value;
        } else if (a == QStringLiteral("--pdf")) {
            options.pdf = value;
        } else if (a == QStringLiteral("--vrb")) {
            options.vrb = value;
        } else if (a == QStringLiteral("--lang")) {
            if (languageCodeOf(languageIndexOf(value)) != value) {
                error = QStringLiteral("--lang must be cn, de, en, ru or es");
                return false;
            }
            options.lang = value;
        } else if (a == QStringLiteral("--range")) {
            if (!parseNumber(a, value, 0, Histogram::Ranges - 1, options.range, error))
                return false;
        } else if (a == QStringLiteral("--width")) {
            if (!parseNumber(a, value, HistogramChart::MinimumSize.width(), 10000, options.width, error))
                return false;
        } else if (a == QStringLiteral("--height")) {
            if (!parseNumber(a, value, HistogramChart::MinimumSize.height(), 10000, options.height, error))
                return false;
        } else if (exportOptionNames().contains(a)) {
            options.commandOptions << a + u'=' + value;
        } else if (a.startsWith(QStringLiteral("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else if (options.command.isEmpty()) {
            options.command = a;
        } else {
            options.arguments << a;
        }
    }
    if (options.all && !options.since.isEmpty()) {
        error = QStringLiteral("--all and --since exclude each other");
        return false;
    }
    return true;
}

int listSeries(Tdm& dm, const CliOptions& options, QTextStream& out)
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

// The unit of settings.ini unless --unit names one.
WeightUnit unitOf(const Tdm& dm, const CliOptions& options)
{
    WeightUnit unit;
    unit.einheitladen(dm.settings());
    if (!options.unit.isEmpty()) {
        unit.WeightUnit = options.unit;
        unit.UnitFactor = options.unit == QStringLiteral("lbs") ? WeightUnit::PoundsPerGram : 1.0;
    }
    return unit;
}

// The one series the command names: its _id, or 0 and the exit status after a message.
struct SeriesArgument
{
    int id = 0;
    int status = 0;
};

SeriesArgument seriesArgument(const Tdm& dm, const CliOptions& options, QTextStream& err)
{
    bool ok = false;
    const int id = options.arguments.size() == 1 ? options.arguments[0].toInt(&ok) : 0;
    if (!ok) {
        err << QStringLiteral("%1 needs one series id\n").arg(options.command) << usage;
        return {0, 2};
    }
    if (!dm.seriesExists(id)) {
        err << QStringLiteral("no series with _id %1\n").arg(id);
        return {0, 1};
    }
    return {id, 0};
}

int showStatistics(Tdm& dm, const CliOptions& options, QTextStream& out, QTextStream& err)
{
    const auto [id, status] = seriesArgument(dm, options, err);
    if (id == 0)
        return status;
    const WeightUnit unit = unitOf(dm, options);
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

// The language `code` (the main window's when empty), so that texts read as there; without a
// language file the texts stay German, as in the main window.
void loadLanguage(Tdm& dm, const QString& code = {})
{
    try {
        dm.Translator1.SprachenLaden();
        dm.Translator1.setSelectedIndex(languageIndexOf(code.isEmpty() ? dm.settings().language() : code));
        dm.Translator1.Laden();
    } catch (const KorvaError&) {
    }
}

int showHistogram(Tdm& dm, const CliOptions& options, QTextStream& out, QTextStream& err)
{
    if (options.png.isEmpty() && !options.json) {
        err << "histogram needs --png FILE or --json\n" << usage;
        return 2;
    }
    const auto [id, status] = seriesArgument(dm, options, err);
    if (id == 0)
        return status;
    SelectionState state;
    state.unit = unitOf(dm, options);
    state.DistributorCode = dm.settings().distributor();
    SeriesStatistics(dm.con(), state.unit.UnitFactor).load(id, state.statistics);
    Histogram histogram(state.unit);
    histogram.applyInterval(options.range);
    if (options.png.isEmpty()) {
        // Counting alone needs no fonts, so --json runs without a graphical platform.
        histogram.GetWeightHisto(dm.con(), id);
        histogram.evaluate();
    } else {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            err << "drawing the histogram needs a QGuiApplication\n";
            return 1;
        }
        loadLanguage(dm);
        HistogramChart chart(
            histogram, dm.con(), state,
            [&dm](const QString& text) { return dm.Translator1.Uebersetzen(text); },
            QSize(options.width, options.height));
        chart.zeichnegrafik(id);
        if (!chart.histoImage().save(options.png, "PNG")) {
            err << QStringLiteral("cannot write %1\n").arg(options.png);
            return 1;
        }
    }

    QJsonArray classes;
    for (const int count : histogram.shownCounts())
        classes.append(count);
    const QJsonObject result{{QStringLiteral("lo"), histogram.lo()},
                             {QStringLiteral("hi"), histogram.hi()},
                             {QStringLiteral("w"), histogram.w()},
                             {QStringLiteral("n"), histogram.n()},
                             {QStringLiteral("classes"), classes},
                             {QStringLiteral("left"), histogram.leftArrow()},
                             {QStringLiteral("right"), histogram.rightArrow()}};
    if (options.json) {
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

int printReport(Tdm& dm, const CliOptions& options, QTextStream& out, QTextStream& err)
{
    if (options.pdf.isEmpty() && options.vrb.isEmpty()) {
        err << "report needs --pdf FILE or --vrb FILE\n" << usage;
        return 2;
    }
    const auto [id, status] = seriesArgument(dm, options, err);
    if (id == 0)
        return status;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "drawing the report needs a QGuiApplication\n";
        return 1;
    }
    const QString language = options.lang.isEmpty() ? dm.settings().language() : options.lang;
    loadLanguage(dm, language);
    return runReport(dm, options, {id, unitOf(dm, options), languageIndexOf(language)}, out);
}

// An explicit first start: a home made here is the same as the one the desktop program makes.
int initHome(const CliOptions& options, QTextStream& out, QTextStream& err)
{
    if (!options.arguments.isEmpty()) {
        err << "init takes no arguments\n" << usageOf(QStringLiteral("init"));
        return 2;
    }
    const ProgramHome home = ProgramHome::resolve(options.home);
    try {
        seedProgramHome(home);
        addShippedTexts(home);
    } catch (const KorvaError& e) {
        err << e.message() << '\n';
        return 1;
    }
    out << QDir::toNativeSeparators(QFileInfo(home.folder()).absoluteFilePath()) << '\n';
    return 0;
}

} // namespace

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (isFlocksCommand(arguments))
        return runFlocksCli(arguments, out, err);
    if (isGrowthCommand(arguments))
        return runGrowthCli(arguments, out, err);
    // Help needs no home: it is answered before anything is opened.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        CliOptions options;
        QString error;
        parse(arguments, options, error);
        const QString text = options.command.isEmpty() ? QString::fromUtf8(usage) : usageOf(options.command);
        (text.isEmpty() ? err : out) << (text.isEmpty() ? QString::fromUtf8(usage) : text);
        return text.isEmpty() ? 2 : 0;
    }
    if (isUploadCommand(arguments))
        return runUploadCli(arguments, out, err);
    CliOptions options;
    QString error;
    if (!parse(arguments, options, error)) {
        err << error << '\n' << usage;
        return 2;
    }
    if (options.version) {
        out << "scale-cli " << GetFileVersion(QCoreApplication::applicationFilePath()) << '\n';
        return 0;
    }
    if (options.command == QStringLiteral("init"))
        return initHome(options, out, err);
    const QStringList commands{QStringLiteral("series"), QStringLiteral("stats"), QStringLiteral("readout"),
                               QStringLiteral("histogram"), QStringLiteral("report"),
                               QStringLiteral("export"), QStringLiteral("devicelist"), QStringLiteral("testdata"),
                               QStringLiteral("balance")};
    if (!commands.contains(options.command)) {
        err << (options.command.isEmpty() ? QStringLiteral("no command given")
                                          : QStringLiteral("unknown command %1").arg(options.command))
            << '\n'
            << usage;
        return 2;
    }
    const bool takesId = options.command == QStringLiteral("stats") ||
                         options.command == QStringLiteral("histogram") ||
                         options.command == QStringLiteral("report");
    if (!isExportCommand(options.command) && !options.commandOptions.isEmpty()) {
        err << QStringLiteral("unknown option %1\n").arg(options.commandOptions.first().section(u'=', 0, 0))
            << usage;
        return 2;
    }
    if (!takesId && !isExportCommand(options.command) && !options.arguments.isEmpty()) {
        err << QStringLiteral("%1 takes no arguments\n").arg(options.command) << usage;
        return 2;
    }

    return runInProgramHome(options.home, err, [&](Tdm& dm) {
        if (options.command == QStringLiteral("series"))
            return listSeries(dm, options, out);
        if (options.command == QStringLiteral("readout"))
            return runReadout(dm, options, out, err);
        if (options.command == QStringLiteral("histogram"))
            return showHistogram(dm, options, out, err);
        if (options.command == QStringLiteral("report"))
            return printReport(dm, options, out, err);
        if (isExportCommand(options.command))
            return runExportCommand(dm, options, out, err);
        if (options.command == QStringLiteral("balance"))
            return runBalance(dm, options, out, err);
        return showStatistics(dm, options, out, err);
    });
}
