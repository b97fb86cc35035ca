/*
 * Provides the flock performance commands: recording one day's bird counts, weights, feed, water
 * and note; listing, exporting or importing the daily records; and printing the flock's key
 * figures. Each command's check looks only at the parsed call and returns an error text, which is
 * empty when the call is usable. Its run then looks up the flock by the single id argument and
 * works through FlockRecords or FlockKpi on the data module's connection. The table of record
 * options drives the option list, the parsing of values in record and the naming of refused
 * fields.
 */
#include "CliPerformance.h"

#include "CliTextTable.h"
#include "core/AtomicFile.h"
#include "core/KorvaError.h"
#include "core/QuotedInput.h"
#include "core/TypedName.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "flocks/FlockDays.h"
#include "flocks/FlockRecords.h"
#include "growth/FlockKpi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <climits>
#include <cmath>

namespace {

// One record option: its command-line name, the field it sets, and whether its value counts birds.
// That last flag selects the value name N and the whole-number check instead of KG and the number
// check.
struct RecordOption
{
    const char* name;
    RecordField field;
    bool whole; // birds: a whole number; else kg or litres
};

// This order is the order of the options after --date in the option list, which
// performanceCommands relies on when it renames the value of --water.
const QList<RecordOption> recordOptions{
    {"--dead", RecordField::Dead, true},       {"--culled", RecordField::Culled, true},
    {"--removed", RecordField::Removed, true}, {"--removed-kg", RecordField::RemovedKg, false},
    {"--feed", RecordField::FeedKg, false},    {"--water", RecordField::WaterL, false}};

// The option that sets `field` on the command line.
QString optionOfField(RecordField field)
{
    // --note is not in the table because it takes free text and no number check, so it is named
    // here; a field without an option gets an empty name.
    if (field == RecordField::Note)
        return QStringLiteral("--note");
    for (const RecordOption& o : recordOptions) {
        if (o.field == field)
            return QString::fromLatin1(o.name);
    }
    return {};
}

QString performanceFlockCheck(const CliCall& call)
{
    qint64 id = 0;
    // Exactly one argument is allowed, a whole number from 0 to INT_MAX; passing this check is
    // what lets performanceFlock read it with toInt.
    if (call.arguments.size() != 1 || !wholeNumber(call.arguments[0], 0, INT_MAX, id))
        return QStringLiteral("%1 needs one flock id").arg(call.command->name);
    return {};
}

std::optional<FlockRow> performanceFlock(const CliCall& call, Tdm& dm, QTextStream& err)
{
    // Relies on performanceFlockCheck having run, so the argument is known to fit an int.
    const int id = call.arguments[0].toInt();
    std::optional<FlockRow> flock = flockById(dm.con(), id);
    if (!flock)
        err << QStringLiteral("no flock with _id %1\n").arg(id);
    return flock;
}

// One line naming what was refused and why; `field` names a value as the user gave it (an option,
// or a column of the file).
QString recordRefusalLine(const RecordRefusal& refusal, const FlockRow& flock, bool fromFile)
{
    using Reason = RecordRefusal::Reason;
    // Only a refusal from a file carries a line number above 0, so a refusal of a single
    // command-line record gets no prefix.
    const QString where = refusal.line > 0 ? QStringLiteral("line %1: ").arg(refusal.line) : QString();
    // The same field is named as its CSV column in an import and as its option, such as
    // --removed-kg, for flock record.
    const QString field = fromFile ? recordFieldName(refusal.field) : optionOfField(refusal.field);
    switch (refusal.reason) {
    case Reason::NoFlock:
        return QStringLiteral("no flock with _id %1").arg(flock.id);
    case Reason::OutsidePeriod:
        // An open flock has no check-out date, so the end of its period is written as "open".
        return where + QStringLiteral("%1 lies outside the period of flock %2 (%3 - %4)")
                           .arg(sqlDate(refusal.date))
                           .arg(flock.id)
                           .arg(sqlDate(flock.checkin),
                                flock.open() ? QStringLiteral("open") : sqlDate(flock.checkout));
    case Reason::Negative:
        return where +
               QStringLiteral("%1 of %2 must be a number of 0 or more").arg(field, sqlDate(refusal.date));
    case Reason::MoreBirdsThanPlaced:
        // detail carries the number of birds gone, already as text; a flock with no placed count
        // is shown with 0 placed.
        return where +
               QStringLiteral("up to %1, %2 birds dead, culled and removed are more than the %3 placed")
                   .arg(sqlDate(refusal.date), refusal.detail)
                   .arg(flock.placed.value_or(0));
    case Reason::ControlCharacterInNote:
        return where + QStringLiteral("the note of %1 holds a control character; a note takes none")
                           .arg(sqlDate(refusal.date));
    case Reason::BadLine:
        // A line that could not be read carries its whole message in detail.
        return where + refusal.detail;
    }
    // Reached only for a reason value outside the enumeration, and it gives an empty line.
    return {};
}

QString recordCheck(const CliCall& call)
{
    if (const QString error = performanceFlockCheck(call); !error.isEmpty())
        return error;
    // --date must be a real calendar day in exactly this form, so a day such as the 30th of
    // February is refused as invalid.
    if (!QDate::fromString(call.value(QStringLiteral("--date")), QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("flock record needs --date yyyy-mm-dd");
    // --note counts as a field to set even with an empty value, so "--note=" alone is a valid call
    // that clears the note.
    bool any = call.has(QStringLiteral("--note"));
    for (const RecordOption& o : recordOptions)
        any = any || call.has(QString::fromLatin1(o.name));
    if (!any)
        return QStringLiteral("flock record needs at least one of --dead, --culled, --removed, --removed-kg, "
                              "--feed, --water, --note");
    return {};
}

int record(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const std::optional<FlockRow> flock = performanceFlock(call, dm, err);
    if (!flock)
        return 1;
    FlockRecord values;
    // recordCheck has already proved this date valid.
    values.date = QDate::fromString(call.value(QStringLiteral("--date")), QStringLiteral("yyyy-MM-dd"));
    QList<RecordField> named;
    // named lists every field the call mentions, including those given empty, so the store
    // replaces exactly those fields and keeps the ones the call leaves out.
    for (const RecordOption& o : recordOptions) {
        const QString name = QString::fromLatin1(o.name);
        if (!call.has(name))
            continue;
        const QString text = call.value(name);
        named << o.field;
        // An empty value clears the field.
        if (text.isEmpty())
            continue;
        switch (o.field) {
        case RecordField::Dead:
            values.dead = text.toInt();
            break;
        case RecordField::Culled:
            values.culled = text.toInt();
            break;
        case RecordField::Removed:
            values.removed = text.toInt();
            break;
        case RecordField::RemovedKg:
            values.removedKg = text.toDouble();
            break;
        case RecordField::FeedKg:
            values.feedKg = text.toDouble();
            break;
        case RecordField::WaterL:
            values.waterL = text.toDouble();
            break;
        // Note is never in recordOptions; it is read below from --note.
        case RecordField::Note:
            break;
        }
    }
    if (call.has(QStringLiteral("--note"))) {
        values.note = call.value(QStringLiteral("--note"));
        named << RecordField::Note;
    }
    // set returns either a refusal or nothing; on a refusal the printed line names the option the
    // user typed, and the command exits 1.
    if (const auto refusal = FlockRecords(dm.con()).set(flock->id, values, named)) {
        err << recordRefusalLine(*refusal, *flock, false) << '\n';
        return 1;
    }
    out << QStringLiteral("flock %1: %2 recorded\n").arg(flock->id).arg(sqlDate(values.date));
    return 0;
}

// The jsonOf overloads map an empty optional to JSON null, so every record and figure object
// carries the same keys.
QJsonValue jsonOf(const std::optional<int>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue jsonOf(const std::optional<qint64>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue jsonOf(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Used for the KPI lines, where an absent value prints as an en dash, matching the "–" in the
// command's description.
QString textOf(const std::optional<double>& value, int decimals)
{
    return value ? QString::number(*value, 'f', decimals) : QStringLiteral("–");
}

QString textOf(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QStringLiteral("–");
}

QString textOf(const std::optional<int>& value)
{
    return value ? QString::number(*value) : QStringLiteral("–");
}

// Uses up to 15 significant digits with no trailing zeros, so 12.50 prints as "12.5" and 3.0 as
// "3". An absent value gives an empty string, which leaves an empty table cell.
QString kgText(const std::optional<double>& value)
{
    return value ? QString::number(*value, 'g', 15) : QString();
}

int records(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const std::optional<FlockRow> flock = performanceFlock(call, dm, err);
    if (!flock)
        return 1;
    FlockRecords store(dm.con());
    // The check lets at most one of --import, --csv and --json through. --import is tried first,
    // and its run returns without listing anything.
    if (call.has(QStringLiteral("--import"))) {
        const QString path = call.value(QStringLiteral("--import"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            err << QStringLiteral("cannot read %1: %2\n").arg(path, file.errorString());
            return 1;
        }
        const QString text = QString::fromUtf8(file.readAll());
        // importCsv stores all lines or none; on a refusal the message names the file and, for a
        // bad line, its line number.
        if (const auto refusal = store.importCsv(flock->id, text)) {
            err << path << QStringLiteral(": ") << recordRefusalLine(*refusal, *flock, true)
                << QStringLiteral("; nothing imported\n");
            return 1;
        }
        // The text is parsed a second time only to count the days for the message, because
        // importCsv has already stored them.
        const ParsedRecords parsed = parseRecordsCsv(text);
        out << QStringLiteral("flock %1: %2 days imported\n").arg(flock->id).arg(parsed.records.size());
        return 0;
    }
    const QList<FlockRecord> list = store.records(flock->id);
    if (call.has(QStringLiteral("--csv"))) {
        const QString path = call.value(QStringLiteral("--csv"));
        const QString csv = recordsCsv(list);
        // "-" sends the CSV to standard output instead of creating a file named "-".
        if (path == QStringLiteral("-")) {
            out << csv;
        } else {
            try {
                // A failure to write the file prints its message and exits 1.
                AtomicFile::write(path, csv.toUtf8());
            } catch (const KorvaError& e) {
                err << e.message() << '\n';
                return 1;
            }
        }
        return 0;
    }
    if (call.json()) {
        QJsonArray array;
        // An empty note becomes null, like the absent numbers.
        for (const FlockRecord& r : list)
            array.append(QJsonObject{{QStringLiteral("date"), sqlDate(r.date)},
                                     {QStringLiteral("dead"), jsonOf(r.dead)},
                                     {QStringLiteral("culled"), jsonOf(r.culled)},
                                     {QStringLiteral("removed"), jsonOf(r.removed)},
                                     {QStringLiteral("removedKg"), jsonOf(r.removedKg)},
                                     {QStringLiteral("feedKg"), jsonOf(r.feedKg)},
                                     {QStringLiteral("waterL"), jsonOf(r.waterL)},
                                     {QStringLiteral("note"),
                                      r.note.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(r.note)}});
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return 0;
    }
    CliTextTable table({{QStringLiteral("date")},
                        {QStringLiteral("dead"), CliTextTable::Align::Right},
                        {QStringLiteral("culled"), CliTextTable::Align::Right},
                        {QStringLiteral("removed"), CliTextTable::Align::Right},
                        {QStringLiteral("removed_kg"), CliTextTable::Align::Right},
                        {QStringLiteral("feed_kg"), CliTextTable::Align::Right},
                        {QStringLiteral("water_l"), CliTextTable::Align::Right},
                        {QStringLiteral("note")}});
    // In the text table an absent bird count is an empty cell rather than a dash, unlike in the
    // KPI lines.
    const auto birds = [](const std::optional<int>& v) { return v ? QString::number(*v) : QString(); };
    for (const FlockRecord& r : list)
        table.addRow({sqlDate(r.date), birds(r.dead), birds(r.culled), birds(r.removed), kgText(r.removedKg),
                      kgText(r.feedKg), kgText(r.waterL), terminalText(r.note)});
    out << table.text();
    return 0;
}

int kpi(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const std::optional<FlockRow> flock = performanceFlock(call, dm, err);
    if (!flock)
        return 1;
    // The figures are computed with the performance settings read from the settings, and any
    // figure that cannot be computed comes back as an empty optional.
    const FlockFigures f = FlockKpi::figures(dm.con(), *flock, PerformanceSettings::read(dm.settings()));
    if (call.json()) {
        // dead, culled and removed are plain numbers that are always present; the other keys are
        // null when their figure could not be computed.
        out << QJsonDocument(QJsonObject{{QStringLiteral("age"), jsonOf(f.age)},
                                         {QStringLiteral("placed"), jsonOf(f.placed)},
                                         {QStringLiteral("dead"), f.dead},
                                         {QStringLiteral("culled"), f.culled},
                                         {QStringLiteral("removed"), f.removed},
                                         {QStringLiteral("alive"), jsonOf(f.alive)},
                                         {QStringLiteral("mortality"), jsonOf(f.mortality)},
                                         {QStringLiteral("livability"), jsonOf(f.livability)},
                                         {QStringLiteral("weight"), jsonOf(f.weight)},
                                         {QStringLiteral("adg"), jsonOf(f.adg)},
                                         {QStringLiteral("feedKg"), jsonOf(f.feedKg)},
                                         {QStringLiteral("fcr"), jsonOf(f.fcr)},
                                         {QStringLiteral("cfcr"), jsonOf(f.cfcr)},
                                         {QStringLiteral("epef"), jsonOf(f.epef)}})
                   .toJson(QJsonDocument::Indented);
        return 0;
    }
    // Labels are padded to 14 characters so the values line up; "livability %" is 12 characters
    // long and gets two spaces. Feed is checked before kgText so that an absent value shows a
    // dash, not an empty string.
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("KPI day"), f.kpiDay ? sqlDate(*f.kpiDay) : QStringLiteral("–")},
        {QStringLiteral("age (days)"), textOf(f.age)},
        {QStringLiteral("placed"), textOf(f.placed)},
        {QStringLiteral("dead"), QString::number(f.dead)},
        {QStringLiteral("culled"), QString::number(f.culled)},
        {QStringLiteral("removed"), QString::number(f.removed)},
        {QStringLiteral("alive"), textOf(f.alive)},
        {QStringLiteral("mortality %"), textOf(f.mortality, 2)},
        {QStringLiteral("livability %"), textOf(f.livability, 2)},
        {QStringLiteral("weight (g)"), textOf(f.weight, 2)},
        {QStringLiteral("ADG (g/day)"), textOf(f.adg, 1)},
        {QStringLiteral("feed (kg)"), f.feedKg ? kgText(f.feedKg) : QStringLiteral("–")},
        {QStringLiteral("FCR"), textOf(f.fcr, 3)},
        {QStringLiteral("cFCR"), textOf(f.cfcr, 3)},
        {QStringLiteral("EPEF"), textOf(f.epef)}};
    for (const auto& [name, value] : lines)
        out << name.leftJustified(14) << value << '\n';
    return 0;
}

CliValueCheck birdsCheck()
{
    // Negative counts pass here and are refused by the record's rules with exit 1.
    return [](const QString& name, const QString& value) {
        qint64 birds = 0;
        // The range stops at -INT_MAX, so INT_MIN is refused with the other out-of-range values;
        // an empty value passes and clears the field.
        return value.isEmpty() || wholeNumber(value, -INT_MAX, INT_MAX, birds)
                   ? QString()
                   : QStringLiteral("%1 must be a whole number of birds").arg(name);
    };
}

CliValueCheck amountCheck()
{
    return [](const QString& name, const QString& value) {
        bool ok = false;
        const double amount = value.toDouble(&ok);
        // A value must parse as a number and be finite, so an infinite or NaN result is refused;
        // an empty value passes and clears the field.
        return value.isEmpty() || (ok && std::isfinite(amount))
                   ? QString()
                   : QStringLiteral("%1 must be a number").arg(name);
    };
}

} // namespace

QList<CliCommand> performanceCommands()
{
    // --date comes first, so the table's options follow it at positions 1 to 6 in table order.
    QList<CliOption> recordOptionList{dateOption(QStringLiteral("--date"))};
    for (const RecordOption& o : recordOptions)
        recordOptionList << valueOption(QString::fromLatin1(o.name),
                                        o.whole ? QStringLiteral("N") : QStringLiteral("KG"),
                                        o.whole ? birdsCheck() : amountCheck());
    // Position 6 is --water, the last table entry and the only one measured in litres, so its
    // value name becomes L instead of KG.
    recordOptionList[6].valueName = QStringLiteral("L");
    // --note is added after the loop, outside the table, as a free-text option.
    recordOptionList << textOption("--note", "TEXT");
    return {
        {.name = QStringLiteral("flock record"),
         .synopsis = {QStringLiteral(
                          "ID --date yyyy-mm-dd [--dead N] [--culled N] [--removed N] [--removed-kg KG]"),
                      QStringLiteral("[--feed KG] [--water L] [--note TEXT]")},
         .description = QStringLiteral(
             "sets the named fields of one day of the flock: birds dead, culled and removed alive (thinning\n"
             "or slaughter) with their live weight, feed and water. A second call for the same day replaces\n"
             "the fields it names and keeps the others; an empty value clears a field. A date outside the\n"
             "flock's period, a negative number, more birds gone than placed or a note with a control\n"
             "character is refused (exit 1) and nothing is stored."),
         .options = recordOptionList,
         .maxArguments = 1,
         .check = recordCheck,
         .run = record},
        {.name = QStringLiteral("flock records"),
         .synopsis = {QStringLiteral("ID [--json | --csv FILE|- | --import FILE.csv]")},
         .description = QStringLiteral(
             "the daily records of the flock in date order; --csv writes them as CSV (\"-\": to the\n"
             "terminal) with the header date,dead,culled,removed,removed_kg,feed_kg,water_l,note.\n"
             "--import stores a file of that form (note optional; an empty cell keeps what the day has),\n"
             "all lines or none: a bad line is refused naming its line number."),
         .options = {jsonOption(), textOption("--csv", "FILE"), textOption("--import", "FILE")},
         .maxArguments = 1,
         .check =
             [](const CliCall& call) {
                 if (const QString error = performanceFlockCheck(call); !error.isEmpty())
                     return error;
                 // Counting the ways turns any pair of --json, --csv and --import into bad usage;
                 // giving none of them prints the text table.
                 const int ways = int(call.json()) + int(call.has(QStringLiteral("--csv"))) +
                                  int(call.has(QStringLiteral("--import")));
                 return ways > 1 ? QStringLiteral("flock records takes one of --json, --csv and --import")
                                 : QString();
             },
         .run = records},
        {.name = QStringLiteral("flock kpi"),
         .synopsis = {QStringLiteral("ID [--json]")},
         .description = QStringLiteral(
             "the figures of the flock on its KPI day (its newest weighed day, or the check-out day if\n"
             "earlier): age, birds placed, dead, culled, removed and alive, mortality and livability %,\n"
             "weight, ADG, feed, FCR, corrected FCR and EPEF; what cannot be computed is \"–\" (null)."),
         .options = {jsonOption()},
         .maxArguments = 1,
         .check = performanceFlockCheck,
         .run = kpi},
    };
}
