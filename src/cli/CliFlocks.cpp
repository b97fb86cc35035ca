#include "CliFlocks.h"
#include "CliHome.h"

#include "core/KorvaError.h"
#include "core/ProgramHome.h"
#include "core/WeightUnit.h"
#include "data/HomeSeeder.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "flocks/FlockChart.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockDays.h"
#include "flocks/HousesList.h"
#include "growth/CurveStore.h"
#include "growth/FlockDaysCsv.h"
#include "growth/FlockGrowth.h"
#include "stats/SelectionState.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace {

const char* usage =
    "usage: scale-cli [--home DIR] houses [--refresh] [--json]\n"
    "       scale-cli [--home DIR] flock checkin HOUSE --name TEXT --origin TEXT --race TEXT\n"
    "                 --hatch yyyy-mm-dd --checkin yyyy-mm-dd [--checkout yyyy-mm-dd] [--json]\n"
    "       scale-cli [--home DIR] flock list [--json]\n"
    "       scale-cli [--home DIR] flock checkout ID yyyy-mm-dd\n"
    "       scale-cli [--home DIR] flock days HOUSE [--json] [--csv FILE]\n"
    "           with a reference curve chosen for the house's flock, --json adds age, gain (g/day),\n"
    "           target (g), percent and bandUniformity; --csv writes the days with age, gain, CV,\n"
    "           uniformity and per cent of target in the display unit and the locale's decimals.\n"
    "       scale-cli [--home DIR] flock target ID [CURVE [--column 1|2] [--age DAYS] [--age-axis] |\n"
    "                 --clear] [--json]\n"
    "           chooses the reference curve of flock ID (scale-cli curve list) and its weight\n"
    "           column, the age its projection looks at (default 42) and whether the window counts\n"
    "           days of age;\n"
    "           without CURVE it shows the choice, the newest day against it and the projection.\n"
    "       scale-cli [--home DIR] flock chart HOUSE --png FILE [--width W --height H] [--unit g|lbs]\n"
    "                 [--lang cn|de|en|ru|es] [--json]\n";

const QStringList valued{"--home",    "--name",     "--origin", "--race",  "--hatch",
                         "--checkin", "--checkout", "--png",    "--width", "--height",
                         "--unit",    "--lang",     "--age",    "--csv",   "--column"};

struct Options
{
    QStringList words; // command, subcommand and arguments
    QHash<QString, QString> values;
    bool json = false;
    bool refresh = false;
    bool clear = false;
    bool ageAxis = false;
};

bool parse(const QStringList& arguments, Options& options, QString& error)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        const qsizetype eq = a.indexOf(u'=');
        QString value;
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
        if (a == QStringLiteral("--json"))
            options.json = true;
        else if (a == QStringLiteral("--refresh"))
            options.refresh = true;
        else if (a == QStringLiteral("--clear"))
            options.clear = true;
        else if (a == QStringLiteral("--age-axis"))
            options.ageAxis = true;
        else if (valued.contains(a))
            options.values.insert(a, value);
        else if (a.startsWith(QStringLiteral("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else
            options.words << a;
    }
    return true;
}

QDate dateOption(const Options& options, const QString& name, QString& error)
{
    const QDate date = QDate::fromString(options.values.value(name), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        error = QStringLiteral("%1 needs a date as yyyy-mm-dd").arg(name);
    return date;
}

// A house number or flock id among the arguments.
bool numberArgument(const QString& text, qint64 maximum, qint64& number)
{
    bool ok = false;
    number = text.toLongLong(&ok);
    return ok && number >= 0 && number <= maximum;
}

bool knownHouse(const QSqlDatabase& db, quint32 house)
{
    QSqlQuery q = runSql(db,
                         {QStringLiteral("SELECT (SELECT count(*) FROM testseries WHERE houses_id = :h) + "
                                         "(SELECT count(*) FROM flocks WHERE number = :h) + "
                                         "(SELECT count(*) FROM houseslist WHERE number = :h) + "
                                         "(SELECT count(*) FROM statistic WHERE houeses_id = :h)")},
                         {{QStringLiteral(":h"), qint64(house)}});
    return q.next() && q.value(0).toLongLong() > 0;
}

QJsonValue dateValue(const QDate& date)
{
    return date.isValid() ? QJsonValue(sqlDate(date)) : QJsonValue(QJsonValue::Null);
}

QJsonObject flockObject(const FlockRow& f)
{
    return {{QStringLiteral("_id"), f.id},
            {QStringLiteral("name"), f.name},
            {QStringLiteral("number"), f.number},
            {QStringLiteral("hatchdate"), dateValue(f.hatchdate)},
            {QStringLiteral("origin"), f.origin},
            {QStringLiteral("race"), f.race},
            {QStringLiteral("checkin"), dateValue(f.checkin)},
            {QStringLiteral("checkout"), dateValue(f.checkout)}};
}

void printFlock(QTextStream& out, const FlockRow& f)
{
    out << QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8\n")
               .arg(f.id, 4)
               .arg(f.number, 6)
               .arg(f.name, -20)
               .arg(f.origin, -16)
               .arg(f.race, -16)
               .arg(sqlDate(f.hatchdate), -10)
               .arg(sqlDate(f.checkin), -10)
               .arg(f.checkout.isValid() ? sqlDate(f.checkout) : QStringLiteral("-"));
}

int houses(Tdm& dm, const Options& o, QTextStream& out)
{
    HousesList list(dm);
    if (o.refresh)
        list.updatehouseslist();
    const auto entries = list.entries();
    if (o.json) {
        QJsonArray array;
        for (const auto& e : entries) {
            array.append(QJsonObject{{QStringLiteral("_id"), e.id},
                                     {QStringLiteral("number"), e.number},
                                     {QStringLiteral("dev_sn"), e.dev_sn},
                                     {QStringLiteral("description"), e.description}});
        }
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return 0;
    }
    out << QStringLiteral("%1  %2  %3  %4\n")
               .arg("_id", 4)
               .arg("house", 6)
               .arg("dev_sn", -12)
               .arg("description");
    for (const auto& e : entries)
        out << QStringLiteral("%1  %2  %3  %4\n")
                   .arg(e.id, 4)
                   .arg(e.number, 6)
                   .arg(e.dev_sn, -12)
                   .arg(e.description);
    return 0;
}

int checkin(Tdm& dm, const Options& o, quint32 house, QTextStream& out, QTextStream& err)
{
    QString error;
    FlockMasterData data;
    data.name = o.values.value(QStringLiteral("--name"));
    data.origin = o.values.value(QStringLiteral("--origin"));
    data.race = o.values.value(QStringLiteral("--race"));
    data.hatchdate = dateOption(o, QStringLiteral("--hatch"), error);
    data.checkin = dateOption(o, QStringLiteral("--checkin"), error);
    if (o.values.contains(QStringLiteral("--checkout")))
        data.checkout = dateOption(o, QStringLiteral("--checkout"), error);
    if (error.isEmpty() && (data.name.isEmpty() || data.origin.isEmpty() || data.race.isEmpty()))
        error = QStringLiteral("flock checkin needs --name, --origin and --race");
    if (!error.isEmpty()) {
        err << error << '\n' << usage;
        return 2;
    }
    if (!knownHouse(dm.con(), house)) {
        err << QStringLiteral("no house %1\n").arg(house);
        return 1;
    }
    const FlockCheckin::Outcome outcome = FlockCheckin(dm).store(house, data);
    if (outcome == FlockCheckin::Outcome::NoHouse) {
        // The desktop program reads house 0 as "no series selected".
        err << "house 0 takes no flock\n";
        return 1;
    }
    const bool inserted = outcome == FlockCheckin::Outcome::Inserted;
    FlockRow flock;
    for (const FlockRow& f : flockRows(dm.con())) {
        if (f.number == house)
            flock = f;
    }
    const qsizetype days = dayRows(dm.con(), house).size();
    if (o.json) {
        QJsonObject result = flockObject(flock);
        result.insert(QStringLiteral("outcome"),
                      inserted ? QStringLiteral("inserted") : QStringLiteral("updated"));
        result.insert(QStringLiteral("days"), qint64(days));
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    } else {
        out << QStringLiteral("flock %1 of house %2 %3, %4 daily rows\n")
                   .arg(flock.id)
                   .arg(house)
                   .arg(inserted ? QStringLiteral("checked in") : QStringLiteral("updated"))
                   .arg(days);
    }
    return 0;
}

int list(Tdm& dm, const Options& o, QTextStream& out)
{
    const QList<FlockRow> rows = flockRows(dm.con());
    if (o.json) {
        QJsonArray array;
        for (const FlockRow& f : rows)
            array.append(flockObject(f));
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return 0;
    }
    for (const FlockRow& f : rows)
        printFlock(out, f);
    return 0;
}

QJsonValue optionalValue(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

int days(Tdm& dm, const Options& o, quint32 house, QTextStream& out, QTextStream& err)
{
    const QList<DayRow> rows = dayRows(dm.con(), house);
    const std::optional<FlockRow> flock = flockOfHouse(dm.con(), house);
    const Settings settings = dm.settings();
    FlockGrowth growth;
    if (flock) {
        growth = FlockGrowth::load(dm.con(), *flock);
    } else {
        growth.flock.number = house;
        growth.days = growthDays(rows, {}, nullptr);
    }
    growth.countUniformityInBand(dm.con(), settings);
    if (o.values.contains(QStringLiteral("--csv"))) {
        WeightUnit unit;
        unit.einheitladen(settings);
        try {
            FlockDaysCsv::writeFile(o.values.value(QStringLiteral("--csv")), growth.days, QLocale(), unit);
        } catch (const KorvaError& e) {
            err << e.message() << '\n';
            return 1;
        }
        if (!o.json)
            return 0;
    }
    if (o.json) {
        QJsonArray array;
        for (const GrowthDay& g : growth.days) {
            const DayRow& r = g.day;
            QJsonObject day{{QStringLiteral("date"), sqlDate(r.date)},
                            {QStringLiteral("min"), r.min},
                            {QStringLiteral("max"), r.max},
                            {QStringLiteral("avg"), r.avg},
                            {QStringLiteral("count"), r.count},
                            {QStringLiteral("sd"), r.sd},
                            {QStringLiteral("cv"), r.cv},
                            {QStringLiteral("uniformity"), r.uniformity},
                            {QStringLiteral("sumUp"), r.sumUp ? 1 : 0}};
            if (growth.curve) {
                day.insert(QStringLiteral("age"), g.age ? QJsonValue(*g.age) : QJsonValue(QJsonValue::Null));
                day.insert(QStringLiteral("gain"), optionalValue(g.gain));
                day.insert(QStringLiteral("target"), optionalValue(g.target));
                day.insert(QStringLiteral("percent"), optionalValue(g.percent));
                day.insert(QStringLiteral("bandUniformity"), g.uniformity);
            }
            array.append(day);
        }
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return 0;
    }
    out << "date        min    max     avg      count  sd       cv      uniformity  sumUp\n";
    for (const DayRow& r : rows) {
        out << QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9\n")
                   .arg(sqlDate(r.date))
                   .arg(r.min, 5)
                   .arg(r.max, 5)
                   .arg(r.avg, 8, 'f', 2)
                   .arg(r.count, 6)
                   .arg(r.sd, 7, 'f', 2)
                   .arg(r.cv, 6, 'f', 2)
                   .arg(r.uniformity, 10, 'f', 2)
                   .arg(r.sumUp ? 1 : 0, 5);
    }
    return 0;
}

int chart(Tdm& dm, const Options& o, quint32 house, QTextStream& out, QTextStream& err)
{
    const QString png = o.values.value(QStringLiteral("--png"));
    if (png.isEmpty() && !o.json) {
        err << "flock chart needs --png FILE or --json\n" << usage;
        return 2;
    }
    QSize size = FlockChart::DefaultSize;
    for (const auto& [name, minimum, target] :
         {std::tuple{QStringLiteral("--width"), 2 * FlockChart::X0 + 10, &size.rwidth()},
          std::tuple{QStringLiteral("--height"), 2 * FlockChart::B + 10, &size.rheight()}}) {
        if (!o.values.contains(name))
            continue;
        bool ok = false;
        const int value = o.values.value(name).toInt(&ok);
        if (!ok || value < minimum || value > 10000) {
            err << QStringLiteral("%1 must be a number from %2 to 10000\n").arg(name).arg(minimum) << usage;
            return 2;
        }
        *target = value;
    }
    WeightUnit unit;
    unit.einheitladen(dm.settings());
    if (o.values.contains(QStringLiteral("--unit"))) {
        const QString u = o.values.value(QStringLiteral("--unit"));
        if (u != QStringLiteral("g") && u != QStringLiteral("lbs")) {
            err << "--unit must be g or lbs\n" << usage;
            return 2;
        }
        unit.WeightUnit = u;
        unit.UnitFactor = u == QStringLiteral("lbs") ? WeightUnit::PoundsPerGram : 1.0;
    }
    QString language = dm.settings().language();
    if (o.values.contains(QStringLiteral("--lang"))) {
        language = o.values.value(QStringLiteral("--lang"));
        if (languageCodeOf(languageIndexOf(language)) != language) {
            err << "--lang must be cn, de, en, ru or es\n" << usage;
            return 2;
        }
    }
    if (!knownHouse(dm.con(), house)) {
        err << QStringLiteral("no house %1\n").arg(house);
        return 1;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "drawing the chart needs a QGuiApplication\n";
        return 1;
    }
    try {
        dm.Translator1.SprachenLaden();
        dm.Translator1.setSelectedIndex(languageIndexOf(language));
        dm.Translator1.Laden();
    } catch (const KorvaError&) {
        // Without a language file the chart speaks German, as the window does.
    }
    FlockChart chart([&dm](const QString& text) { return dm.Translator1.Uebersetzen(text); },
                     languageIndexOf(language), unit, size);
    chart.plotflock(house, dayRows(dm.con(), house), maxDailyMax(dm.con(), house));
    if (!png.isEmpty() && !chart.image().save(png, "PNG")) {
        err << QStringLiteral("cannot write %1\n").arg(png);
        return 1;
    }
    if (o.json) {
        QJsonArray points;
        for (const FlockChart::Point& p : chart.points()) {
            points.append(QJsonObject{{QStringLiteral("x"), p.x},
                                      {QStringLiteral("avg"), p.avg},
                                      {QStringLiteral("min"), p.min},
                                      {QStringLiteral("max"), p.max},
                                      {QStringLiteral("sd"), p.sd},
                                      {QStringLiteral("uniformity"), p.uniformity},
                                      {QStringLiteral("px"), p.px},
                                      {QStringLiteral("py"), p.py}});
        }
        out << QJsonDocument(QJsonObject{{QStringLiteral("weekly"), chart.weekly()},
                                         {QStringLiteral("xmax"), chart.xmax()},
                                         {QStringLiteral("ymax"), chart.ymax()},
                                         {QStringLiteral("points"), points}})
                   .toJson(QJsonDocument::Indented);
    }
    return 0;
}

int target(Tdm& dm, const Options& o, QTextStream& out, QTextStream& err)
{
    qint64 id = 0;
    if (o.words.size() < 3 || o.words.size() > 4 || !numberArgument(o.words[2], INT_MAX, id) ||
        (o.clear && o.words.size() == 4)) {
        err << "flock target needs a flock id and a curve name or --clear\n" << usage;
        return 2;
    }
    const std::optional<FlockRow> flock = flockById(dm.con(), int(id));
    if (!flock) {
        err << QStringLiteral("no flock with _id %1\n").arg(id);
        return 1;
    }
    FlockTarget choice;
    if (o.values.contains(QStringLiteral("--age"))) {
        bool ok = false;
        choice.targetAge = o.values.value(QStringLiteral("--age")).toInt(&ok);
        if (!ok || choice.targetAge < 0 || choice.targetAge > 3650) {
            err << "--age must be a number of days from 0 to 3650\n" << usage;
            return 2;
        }
    }
    if (o.values.contains(QStringLiteral("--column"))) {
        const QString column = o.values.value(QStringLiteral("--column"));
        if (column != QStringLiteral("1") && column != QStringLiteral("2")) {
            err << "--column must be 1 or 2\n" << usage;
            return 2;
        }
        choice.weightColumn = column.toInt();
    }
    choice.ageAxis = o.ageAxis;
    CurveStore store(dm.con());
    if (o.clear) {
        FlockTargets::clear(dm.con(), flock->id);
    } else if (o.words.size() == 4) {
        const auto curve = store.load(o.words[3]);
        if (!curve) {
            err << QStringLiteral("no curve %1 (scale-cli curve list)\n").arg(o.words[3]);
            return 1;
        }
        if (choice.weightColumn == 2 && !curve->hasSecondColumn()) {
            err << QStringLiteral("curve %1 has one weight column\n").arg(curve->name);
            return 1;
        }
        choice.curveId = curve->id;
        FlockTargets::set(dm.con(), flock->id, choice);
    } else if (const auto current = FlockTargets::get(dm.con(), flock->id);
               current && (o.values.contains(QStringLiteral("--age")) || o.ageAxis)) {
        // A new target age or axis for the curve and column the flock already follows.
        choice.curveId = current->curveId;
        choice.weightColumn = current->weightColumn;
        if (!o.values.contains(QStringLiteral("--age")))
            choice.targetAge = current->targetAge;
        FlockTargets::set(dm.con(), flock->id, choice);
    }
    const FlockGrowth growth = FlockGrowth::load(dm.con(), *flock);
    const GrowthDay* newest = newestWeighedDay(growth.days);
    const QString curveName = growth.curve ? growth.curve->name : QString();
    if (o.json) {
        QJsonObject result{
            {QStringLiteral("flock"), flock->id},
            {QStringLiteral("curve"), growth.curve ? QJsonValue(curveName) : QJsonValue()},
            {QStringLiteral("targetAge"), growth.target ? growth.target->targetAge : QJsonValue()},
            {QStringLiteral("ageAxis"), growth.target && growth.target->ageAxis},
            {QStringLiteral("column"), growth.target ? growth.target->weightColumn : QJsonValue()},
            {QStringLiteral("projection"), optionalValue(growth.projection)}};
        if (newest) {
            result.insert(QStringLiteral("date"), sqlDate(newest->day.date));
            result.insert(QStringLiteral("age"), newest->age ? QJsonValue(*newest->age) : QJsonValue());
            result.insert(QStringLiteral("avg"), newest->day.avg);
            result.insert(QStringLiteral("gain"), optionalValue(newest->gain));
            result.insert(QStringLiteral("target"), optionalValue(newest->target));
            result.insert(QStringLiteral("percent"), optionalValue(newest->percent));
        }
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
        return 0;
    }
    if (!growth.curve) {
        out << QStringLiteral("flock %1 has no reference curve\n").arg(flock->id);
        return 0;
    }
    out << QStringLiteral("flock %1 follows %2, projection at day %3: %4\n")
               .arg(flock->id)
               .arg(curveName)
               .arg(growth.target->targetAge)
               .arg(growth.projection ? QStringLiteral("%1 g").arg(*growth.projection, 0, 'f', 0)
                                      : QStringLiteral("-"));
    if (newest && newest->percent) {
        out << QStringLiteral("%1 (day %2): %3 g, %4 % of %5 g\n")
                   .arg(sqlDate(newest->day.date))
                   .arg(newest->age.value_or(0))
                   .arg(newest->day.avg, 0, 'f', 0)
                   .arg(*newest->percent, 0, 'f', 1)
                   .arg(*newest->target, 0, 'f', 0);
    }
    return 0;
}

int checkout(Tdm& dm, const Options& o, QTextStream& out, QTextStream& err)
{
    qint64 id = 0;
    const QDate date =
        o.words.size() == 4 ? QDate::fromString(o.words[3], QStringLiteral("yyyy-MM-dd")) : QDate();
    if (o.words.size() != 4 || !numberArgument(o.words[2], INT_MAX, id) || !date.isValid()) {
        err << "flock checkout needs a flock id and a date as yyyy-mm-dd\n" << usage;
        return 2;
    }
    if (!flockById(dm.con(), int(id))) {
        err << QStringLiteral("no flock with _id %1\n").arg(id);
        return 1;
    }
    dm.UpdateCheckOut(int(id), date);
    out << QStringLiteral("flock %1 checked out on %2\n").arg(id).arg(sqlDate(date));
    return 0;
}

int dispatch(Tdm& dm, const Options& o, QTextStream& out, QTextStream& err)
{
    if (o.words[0] == QStringLiteral("houses")) {
        if (o.words.size() != 1) {
            err << "houses takes no arguments\n" << usage;
            return 2;
        }
        return houses(dm, o, out);
    }
    const QString sub = o.words.value(1);
    if (sub == QStringLiteral("list") && o.words.size() == 2)
        return list(dm, o, out);
    if (sub == QStringLiteral("checkout"))
        return checkout(dm, o, out, err);
    if (sub == QStringLiteral("target"))
        return target(dm, o, out, err);
    qint64 house = 0;
    const bool takesHouse =
        sub == QStringLiteral("checkin") || sub == QStringLiteral("days") || sub == QStringLiteral("chart");
    if (!takesHouse || o.words.size() != 3 || !numberArgument(o.words[2], UINT_MAX, house)) {
        err << (takesHouse ? QStringLiteral("flock %1 needs one house number\n").arg(sub)
                           : QStringLiteral("flock needs checkin, list, checkout, days, chart or target\n"))
            << usage;
        return 2;
    }
    if (sub == QStringLiteral("checkin"))
        return checkin(dm, o, quint32(house), out, err);
    if (!knownHouse(dm.con(), quint32(house))) {
        err << QStringLiteral("no house %1\n").arg(house);
        return 1;
    }
    if (sub == QStringLiteral("days"))
        return days(dm, o, quint32(house), out, err);
    return chart(dm, o, quint32(house), out, err);
}

} // namespace

bool isFlocksCommand(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a.startsWith(QStringLiteral("--"))) {
            if (valued.contains(a))
                ++i;
            continue;
        }
        return a == QStringLiteral("houses") || a == QStringLiteral("flock");
    }
    return false;
}

int runFlocksCli(const QStringList& arguments, QTextStream& out, QTextStream& err)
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
    return runInProgramHome(options.values.value(QStringLiteral("--home")), err, [&](Tdm& dm) {
        return dispatch(dm, options, out, err);
    });
}
