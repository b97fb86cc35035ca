/*
 * Builds the flock, house and series commands of the command-line tool as the CliCommand list that
 * flocksCommands returns. Each entry pairs a check, which returns a usage message or an empty
 * string, with a run function that gets the parsed call, the Tdm data module and the out and err
 * streams, and returns the exit status. The run functions index call.arguments without testing its
 * size, so they rely on their check having accepted the call. They turn arguments into a house
 * number or a flock row (houseOf, flockArgument, chosenFlock) and pass the work to the flock and
 * growth classes. They then print either a text table or indented JSON, depending on --json.
 * Refusals by the flock rules become one error line through refusalLine, and checkout and edit
 * both store through storeFlock.
 */
#include "CliFlocks.h"
#include "CliHome.h"
#include "CliInsight.h"
#include "CliTextTable.h"

#include "core/AtomicFile.h"
#include "core/KorvaError.h"
#include "core/QuotedInput.h"
#include "core/TypedName.h"
#include "core/WeightUnit.h"
#include "data/SeriesMaintenance.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "flocks/FlockChart.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockDays.h"
#include "flocks/FlockRecords.h"
#include "flocks/FlockStore.h"
#include "flocks/HousesList.h"
#include "growth/CurveStore.h"
#include "growth/FlockComparison.h"
#include "growth/FlockDaysCsv.h"
#include "growth/FlockGrowth.h"
#include "growth/FlockKpi.h"
#include "growth/GrowthChart.h"
#include "growth/GrowthReach.h"
#include "stats/SelectionState.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace {

// A house number or flock id among the arguments.
bool numberArgument(const QString& text, qint64 maximum, qint64& number)
{
    // The lower bound is 0, so house 0 and flock id 0 pass here; house 0 is turned away later
    // through the NoHouse outcome of FlockCheckin, and a flock id 0 simply finds no flock.
    return wholeNumber(text, 0, maximum, number);
}

// The house number of "flock checkin|days|chart HOUSE", or the usage error.
QString houseCheck(const CliCall& call)
{
    // Accepts exactly one positional argument that is a whole number up to UINT_MAX, so houseOf
    // can later convert it to quint32 without overflow; "flock days 3 4" or "flock days -1" both
    // get the usage line.
    qint64 house = 0;
    return call.arguments.size() == 1 && numberArgument(call.arguments[0], UINT_MAX, house)
               ? QString()
               : QStringLiteral("%1 needs one house number").arg(call.command->name);
}

// Reads the first argument without checking it; this is valid only after houseCheck or
// flockOrHouseCheck has accepted the call, since toUInt would give 0 for an empty or non-numeric
// text.
quint32 houseOf(const CliCall& call)
{
    return call.arguments[0].toUInt();
}

// Parses the option strictly as yyyy-MM-dd; an absent option or text in another format gives an
// invalid QDate, which checkinCheck detects with isValid before any run function relies on the
// date.
QDate dateOf(const CliCall& call, const QString& name)
{
    return QDate::fromString(call.value(name), QStringLiteral("yyyy-MM-dd"));
}

// A house counts as known when any of the four tables mentions it: test series, flocks, the houses
// list or the statistic rows. The four counts are summed, so a single reference anywhere is
// enough.
bool knownHouse(const QSqlDatabase& db, quint32 house)
{
    // The same named parameter :h is bound once and used in all four subqueries.
    QSqlQuery q = runSql(db,
                         {QStringLiteral("SELECT (SELECT count(*) FROM testseries WHERE houses_id = :h) + "
                                         "(SELECT count(*) FROM flocks WHERE number = :h) + "
                                         "(SELECT count(*) FROM houseslist WHERE number = :h) + "
                                         "(SELECT count(*) FROM statistic WHERE houeses_id = :h)")},
                         {{QStringLiteral(":h"), qint64(house)}});
    // A query that returns no row makes next() false, so the house is reported unknown rather than
    // reading an invalid value.
    return q.next() && q.value(0).toLongLong() > 0;
}

// Invalid dates, such as the checkout of a flock that is still open, become JSON null instead of
// an empty string.
QJsonValue dateValue(const QDate& date)
{
    return date.isValid() ? QJsonValue(sqlDate(date)) : QJsonValue(QJsonValue::Null);
}

// The keys follow the flock table's column names; placed is optional, so an unknown bird count is
// written as null rather than 0.
QJsonObject flockObject(const FlockRow& f)
{
    return {{QStringLiteral("_id"), f.id},
            {QStringLiteral("name"), f.name},
            {QStringLiteral("number"), f.number},
            {QStringLiteral("hatchdate"), dateValue(f.hatchdate)},
            {QStringLiteral("origin"), f.origin},
            {QStringLiteral("race"), f.race},
            {QStringLiteral("checkin"), dateValue(f.checkin)},
            {QStringLiteral("checkout"), dateValue(f.checkout)},
            {QStringLiteral("placed"), f.placed ? QJsonValue(*f.placed) : QJsonValue(QJsonValue::Null)}};
}

// Gives a flock's period for messages, for example "2024-01-10 - open" for a flock still in the
// house or "2024-01-10 - 2024-03-01" after checkout.
QString periodLine(const FlockRow& f)
{
    return sqlDate(f.checkin) + QStringLiteral(" - ") +
           (f.open() ? QStringLiteral("open") : sqlDate(f.checkout));
}

// One line naming the value that was refused and why. Stored texts printed as text have their control
// characters written out (terminalText); --json prints them exactly.
QString refusalLine(const FlockRefusal& refusal, const FlockMasterData& data)
{
    using Reason = FlockRefusal::Reason;
    // Each refusal reason maps to one line naming the rejected option and value, so a script can
    // show the user what to change; the caller adds the newline.
    switch (refusal.reason) {
    case Reason::MissingFields:
        return QStringLiteral("a flock needs a name, an origin, a kind, a hatch date and a check-in date");
    case Reason::ControlCharacterInName:
        return QStringLiteral("--name \"%1\" holds a control character; a name takes none")
            .arg(terminalText(data.name));
    case Reason::BlankName:
        // The blank name is printed as given, without terminalText, so the spaces the user typed
        // show between the quotes.
        return QStringLiteral("--name \"%1\" is nothing but spaces").arg(data.name);
    case Reason::CheckoutBeforeCheckin:
        return QStringLiteral("--checkout %1 is before the check-in %2")
            .arg(sqlDate(refusal.date), sqlDate(data.checkin));
    case Reason::HatchAfterCheckin:
        return QStringLiteral("--hatch %1 is after the check-in %2")
            .arg(sqlDate(refusal.date), sqlDate(data.checkin));
    case Reason::DateOutOfRange: {
        // The refusal carries only the date, so the option is found by comparing it with the data
        // in order hatch, check-in, checkout; when hatch and check-in are the same out-of-range
        // date, --hatch is named.
        const QString option = refusal.date == data.hatchdate ? QStringLiteral("--hatch")
                               : refusal.date == data.checkin ? QStringLiteral("--checkin")
                                                              : QStringLiteral("--checkout");
        return QStringLiteral("%1 %2 lies outside %3 to %4")
            .arg(option, sqlDate(refusal.date), sqlDate(firstFlockDate()), sqlDate(lastFlockDate()));
    }
    case Reason::HouseOccupied:
        // QString::arg with a number replaces every occurrence of the lowest marker, so both %2
        // markers receive the blocking flock's id, and the message ends with the exact checkout
        // command to run.
        return QStringLiteral("house %1 still holds flock %2 \"%3\" since %4: check it out first "
                              "(flock checkout %2 yyyy-mm-dd)")
            .arg(refusal.other.number)
            .arg(refusal.other.id)
            .arg(terminalText(refusal.other.name), sqlDate(refusal.other.checkin));
    case Reason::Overlap:
        // The arg order fills %1 with the date and %2 with the flock id; the two-string arg then
        // fills %3 and %4 with the name and period; the last arg puts the house number in %5.
        return QStringLiteral("--checkin %1: the period overlaps flock %2 \"%3\" (%4) of house %5")
            .arg(sqlDate(refusal.date))
            .arg(refusal.other.id)
            .arg(terminalText(refusal.other.name), periodLine(refusal.other))
            .arg(refusal.other.number);
    case Reason::NegativePlaced:
        // value_or(0) keeps the line printable even when the optional bird count is empty.
        return QStringLiteral("--placed %1 is below 0").arg(data.placed.value_or(0));
    case Reason::RecordsAfterCheckout:
        // refusal.date is the first daily record after the new checkout; when no checkout is set,
        // the %1 position stays empty.
        return QStringLiteral("--checkout %1: the flock has daily records from %2 on; delete them first")
            .arg(data.checkout ? sqlDate(*data.checkout) : QString(), sqlDate(refusal.date));
    case Reason::RecordsBeforeCheckin:
        return QStringLiteral("--checkin %1: the flock has daily records up to %2; delete them first")
            .arg(sqlDate(data.checkin), sqlDate(refusal.date));
    case Reason::PlacedBelowLosses:
        return QStringLiteral("--placed %1 is below the birds the daily records took out")
            .arg(data.placed.value_or(0));
    }
    // Reached only for a reason value that none of the cases handles; the caller then prints an
    // empty line.
    return {};
}

// Stored all the same: a layer flock may well come into the house months after hatching.
void warnAboutHatch(const FlockMasterData& data, QTextStream& err)
{
    // hatchLongBeforeCheckin decides whether to warn; the message gives the gap in days. Example:
    // hatch 2024-01-01 and check-in 2024-06-01 gives daysTo = 152. The warning goes to err and
    // does not change the exit status.
    if (hatchLongBeforeCheckin(data))
        err << QStringLiteral("warning: --hatch %1 lies %2 days before the check-in %3\n")
                   .arg(sqlDate(data.hatchdate))
                   .arg(data.hatchdate.daysTo(data.checkin))
                   .arg(sqlDate(data.checkin));
}

// The error stream is unused because listing houses reports no failure of its own.
int houses(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream&)
{
    HousesList list(dm);
    // --refresh rebuilds the list before entries() is read, so the printed rows already reflect
    // the refresh.
    if (call.has(QStringLiteral("--refresh")))
        list.updatehouseslist();
    const auto entries = list.entries();
    // The JSON has one object per house with the same four fields as the table, and an empty
    // dev_sn stays an empty string there instead of the dash.
    if (call.json()) {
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
    using Align = CliTextTable::Align;
    // Numeric columns are right-aligned so ids and house numbers line up by their last digit.
    CliTextTable table({{QStringLiteral("_id"), Align::Right},
                        {QStringLiteral("house"), Align::Right},
                        {QStringLiteral("dev_sn")},
                        {QStringLiteral("description")}});
    for (const auto& e : entries) {
        // A house listed before its first weighing has no scale yet.
        table.addRow({QString::number(e.id), QString::number(e.number),
                      e.dev_sn.isEmpty() ? QStringLiteral("-") : terminalText(e.dev_sn),
                      terminalText(e.description)});
    }
    // CliTextTable sizes each column to its widest entry before the rows are written out.
    out << table.text();
    return 0;
}

// Checks run in a fixed order (house argument, then both dates, then the three texts) and the
// first failure is returned, so only one problem is reported per call.
QString checkinCheck(const CliCall& call)
{
    if (const QString error = houseCheck(call); !error.isEmpty())
        return error;
    // --hatch is tested before --checkin, so a call missing both names --hatch.
    for (const QString& name : {QStringLiteral("--hatch"), QStringLiteral("--checkin")}) {
        if (!dateOf(call, name).isValid())
            return QStringLiteral("%1 needs a date as yyyy-mm-dd").arg(name);
    }
    // Absent options and options given as empty text are treated alike here, so checkin can store
    // the three texts without testing them again.
    if (call.value(QStringLiteral("--name")).isEmpty() || call.value(QStringLiteral("--origin")).isEmpty() ||
        call.value(QStringLiteral("--race")).isEmpty())
        return QStringLiteral("flock checkin needs --name, --origin and --race");
    return {};
}

int checkin(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    // Safe to read directly because checkinCheck has already required exactly one valid house
    // number.
    const quint32 house = houseOf(call);
    FlockMasterData data;
    data.name = call.value(QStringLiteral("--name"));
    data.origin = call.value(QStringLiteral("--origin"));
    data.race = call.value(QStringLiteral("--race"));
    data.hatchdate = dateOf(call, QStringLiteral("--hatch"));
    data.checkin = dateOf(call, QStringLiteral("--checkin"));
    // Checkout stays unset unless the option is given, which stores the flock as still in the
    // house.
    if (call.has(QStringLiteral("--checkout")))
        data.checkout = dateOf(call, QStringLiteral("--checkout"));
    if (call.has(QStringLiteral("--placed")))
        data.placed = call.number(QStringLiteral("--placed"), 0);
    // A house nothing knows yet is listed once its flock is stored: a refused check-in leaves no
    // house behind.
    const bool newHouse = !knownHouse(dm.con(), house);
    // store decides between inserting a new flock, updating the flock with the same check-in date,
    // or refusing; the refusal detail is then read from this object.
    FlockCheckin flockCheckin(dm);
    const FlockCheckin::Outcome outcome = flockCheckin.store(house, data);
    if (outcome == FlockCheckin::Outcome::NoHouse) {
        // The desktop program reads house 0 as "no series selected".
        err << "house 0 takes no flock\n";
        return 1;
    }
    // On Refused the object holds a refusal, which is dereferenced without a test.
    if (outcome == FlockCheckin::Outcome::Refused) {
        err << refusalLine(*flockCheckin.refusal(), data) << '\n';
        return 1;
    }
    // The hatch warning is printed only after the data was accepted, so a refused check-in prints
    // just the refusal line.
    warnAboutHatch(data, err);
    const bool inserted = outcome == FlockCheckin::Outcome::Inserted;
    // The stored row is read back from the database so both outputs show what was written,
    // including the new _id; a missing row falls back to an empty FlockRow.
    const FlockRow flock = flockById(dm.con(), flockCheckin.flockId()).value_or(FlockRow{});
    // dayCount counts the flock's daily rows.
    const qsizetype days = dayCount(dm.con(), flock.id);
    QString houseFailure;
    // The house is added only after the flock is stored; a KorvaError from the houses list is kept
    // as text rather than aborting, so the output still reports the stored flock.
    if (newHouse) {
        try {
            HousesList(dm).addHouse(house);
        } catch (const KorvaError& e) {
            houseFailure = e.message();
        }
    }
    // houseAdded is true only for a house that was new and that the houses list accepted without
    // error.
    if (call.json()) {
        QJsonObject result = flockObject(flock);
        result.insert(QStringLiteral("outcome"),
                      inserted ? QStringLiteral("inserted") : QStringLiteral("updated"));
        result.insert(QStringLiteral("days"), qint64(days));
        result.insert(QStringLiteral("houseAdded"), newHouse && houseFailure.isEmpty());
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    } else {
        // A house that existed before, or whose addition failed, prints no "added" line.
        if (newHouse && houseFailure.isEmpty())
            out << QStringLiteral("house %1 added\n").arg(house);
        out << QStringLiteral("flock %1 of house %2 %3, %4 daily rows\n")
                   .arg(flock.id)
                   .arg(house)
                   .arg(inserted ? QStringLiteral("checked in") : QStringLiteral("updated"))
                   .arg(days);
    }
    // The flock is stored all the same; the house is known through it.
    if (!houseFailure.isEmpty()) {
        // The exit status is 1 even though the flock itself was stored, so scripts notice the
        // missing house entry.
        err << QStringLiteral("house %1 was not added to the houses list: %2\n").arg(house).arg(houseFailure);
        return 1;
    }
    return 0;
}

int addHouse(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    // typedHouseNumber gives no value for text that is not a house number; the message states the
    // accepted range as 1 to the largest quint32.
    const std::optional<quint32> number = typedHouseNumber(call.arguments[0]);
    if (!number) {
        // The typed text is passed through terminalText and then quotedInput, so control
        // characters in a mistyped argument are shown written out and not sent to the terminal.
        err << QStringLiteral("\"%1\" is no house number: a house number is a whole number from 1 to %2\n")
                   .arg(quotedInput(terminalText(call.arguments[0])))
                   .arg(std::numeric_limits<quint32>::max());
        return 1;
    }
    const QString name = call.value(QStringLiteral("--name"));
    // addHouse validates the name itself and reports a problem through addition.fault; added is
    // false when the house was already listed.
    const HousesList::Addition addition = HousesList(dm).addHouse(*number, name);
    // Each NameFault value has its own case, so a name problem exits 1 before any output is
    // written to out.
    switch (addition.fault) {
    case NameFault::ControlCharacter:
        err << QStringLiteral("--name \"%1\" holds a control character; a name takes none\n")
                   .arg(quotedInput(terminalText(name)));
        return 1;
    case NameFault::Blank:
        err << QStringLiteral("--name \"%1\" is nothing but spaces\n").arg(quotedInput(name));
        return 1;
    case NameFault::None:
        break;
    }
    // JSON reports added false for a house that is already listed, and the exit status is still 0.
    if (call.json()) {
        out << QJsonDocument(QJsonObject{{QStringLiteral("number"), qint64(*number)},
                                         {QStringLiteral("added"), addition.added}})
                   .toJson(QJsonDocument::Indented);
    } else {
        out << (addition.added ? QStringLiteral("house %1 added\n")
                               : QStringLiteral("house %1 is listed already; nothing changed\n"))
                   .arg(*number);
    }
    return 0;
}

int list(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream&)
{
    // --house was validated by numberFrom(0, INT_MAX), so toUInt cannot overflow; without it every
    // flock is listed.
    const QList<FlockRow> rows =
        call.has(QStringLiteral("--house"))
            ? flockRowsOfHouse(dm.con(), call.value(QStringLiteral("--house")).toUInt())
            : flockRows(dm.con());
    // JSON adds days to each flock object; dayCount runs one query per flock in both output forms.
    if (call.json()) {
        QJsonArray array;
        for (const FlockRow& f : rows) {
            QJsonObject flock = flockObject(f);
            flock.insert(QStringLiteral("days"), dayCount(dm.con(), f.id));
            array.append(flock);
        }
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return 0;
    }
    using Align = CliTextTable::Align;
    CliTextTable table({{QStringLiteral("_id"), Align::Right},
                        {QStringLiteral("house"), Align::Right},
                        {QStringLiteral("name")},
                        {QStringLiteral("origin")},
                        {QStringLiteral("race")},
                        {QStringLiteral("hatchdate")},
                        {QStringLiteral("checkin")},
                        {QStringLiteral("checkout")},
                        {QStringLiteral("days"), Align::Right}});
    for (const FlockRow& f : rows) {
        // Stored texts go through terminalText; an open flock's invalid checkout is shown as "-".
        table.addRow({QString::number(f.id), QString::number(f.number), terminalText(f.name),
                      terminalText(f.origin), terminalText(f.race), sqlDate(f.hatchdate), sqlDate(f.checkin),
                      f.checkout.isValid() ? sqlDate(f.checkout) : QStringLiteral("-"),
                      QString::number(dayCount(dm.con(), f.id))});
    }
    out << table.text();
    return 0;
}

// "flock days|chart (HOUSE | --flock ID)": the usage error, or empty.
QString flockOrHouseCheck(const CliCall& call)
{
    // With --flock, any positional argument is an error; without it, exactly one house number is
    // required. For example, "flock days --flock 9" passes and "flock days 3 --flock 9" is
    // refused.
    if (call.has(QStringLiteral("--flock")))
        return call.arguments.isEmpty() ? QString()
                                        : QStringLiteral("%1 takes a house number or --flock ID, not both")
                                              .arg(call.command->name);
    return houseCheck(call);
}

// The flock a days or chart command is about: --flock ID, or the house's open flock, else its
// newest. The house is that of the flock, or the one named. False after a message.
bool chosenFlock(const CliCall& call, Tdm& dm, std::optional<FlockRow>& flock, quint32& house,
                 QTextStream& err)
{
    // --flock takes precedence; the house then comes from the flock's own number, so no house
    // argument is read.
    if (call.has(QStringLiteral("--flock"))) {
        // The value was validated by numberFrom(0, INT_MAX), so toInt fits; an id without a flock
        // is reported here.
        const int id = call.value(QStringLiteral("--flock")).toInt();
        flock = flockById(dm.con(), id);
        if (!flock) {
            err << QStringLiteral("--flock %1: no flock with that _id\n").arg(id);
            return false;
        }
        house = quint32(flock->number);
        return true;
    }
    // Without --flock, the house must be referenced in at least one of the four tables known to
    // knownHouse.
    house = houseOf(call);
    if (!knownHouse(dm.con(), house)) {
        err << QStringLiteral("no house %1\n").arg(house);
        return false;
    }
    // A known house with no flock leaves flock empty and still returns true, so days and chart go
    // on with empty data.
    flock = currentFlock(dm.con(), house);
    return true;
}

// An absent value becomes JSON null, which keeps the key in the output.
QJsonValue optionalValue(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

int days(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    std::optional<FlockRow> flock;
    quint32 house = 0;
    // chosenFlock has already written the reason to err when it fails.
    if (!chosenFlock(call, dm, flock, house, err))
        return 1;
    const Settings settings = dm.settings();
    // A house without a flock has no days.
    FlockGrowth growth;
    // FlockGrowth::load runs only when there is a flock; otherwise growth stays
    // default-constructed, and both outputs stay empty except for the table header.
    if (flock)
        growth = FlockGrowth::load(dm.con(), *flock);
    QList<DayRow> rows;
    // The plain day rows are copied out because the text table and FlockKpi::days work on DayRow
    // rather than GrowthDay.
    for (const GrowthDay& g : growth.days)
        rows << g.day;
    growth.countUniformityInBand(dm.con(), settings);
    // The flock's performance on its weighed days: birds alive, losses and feed so far.
    QHash<QDate, PerformanceDay> performance;
    // Performance values are keyed by date, so both outputs can look them up by a DayRow's date; a
    // date with no entry gives a default PerformanceDay whose empty fields print as null or a
    // dash.
    if (flock) {
        for (const PerformanceDay& p : FlockKpi::days(*flock, rows, FlockRecords(dm.con()).records(flock->id),
                                                      PerformanceSettings::read(settings)))
            performance.insert(p.date, p);
    }
    // Accepts any optional-like value and converts it to a JSON double, or null when it is empty.
    const auto number = [](const auto& value) {
        return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
    };
    // Right-aligns the number in the given width with fixed decimals, or pads a dash to that width
    // so columns stay aligned. Example: text(0.456, 5, 2) gives " 0.46".
    const auto text = [](const auto& value, int width, int decimals) {
        return value ? QStringLiteral("%1").arg(double(*value), width, 'f', decimals)
                     : QStringLiteral("%1").arg(QStringLiteral("–"), width);
    };
    // The CSV uses the display unit loaded from the settings and the system locale's decimals; a
    // write failure exits 1 with the KorvaError message.
    if (call.has(QStringLiteral("--csv"))) {
        WeightUnit unit;
        unit.einheitladen(settings);
        try {
            FlockDaysCsv::writeFile(call.value(QStringLiteral("--csv")), growth.days, QLocale(), unit);
        } catch (const KorvaError& e) {
            err << e.message() << '\n';
            return 1;
        }
        // With --csv alone nothing is printed to out; with --json as well, the JSON follows the
        // file.
        if (!call.json())
            return 0;
    }
    if (call.json()) {
        QJsonArray array;
        for (const GrowthDay& g : growth.days) {
            const DayRow& r = g.day;
            // sumUp is written as 0 or 1 rather than a JSON boolean, matching the text table's
            // column.
            QJsonObject day{{QStringLiteral("date"), sqlDate(r.date)},
                            {QStringLiteral("min"), r.min},
                            {QStringLiteral("max"), r.max},
                            {QStringLiteral("avg"), r.avg},
                            {QStringLiteral("count"), r.count},
                            {QStringLiteral("sd"), r.sd},
                            {QStringLiteral("cv"), r.cv},
                            {QStringLiteral("uniformity"), r.uniformity},
                            {QStringLiteral("sumUp"), r.sumUp ? 1 : 0}};
            const PerformanceDay p = performance.value(r.date);
            day.insert(QStringLiteral("alive"), number(p.alive));
            day.insert(QStringLiteral("mortality"), number(p.mortality));
            day.insert(QStringLiteral("feedPerBird"), number(p.feedPerBird));
            day.insert(QStringLiteral("fcr"), number(p.fcr));
            // The curve fields are added only when the flock follows a reference curve, so
            // consumers must not expect them on every day object.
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
    // The header's spacing is fixed and matches the field widths of the row format below.
    out << "date        min    max     avg      count  sd       cv      uniformity  sumUp    alive  mort%  "
           "feed/bird    FCR\n";
    // The text table iterates the plain rows and never shows the curve values, which only --json
    // and --csv carry.
    for (const DayRow& r : rows) {
        const PerformanceDay p = performance.value(r.date);
        // QString::arg supports markers up to %99, so %10 to %13 are filled by the last four arg
        // calls in order.
        out << QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10  %11  %12  %13\n")
                   .arg(sqlDate(r.date))
                   .arg(r.min, 5)
                   .arg(r.max, 5)
                   .arg(r.avg, 8, 'f', 2)
                   .arg(r.count, 6)
                   .arg(r.sd, 7, 'f', 2)
                   .arg(r.cv, 6, 'f', 2)
                   .arg(r.uniformity, 10, 'f', 2)
                   .arg(r.sumUp ? 1 : 0, 5)
                   .arg(text(p.alive, 7, 0))
                   .arg(text(p.mortality, 5, 2))
                   .arg(text(p.feedPerBird, 9, 3))
                   .arg(text(p.fcr, 6, 3));
    }
    return 0;
}

int chart(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    std::optional<FlockRow> flock;
    quint32 house = 0;
    if (!chosenFlock(call, dm, flock, house, err))
        return 1;
    const QString png = call.value(QStringLiteral("--png"));
    // Each side falls back separately to FlockChart::DefaultSize, so giving only --width keeps the
    // default height.
    const QSize size(call.number(QStringLiteral("--width"), FlockChart::DefaultSize.width()),
                     call.number(QStringLiteral("--height"), FlockChart::DefaultSize.height()));
    WeightUnit unit;
    unit.einheitladen(dm.settings());
    // --unit overrides the stored unit: "lbs" selects PoundsPerGram as the factor, and any other
    // value uses factor 1.0, meaning grams.
    if (call.has(QStringLiteral("--unit"))) {
        unit.WeightUnit = call.value(QStringLiteral("--unit"));
        unit.UnitFactor = unit.WeightUnit == QStringLiteral("lbs") ? WeightUnit::PoundsPerGram : 1.0;
    }
    // Without --lang the language stored in the settings is used.
    const QString language = call.value(QStringLiteral("--lang"), dm.settings().language());
    // Drawing the chart needs a QGuiApplication; under a plain QCoreApplication the command exits
    // 1 before loading the language or touching the chart.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "drawing the chart needs a QGuiApplication\n";
        return 1;
    }
    // The command language is loaded before translate is built, because the chart's texts are
    // translated through dm.Translator1 while it draws.
    loadCommandLanguage(dm, err, language);
    const FlockChart::Translate translate = [&dm](const QString& text) {
        return dm.Translator1.Uebersetzen(text);
    };
    FlockChart chart(translate, languageIndexOf(language), unit, size);
    // Without a flock the row list is empty, so a known house with no flock still produces a
    // chart, with no points.
    const QList<DayRow> rows = flock ? dayRows(dm.con(), flock->id) : QList<DayRow>{};
    if (flock) {
        // The window's picture: its title, and with a curve the age axis, target line and legend.
        chart.setTitleSubject(QString::number(flock->number) + u' ' + flock->name + u' ' +
                              periodText(*flock));
        GrowthChart::prepare(chart, FlockGrowth::load(dm.con(), *flock), unit.UnitFactor, translate);
    }
    // maxDailyMax(rows) supplies the largest daily maximum for the chart to scale against.
    chart.plotflock(house, rows, maxDailyMax(rows));
    // The check requires --png or --json, so either a file or JSON output is produced, or both.
    if (!png.isEmpty())
        AtomicFile::writePng(png, chart.image());
    // Each point carries its data values and its pixel position px/py in the drawn image; without
    // --json nothing is printed to out.
    if (call.json()) {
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

QString targetCheck(const CliCall& call)
{
    // Accepts one or two arguments with a numeric flock id first; --clear together with a curve
    // name is refused. For example, "flock target 7 --clear" passes and "flock target 7 broiler
    // --clear" does not.
    qint64 id = 0;
    if (call.arguments.isEmpty() || call.arguments.size() > 2 ||
        !numberArgument(call.arguments[0], INT_MAX, id) ||
        (call.has(QStringLiteral("--clear")) && call.arguments.size() == 2))
        return QStringLiteral("flock target needs a flock id and a curve name or --clear");
    return {};
}

// "reason" of --reach --json: null when reached, else why not.
QJsonValue reachReasonValue(const GrowthReach& reach)
{
    // A default-constructed QJsonValue is null, so a reached weight gives "reason": null.
    const QString code = reach.reasonCode();
    return code.isEmpty() ? QJsonValue() : QJsonValue(code);
}

// When the flock reaches the weight, or why nothing is said.
QString reachLine(const GrowthReach& reach)
{
    // The weight is rounded to whole grams, for example 2500.4 becomes "2500 g".
    const QString weight = QStringLiteral("%1 g").arg(reach.weight, 0, 'f', 0);
    switch (reach.reason) {
    // The age or date falls back to "-" or an invalid date's text when GrowthReach leaves it
    // empty.
    case GrowthReach::Reason::Reached:
        return QStringLiteral("%1 reached: day %2, %3")
            .arg(weight, reach.age ? QString::number(*reach.age) : QStringLiteral("-"),
                 sqlDate(reach.date.value_or(QDate())));
    case GrowthReach::Reason::CurveEnds:
        return QStringLiteral("%1 not reached: the target curve ends at day %2 at %3")
            .arg(weight)
            .arg(reach.curveEndAge.value_or(0))
            .arg(reach.curveEndWeight ? QStringLiteral("%1 g").arg(*reach.curveEndWeight, 0, 'f', 0)
                                      : QStringLiteral("-"));
    case GrowthReach::Reason::NoCurveDays:
        // The day limit printed comes from GrowthReach::NoCurveDays, so this message follows that
        // constant.
        return QStringLiteral("%1 not reached within %2 days of the newest weighing (%3); without a "
                              "target curve nothing is projected further")
            .arg(weight)
            .arg(GrowthReach::NoCurveDays)
            .arg(sqlDate(reach.newest));
    case GrowthReach::Reason::NoGain:
        return QStringLiteral("%1 not reached: no gain over the last seven days").arg(weight);
    case GrowthReach::Reason::NoTarget:
        return QStringLiteral("%1 not reached: no weighed day of the last seven has a target").arg(weight);
    }
    // Reached only for a reason value that none of the cases handles; the line then shows the
    // weight alone.
    return weight;
}

int target(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    // targetCheck has accepted a whole number up to INT_MAX, so toInt fits.
    const int id = call.arguments[0].toInt();
    const std::optional<FlockRow> flock = flockById(dm.con(), id);
    if (!flock) {
        err << QStringLiteral("no flock with _id %1\n").arg(id);
        return 1;
    }
    const bool clear = call.has(QStringLiteral("--clear"));
    const bool ageGiven = call.has(QStringLiteral("--age"));
    FlockTarget choice;
    // Without --age, choice keeps its default target age.
    if (ageGiven)
        choice.targetAge = call.number(QStringLiteral("--age"), choice.targetAge);
    if (call.has(QStringLiteral("--column"))) {
        const QString column = call.value(QStringLiteral("--column"));
        // The column validator allows only "1", "2" and "mixed", so toInt sees "1" or "2", and
        // "mixed" maps to FlockTarget::Mixed.
        choice.weightColumn = column == QStringLiteral("mixed") ? FlockTarget::Mixed : column.toInt();
    }
    // ageAxis is set from the flag's presence, so any stored choice without --age-axis records
    // false.
    choice.ageAxis = call.has(QStringLiteral("--age-axis"));
    CurveStore store(dm.con());
    // There are three ways to change the target: --clear removes it, a curve name sets a new
    // choice, and --age or --age-axis alone adjust the current one. With none of these, nothing is
    // stored and the command only shows the state.
    if (clear) {
        FlockTargets::clear(dm.con(), flock->id);
    } else if (call.arguments.size() == 2) {
        const auto curve = store.load(call.arguments[1]);
        if (!curve) {
            err << QStringLiteral("no curve %1 (scale-cli curve list)\n").arg(call.arguments[1]);
            return 1;
        }
        // Column 2 and Mixed both need the curve's second weight column, so any choice other than
        // 1 is refused on a curve that has only one.
        if (choice.weightColumn != 1 && !curve->hasSecondColumn()) {
            err << QStringLiteral("curve %1 has one weight column\n").arg(terminalText(curve->name));
            return 1;
        }
        choice.curveId = curve->id;
        FlockTargets::set(dm.con(), flock->id, choice);
    } else if (const auto current = FlockTargets::get(dm.con(), flock->id);
               current && (ageGiven || choice.ageAxis)) {
        // A new target age or axis for the curve and column the flock already follows.
        choice.curveId = current->curveId;
        // The stored age is kept unless --age was given, while ageAxis stays as the flag sets it,
        // so "--age 35" without --age-axis stores false for the axis.
        choice.weightColumn = current->weightColumn;
        if (!ageGiven)
            choice.targetAge = current->targetAge;
        FlockTargets::set(dm.con(), flock->id, choice);
    }
    // The growth is loaded after any change, so the output shows the choice as stored.
    const FlockGrowth growth = FlockGrowth::load(dm.con(), *flock);
    // newestWeighedDay may return null when the flock has no weighed day; every use below tests it
    // first.
    const GrowthDay* newest = newestWeighedDay(growth.days);
    const QString curveName = growth.curve ? growth.curve->name : QString();
    const bool reachAsked = call.has(QStringLiteral("--reach"));
    // An explicit --reach is parsed as grams; otherwise GrowthReach::defaultWeight may supply a
    // weight or leave it empty, and then no reach is computed.
    const std::optional<double> reachWeight =
        reachAsked ? std::optional(call.value(QStringLiteral("--reach")).toDouble())
                   : GrowthReach::defaultWeight(growth);
    const std::optional<GrowthReach> reach =
        reachWeight ? GrowthReach::of(growth, *reachWeight) : std::optional<GrowthReach>();
    if (call.json()) {
        QJsonObject result{
            {QStringLiteral("flock"), flock->id},
            {QStringLiteral("curve"), growth.curve ? QJsonValue(curveName) : QJsonValue()},
            {QStringLiteral("targetAge"), growth.target ? growth.target->targetAge : QJsonValue()},
            {QStringLiteral("ageAxis"), growth.target && growth.target->ageAxis},
            {QStringLiteral("column"), growth.target ? growth.target->weightColumn : QJsonValue()},
            {QStringLiteral("projection"), optionalValue(growth.projection)}};
        // The reach object appears only when --reach was given; an empty GrowthReach::of result is
        // reported as reason "no-weighing".
        if (reachAsked) {
            QJsonObject reachObject{
                {QStringLiteral("weight"), *reachWeight},
                {QStringLiteral("age"), reach && reach->age ? QJsonValue(*reach->age) : QJsonValue()},
                {QStringLiteral("date"),
                 reach && reach->date ? QJsonValue(sqlDate(*reach->date)) : QJsonValue()},
                {QStringLiteral("reason"),
                 reach ? reachReasonValue(*reach) : QJsonValue(QStringLiteral("no-weighing"))}};
            // curveEndAge and curveEndWeight are added only for the curve-ends reason, matching
            // the keys the command description lists.
            if (reach && reach->reason == GrowthReach::Reason::CurveEnds) {
                reachObject.insert(QStringLiteral("curveEndAge"), reach->curveEndAge.value_or(0));
                reachObject.insert(QStringLiteral("curveEndWeight"), optionalValue(reach->curveEndWeight));
            }
            result.insert(QStringLiteral("reach"), reachObject);
        }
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
    // The reach line is printed whenever a reach exists, including one computed from the default
    // weight without --reach.
    if (reach)
        out << reachLine(*reach) << '\n';
    if (!growth.curve) {
        out << QStringLiteral("flock %1 has no reference curve\n").arg(flock->id);
        return 0;
    }
    // This point is reached only with a curve, and growth.target is dereferenced here without a
    // test.
    out << QStringLiteral("flock %1 follows %2, projection at day %3: %4\n")
               .arg(flock->id)
               .arg(terminalText(curveName))
               .arg(growth.target->targetAge)
               .arg(growth.projection ? QStringLiteral("%1 g").arg(*growth.projection, 0, 'f', 0)
                                      : QStringLiteral("-"));
    // The comparison line needs a percent; target is dereferenced alongside it without its own
    // test.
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

QString checkoutCheck(const CliCall& call)
{
    qint64 id = 0;
    // Requires exactly two arguments: a flock id up to INT_MAX, then a date in the strict
    // yyyy-MM-dd form that checkout parses again.
    if (call.arguments.size() != 2 || !numberArgument(call.arguments[0], INT_MAX, id) ||
        !QDate::fromString(call.arguments[1], QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("flock checkout needs a flock id and a date as yyyy-mm-dd");
    return {};
}

// Stores new master data of a flock after the same checks as a check-in.
int storeFlock(Tdm& dm, const FlockRow& flock, const FlockMasterData& data, const CliCall& call,
               QTextStream& out, QTextStream& err, const QString& done)
{
    // The same rules as a check-in are applied, given the flock's house, the new data and the
    // flock's own id; any refusal exits 1 before anything is written.
    FlockStore flocks(dm.con());
    if (const auto refusal = flocks.check(quint32(flock.number), data, flock.id)) {
        err << refusalLine(*refusal, data) << '\n';
        return 1;
    }
    flocks.update(flock.id, data);
    // The hatch warning is repeated only when the hatch or check-in date changed, so renaming a
    // flock does not warn again.
    if (data.hatchdate != flock.hatchdate || data.checkin != flock.checkin)
        warnAboutHatch(data, err);
    // The row is read back after the update and dereferenced, and it supplies the printed values
    // and day count. Example text: "flock 12 checked out on 2024-05-02, 40 daily rows".
    const FlockRow stored = *flockById(dm.con(), flock.id);
    const int days = dayCount(dm.con(), stored.id);
    if (call.json()) {
        QJsonObject result = flockObject(stored);
        result.insert(QStringLiteral("days"), days);
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    } else {
        out << QStringLiteral("flock %1 %2, %3 daily rows\n").arg(stored.id).arg(done).arg(days);
    }
    return 0;
}

// The flock of "flock checkout|edit|delete ID", or none after a message.
std::optional<FlockRow> flockArgument(const CliCall& call, Tdm& dm, QTextStream& err)
{
    // The id argument was accepted by flockIdCheck or checkoutCheck, so toInt fits; a missing
    // flock is reported once here.
    const int id = call.arguments[0].toInt();
    const std::optional<FlockRow> flock = flockById(dm.con(), id);
    if (!flock)
        err << QStringLiteral("no flock with _id %1\n").arg(id);
    return flock;
}

QString flockIdCheck(const CliCall& call)
{
    qint64 id = 0;
    // Shared by edit and delete: exactly one flock id, and --checkout with --reopen together is
    // refused.
    if (call.arguments.size() != 1 || !numberArgument(call.arguments[0], INT_MAX, id))
        return QStringLiteral("%1 needs one flock id").arg(call.command->name);
    if (call.has(QStringLiteral("--checkout")) && call.has(QStringLiteral("--reopen")))
        return QStringLiteral("%1 takes --checkout or --reopen, not both").arg(call.command->name);
    return {};
}

int checkout(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const std::optional<FlockRow> flock = flockArgument(call, dm, err);
    if (!flock)
        return 1;
    // The second argument was validated by checkoutCheck, so the date is valid here.
    const QDate date = QDate::fromString(call.arguments[1], QStringLiteral("yyyy-MM-dd"));
    // Starts from the stored master data and changes only the checkout, so storeFlock applies the
    // same rules, for example refusing a checkout before the check-in.
    FlockMasterData data = masterDataOf(*flock);
    data.checkout = date;
    return storeFlock(dm, *flock, data, call, out, err,
                      QStringLiteral("checked out on %1").arg(sqlDate(date)));
}

int edit(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const std::optional<FlockRow> flock = flockArgument(call, dm, err);
    if (!flock)
        return 1;
    FlockMasterData data = masterDataOf(*flock);
    // Each field keeps its stored value unless its option is given, so "flock edit 5 --race X"
    // changes only the race.
    data.name = call.value(QStringLiteral("--name"), data.name);
    data.origin = call.value(QStringLiteral("--origin"), data.origin);
    data.race = call.value(QStringLiteral("--race"), data.race);
    if (call.has(QStringLiteral("--hatch")))
        data.hatchdate = dateOf(call, QStringLiteral("--hatch"));
    if (call.has(QStringLiteral("--checkin")))
        data.checkin = dateOf(call, QStringLiteral("--checkin"));
    if (call.has(QStringLiteral("--checkout")))
        data.checkout = dateOf(call, QStringLiteral("--checkout"));
    // --reopen clears the checkout, making the flock open again; flockIdCheck has ruled out
    // combining it with --checkout.
    if (call.has(QStringLiteral("--reopen")))
        data.checkout.reset();
    if (call.has(QStringLiteral("--placed")))
        data.placed = call.number(QStringLiteral("--placed"), 0);
    return storeFlock(dm, *flock, data, call, out, err, QStringLiteral("updated"));
}

int deleteFlock(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const std::optional<FlockRow> flock = flockArgument(call, dm, err);
    if (!flock)
        return 1;
    // Removal happens at once, without a confirmation prompt.
    FlockStore(dm.con()).remove(flock->id);
    if (call.json())
        out << QJsonDocument(
                   QJsonObject{{QStringLiteral("_id"), flock->id}, {QStringLiteral("deleted"), true}})
                   .toJson(QJsonDocument::Indented);
    else
        out << QStringLiteral("flock %1 deleted\n").arg(flock->id);
    return 0;
}

int deleteSeries(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    QList<int> ids;
    // Every id is validated before anything is deleted, so one unknown or malformed id exits 1 and
    // leaves all series in place.
    for (const QString& word : call.arguments) {
        qint64 id = 0;
        if (!wholeNumber(word, 1, INT_MAX, id) || !dm.seriesExists(int(id))) {
            err << QStringLiteral("no series with _id %1\n").arg(word);
            return 1;
        }
        ids << int(id);
    }
    // DeleteRows receives the whole list in one call.
    SeriesMaintenance(dm).DeleteRows(ids);
    if (call.json()) {
        QJsonArray deleted;
        for (const int id : ids)
            deleted.append(id);
        out << QJsonDocument(QJsonObject{{QStringLiteral("deleted"), deleted}})
                   .toJson(QJsonDocument::Indented);
    } else {
        out << QStringLiteral("%1 series deleted\n").arg(ids.size());
    }
    return 0;
}

int moveSeries(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    qint64 id = 0;
    // Only series ids from 1 to INT_MAX that exist are accepted; the offending text is echoed as
    // typed.
    if (!wholeNumber(call.arguments[0], 1, INT_MAX, id) || !dm.seriesExists(int(id))) {
        err << QStringLiteral("no series with _id %1\n").arg(call.arguments[0]);
        return 1;
    }
    // --house was validated by numberFrom(1, INT_MAX) and required by the check, so toUInt gives a
    // house of at least 1.
    const quint32 house = call.value(QStringLiteral("--house")).toUInt();
    // MoveRow returns the flock that now holds the series, or 0, which the output shows as null or
    // "no flock".
    const int flock = SeriesMaintenance(dm).MoveRow(int(id), house);
    if (call.json()) {
        out << QJsonDocument(QJsonObject{{QStringLiteral("_id"), id},
                                         {QStringLiteral("house"), qint64(house)},
                                         {QStringLiteral("flock"),
                                          flock != 0 ? QJsonValue(flock) : QJsonValue(QJsonValue::Null)}})
                   .toJson(QJsonDocument::Indented);
    } else {
        // The line is built from two parts; the flock part supplies the trailing newline in both
        // branches.
        out << QStringLiteral("series %1 moved to house %2").arg(id).arg(house)
            << (flock != 0 ? QStringLiteral(", flock %1\n").arg(flock) : QStringLiteral(", no flock\n"));
    }
    return 0;
}

} // namespace

QList<CliCommand> flocksCommands()
{
    // A negative count passes here and is refused by the flock's rules with exit 1.
    const auto placedOption = [] {
        // Each call builds a fresh option, so check-in and edit each get their own --placed.
        return valueOption(QStringLiteral("--placed"), QStringLiteral("N"),
                           [](const QString&, const QString& v) {
                               qint64 birds = 0;
                               // The range starts at -INT_MAX so a negative count reaches the
                               // flock rules and gets their specific refusal instead of a generic
                               // usage error.
                               return wholeNumber(v, -INT_MAX, INT_MAX, birds)
                                          ? QString()
                                          : QStringLiteral("--placed must be a whole number of birds");
                           });
    };
    const auto age = [](const QString&, const QString& v) {
        qint64 days = 0;
        // Target ages outside 0 to 3650 days are refused before the command runs.
        return wholeNumber(v, 0, 3650, days)
                   ? QString()
                   : QStringLiteral("--age must be a number of days from 0 to 3650");
    };
    const auto reach = [](const QString&, const QString& v) {
        bool ok = false;
        const double grams = v.toDouble(&ok);
        // The weight must parse, be finite and lie above 0 and up to 1e6 grams; "2500" passes and
        // "0" is refused.
        return ok && qIsFinite(grams) && grams > 0 && grams <= 1e6
                   ? QString()
                   : QStringLiteral("--reach must be a weight in grams above 0");
    };
    const auto column = [](const QString&, const QString& v) {
        // Only the exact strings "1", "2" and "mixed" are accepted, which target relies on when it
        // converts the value.
        return v == QStringLiteral("1") || v == QStringLiteral("2") || v == QStringLiteral("mixed")
                   ? QString()
                   : QStringLiteral("--column must be 1, 2 or mixed");
    };
    // Each entry binds a name, its usage lines, its accepted options, the maximum number of
    // positional arguments, an optional check and the run function.
    return {
        {.name = QStringLiteral("houses"),
         .synopsis = {QStringLiteral("[--refresh] [--json]")},
         .options = {flagOption(QStringLiteral("--refresh")), jsonOption()},
         .run = houses},
        {.name = QStringLiteral("houses add"),
         .synopsis = {QStringLiteral("NUMBER [--name TEXT] [--json]")},
         .description = QStringLiteral(
             "lists a house before its first weighing, without a scale and with its description;\n"
             "a house listed already stays as it is (\"added\": false)."),
         .options = {textOption("--name", "TEXT"), jsonOption()},
         .maxArguments = 1,
         .check =
             [](const CliCall& call) {
                 // Only the argument count is checked here; addHouse parses the number itself so a
                 // mistyped number gets its specific message.
                 return call.arguments.size() == 1 ? QString()
                                                   : QStringLiteral("houses add needs a house number");
             },
         .run = addHouse},
        {.name = QStringLiteral("flock checkin"),
         .synopsis = {QStringLiteral("HOUSE --name TEXT --origin TEXT --race TEXT"),
                      QStringLiteral("--hatch yyyy-mm-dd --checkin yyyy-mm-dd [--checkout yyyy-mm-dd]"),
                      QStringLiteral("[--placed N] [--json]")},
         .description = QStringLiteral(
             "the check-in date names the flock: the flock in the house with that check-in date is\n"
             "updated (outcome \"updated\"); a house whose flocks have all left, or a flock that left\n"
             "before the one in the house came, gets a new flock (outcome \"inserted\"). Anything else\n"
             "while a flock is in the house is refused until it is checked out; refused dates exit 1\n"
             "naming the value. Dates lie in 2000-01-01 to 2099-12-31; a hatch date over 120 days before\n"
             "the check-in is warned about. A house nothing knows yet is added to the houses list with\n"
             "its flock (\"houseAdded\")."),
         .options = {textOption("--name", "TEXT"), textOption("--origin", "TEXT"),
                     textOption("--race", "TEXT"), dateOption(QStringLiteral("--hatch")),
                     dateOption(QStringLiteral("--checkin")), dateOption(QStringLiteral("--checkout")),
                     placedOption(), jsonOption()},
         .maxArguments = 1,
         .check = checkinCheck,
         .run = checkin},
        {.name = QStringLiteral("flock list"),
         .synopsis = {QStringLiteral("[--house HOUSE] [--json]")},
         .description = QStringLiteral(
             "every flock, open ones first, then by check-in, newest first; days counts its daily rows.\n"
             "the text output has a header line and columns as wide as their widest entry."),
         .options = {valueOption(QStringLiteral("--house"), QStringLiteral("HOUSE"), numberFrom(0, INT_MAX)),
                     jsonOption()},
         .run = list},
        {.name = QStringLiteral("flock checkout"),
         .synopsis = {QStringLiteral("ID yyyy-mm-dd [--json]")},
         .options = {jsonOption()},
         .maxArguments = 2,
         .check = checkoutCheck,
         .run = checkout},
        {.name = QStringLiteral("flock edit"),
         .synopsis = {QStringLiteral("ID [--name TEXT] [--origin TEXT] [--race TEXT] [--hatch yyyy-mm-dd]"),
                      QStringLiteral(
                          "[--checkin yyyy-mm-dd] [--checkout yyyy-mm-dd | --reopen] [--placed N]"),
                      QStringLiteral("[--json]")},
         .description = QStringLiteral(
             "changes the master data and dates of any flock; its series and days follow the period."),
         .options = {textOption("--name", "TEXT"), textOption("--origin", "TEXT"),
                     textOption("--race", "TEXT"), dateOption(QStringLiteral("--hatch")),
                     dateOption(QStringLiteral("--checkin")), dateOption(QStringLiteral("--checkout")),
                     flagOption(QStringLiteral("--reopen")), placedOption(), jsonOption()},
         .maxArguments = 1,
         .check = flockIdCheck,
         .run = edit},
        {.name = QStringLiteral("flock delete"),
         .synopsis = {QStringLiteral("ID [--json]")},
         .description = QStringLiteral(
             "deletes the flock, its daily rows and records; its series stay and belong to no flock."),
         .options = {jsonOption()},
         .maxArguments = 1,
         .check = flockIdCheck,
         .run = deleteFlock},
        {.name = QStringLiteral("series delete"),
         .synopsis = {QStringLiteral("ID... [--json]")},
         .description =
             QStringLiteral("deletes series with their weighings as the main window does; the daily rows of\n"
                            "the days they leave are computed again, or removed when no weights are left."),
         .options = {jsonOption()},
         .maxArguments = INT_MAX,
         .check =
             [](const CliCall& call) {
                 // At least one id is required; maxArguments is INT_MAX, so any number of series
                 // can be deleted in one call.
                 return call.arguments.isEmpty()
                            ? QStringLiteral("series delete needs at least one series id")
                            : QString();
             },
         .run = deleteSeries},
        {.name = QStringLiteral("series move"),
         .synopsis = {QStringLiteral("ID --house HOUSE [--json]")},
         .description = QStringLiteral(
             "puts a series stored under the wrong house under HOUSE: it leaves its flock's day and joins\n"
             "the flock of the new house whose period holds its day (flock null: none)."),
         .options = {valueOption(QStringLiteral("--house"), QStringLiteral("HOUSE"), numberFrom(1, INT_MAX)),
                     jsonOption()},
         .maxArguments = 1,
         .check =
             [](const CliCall& call) {
                 // The id and --house are both required here; the id's value is checked in
                 // moveSeries against the stored series.
                 return call.arguments.size() != 1 || !call.has(QStringLiteral("--house"))
                            ? QStringLiteral("series move needs one series id and --house HOUSE")
                            : QString();
             },
         .run = moveSeries},
        {.name = QStringLiteral("flock days"),
         .synopsis = {QStringLiteral("(HOUSE | --flock ID) [--json] [--csv FILE]")},
         .description = QStringLiteral(
             "a house means its flock in the house, else the one checked in last.\n"
             "with a reference curve chosen for the flock, --json adds age, gain (g/day),\n"
             "target (g), percent and bandUniformity; --csv writes the days with age, gain, CV,\n"
             "uniformity and per cent of target in the display unit and the locale's decimals."),
         .options = {jsonOption(), textOption("--csv", "FILE"),
                     valueOption(QStringLiteral("--flock"), QStringLiteral("ID"), numberFrom(0, INT_MAX))},
         .maxArguments = 1,
         .check = flockOrHouseCheck,
         .run = days},
        {.name = QStringLiteral("flock target"),
         .synopsis = {QStringLiteral("ID [CURVE [--column 1|2|mixed] [--age DAYS] [--age-axis] |"),
                      QStringLiteral("--clear] [--reach GRAMS] [--json]")},
         .description = QStringLiteral(
             "chooses the reference curve of flock ID (scale-cli curve list) and its weight\n"
             "column (mixed: the mean of both), the age its projection looks at (default 42) and\n"
             "whether the window counts days of age;\n"
             "without CURVE it shows the choice, the newest day against it and the projection.\n"
             "--reach: the age and date at which the flock reaches GRAMS (default: the curve's\n"
             "weight at the target age), JSON \"reach\": {weight, age, date, reason}; age and date\n"
             "are null and reason says why when the curve ends first (curve-ends, with curveEndAge\n"
             "and curveEndWeight) or, without a curve, when it takes more than 14 days\n"
             "(no-curve-days) or the flock does not gain (no-gain)."),
         .options = {valueOption(QStringLiteral("--column"), QStringLiteral("1|2|mixed"), column),
                     valueOption(QStringLiteral("--age"), QStringLiteral("DAYS"), age),
                     flagOption(QStringLiteral("--age-axis")), flagOption(QStringLiteral("--clear")),
                     valueOption(QStringLiteral("--reach"), QStringLiteral("GRAMS"), reach), jsonOption()},
         .maxArguments = 2,
         .check = targetCheck,
         .run = target},
        {.name = QStringLiteral("flock chart"),
         .synopsis = {QStringLiteral("(HOUSE | --flock ID) --png FILE [--width W --height H] [--unit g|lbs]"),
                      QStringLiteral("[--lang cn|de|en|ru|es] [--json]")},
         .options = {textOption("--png", "FILE"),
                     valueOption(QStringLiteral("--width"), QStringLiteral("W"),
                                 numberFrom(2 * FlockChart::X0 + 10, 10000)),
                     valueOption(QStringLiteral("--height"), QStringLiteral("H"),
                                 numberFrom(2 * FlockChart::B + 10, 10000)),
                     unitOption(), languageOption(), jsonOption(),
                     valueOption(QStringLiteral("--flock"), QStringLiteral("ID"), numberFrom(0, INT_MAX))},
         .maxArguments = 1,
         .check =
             [](const CliCall& call) {
                 // The flock/house rule is checked first, then an output is required, because
                 // without --png or --json the chart would be drawn with nothing to show for it.
                 if (const QString error = flockOrHouseCheck(call); !error.isEmpty())
                     return error;
                 if (call.value(QStringLiteral("--png")).isEmpty() && !call.json())
                     return QStringLiteral("flock chart needs --png FILE or --json");
                 return QString();
             },
         .run = chart},
        {.name = QStringLiteral("flock status"),
         .synopsis = {QStringLiteral("[--json] [--fail-on-alarm]")},
         .description = QStringLiteral(
             "every open flock with its newest weighed day (age, avg, percent of target)\n"
             "and its alarms: behind (below [Growth] alarmpercent, default 95, per cent of the\n"
             "target), nogain (not heavier than the weighed day before), uniformity (below\n"
             "[Growth] alarmuniformity, default 70), stale (newest day more than [Growth] alarmdays,\n"
             "default 2, days beyond the flock's usual gap between weighings, usualGap; with fewer\n"
             "than three weighed days beyond today), mortality (on the newest recorded day dead and\n"
             "culled above [Growth] alarmmortality, default 0.5, per cent of the birds alive that\n"
             "morning). --fail-on-alarm exits with status 3 when any\n"
             "flock has one. scale-cli flock alarms sets the limits."),
         .options = {jsonOption(), flagOption(QStringLiteral("--fail-on-alarm"))},
         .run =
             [](const CliCall& call, Tdm& dm, QTextStream& out, QTextStream&) {
                 // Status is handled entirely by flockStatusCommand, which decides the exit
                 // status, including 3 for alarms when --fail-on-alarm is set.
                 return flockStatusCommand(dm, call.json(), call.has(QStringLiteral("--fail-on-alarm")), out);
             }},
        {.name = QStringLiteral("flock compare"),
         .synopsis = {QStringLiteral("(ID ID... | --house HOUSE [--last N]) [--png FILE] [--json]")},
         .description = QStringLiteral(
             "two to six flocks by day of age, or the last N (2-6, default 4) flocks of a house,\n"
             "newest first: each flock's average at every age any of them was weighed at (\"-\"\n"
             "where a flock was not) with its difference to the first; --png the chart of\n"
             "\"Vergleichen\", --json every flock's points {age, avg}, the table as rows {age,\n"
             "avg, difference} with null where a flock was not weighed, and the reference mean."),
         .options = {textOption("--png", "FILE"), jsonOption(),
                     valueOption(QStringLiteral("--house"), QStringLiteral("HOUSE"), numberFrom(0, INT_MAX)),
                     valueOption(QStringLiteral("--last"), QStringLiteral("N"),
                                 numberFrom(FlockComparison::MinFlocks, FlockComparison::MaxFlocks))},
         .maxArguments = FlockComparison::MaxFlocks,
         .check =
             [](const CliCall& call) {
                 // --house excludes flock ids, --last is accepted only with --house, and otherwise
                 // at least MinFlocks numeric ids are required; maxArguments limits the upper
                 // count.
                 if (call.has(QStringLiteral("--house"))) {
                     return call.arguments.isEmpty()
                                ? QString()
                                : QStringLiteral("flock compare takes flock ids or --house, not both");
                 }
                 if (call.has(QStringLiteral("--last")))
                     return QStringLiteral("--last needs --house");
                 if (call.arguments.size() < FlockComparison::MinFlocks)
                     return QStringLiteral("flock compare takes two to six flock ids");
                 for (const QString& a : call.arguments) {
                     qint64 id = 0;
                     if (!numberArgument(a, INT_MAX, id))
                         return QStringLiteral("%1 is no flock id").arg(a);
                 }
                 return QString();
             },
         .run =
             [](const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err) {
                 // The ids come from the arguments and are replaced when --house is given, so only
                 // one source is used.
                 QList<int> ids;
                 for (const QString& a : call.arguments)
                     ids << a.toInt();
                 if (call.has(QStringLiteral("--house"))) {
                     // --house was validated by numberFrom(0, INT_MAX), so the conversion to
                     // quint32 keeps its value.
                     const auto house = quint32(call.value(QStringLiteral("--house")).toLongLong());
                     ids = FlockComparison::lastOfHouse(
                         dm.con(), house,
                         call.number(QStringLiteral("--last"), FlockComparison::DefaultLast));
                     // A house with fewer than MinFlocks flocks cannot be compared, so the command
                     // exits 1 before drawing or printing anything.
                     if (ids.size() < FlockComparison::MinFlocks) {
                         err << QStringLiteral("house %1 has fewer than two flocks\n").arg(house);
                         return 1;
                     }
                 }
                 return flockCompareCommand(dm, ids, call.value(QStringLiteral("--png")), call.json(), out,
                                            err);
             }},
        {.name = QStringLiteral("flock report"),
         .synopsis = {QStringLiteral("ID (--pdf FILE | --vrb FILE) [--lang cn|de|en|ru|es] [--unit g|lbs]")},
         .description = QStringLiteral(
             "the flock report of \"Bericht\": master data, summary, chart and every day as a table."),
         .options = {textOption("--pdf", "FILE"), textOption("--vrb", "FILE"), languageOption(),
                     unitOption()},
         .maxArguments = 1,
         .check =
             [](const CliCall& call) {
                 qint64 id = 0;
                 // The test has.. == has.. is true both when neither and when both of --pdf and
                 // --vrb are given, so exactly one of them is required.
                 if (call.arguments.size() != 1 || !numberArgument(call.arguments[0], INT_MAX, id) ||
                     call.has(QStringLiteral("--pdf")) == call.has(QStringLiteral("--vrb")))
                     return QStringLiteral("flock report needs one flock id and --pdf FILE or --vrb FILE");
                 return QString();
             },
         .run =
             [](const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err) {
                 // An absent --pdf, --vrb, --lang or --unit is passed on as an empty string for
                 // flockReportCommand to interpret.
                 return flockReportCommand(dm, call.arguments[0].toInt(), call.value(QStringLiteral("--pdf")),
                                           call.value(QStringLiteral("--vrb")),
                                           call.value(QStringLiteral("--lang")),
                                           call.value(QStringLiteral("--unit")), out, err);
             }},
    };
}
