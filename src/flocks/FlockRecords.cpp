/*
 * Keeps each flock's daily records in flock_records, one row per flock and day, and converts them
 * to and from CSV. Every write goes through apply, whether it comes from a single day, a list or
 * an imported file. apply merges only the named fields of each value into the stored day, then
 * checks the batch against the flock's period, negative or non-finite numbers, control characters
 * in the note, and the birds placed. Only then does it write the changed days in one inTransaction
 * call. A day whose fields all end up empty is deleted rather than stored. The CSV uses
 * recordHeader as its first line, and the note column is optional on import.
 */
#include "FlockRecords.h"

#include "FlockDays.h"
#include "FlockStore.h"
#include "core/TypedName.h"
#include "data/SqlRunner.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

namespace {

// Fixes both the CSV header and the meaning of RecordField. recordFieldName and parseRecordsCsv
// treat position n as RecordField(n - 1), so the enum must list the fields in this order after the
// date.
const QStringList recordHeader{QStringLiteral("date"),       QStringLiteral("dead"),
                               QStringLiteral("culled"),     QStringLiteral("removed"),
                               QStringLiteral("removed_kg"), QStringLiteral("feed_kg"),
                               QStringLiteral("water_l"),    QStringLiteral("note")};

// An absent value binds as a null QVariant, which is stored as NULL, not 0.
QVariant sqlValue(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant sqlValue(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}

template <typename T> std::optional<T> optionalOf(const QVariant& value)
{
    // A null column reads as absent, so a stored NULL and a stored 0 stay distinct.
    if (value.isNull())
        return std::nullopt;
    return value.value<T>();
}

// Copies one field only, so fields not named in an update keep the day's stored values.
void copyField(FlockRecord& to, const FlockRecord& from, RecordField field)
{
    switch (field) {
    case RecordField::Dead:
        to.dead = from.dead;
        break;
    case RecordField::Culled:
        to.culled = from.culled;
        break;
    case RecordField::Removed:
        to.removed = from.removed;
        break;
    case RecordField::RemovedKg:
        to.removedKg = from.removedKg;
        break;
    case RecordField::FeedKg:
        to.feedKg = from.feedKg;
        break;
    case RecordField::WaterL:
        to.waterL = from.waterL;
        break;
    case RecordField::Note:
        to.note = from.note;
        break;
    }
}

// The first field of `record` that is below 0 or not a finite number.
std::optional<RecordField> negativeField(const FlockRecord& record)
{
    const auto bad = [](const auto& value) {
        // Absent values pass. NaN fails the >= 0 test and infinities fail isfinite. The checks
        // below run in field order, so the first bad field is the one reported. The note is not
        // checked here.
        return value && !(*value >= 0 && std::isfinite(double(*value)));
    };
    if (bad(record.dead))
        return RecordField::Dead;
    if (bad(record.culled))
        return RecordField::Culled;
    if (bad(record.removed))
        return RecordField::Removed;
    if (bad(record.removedKg))
        return RecordField::RemovedKg;
    if (bad(record.feedKg))
        return RecordField::FeedKg;
    if (bad(record.waterL))
        return RecordField::WaterL;
    return std::nullopt;
}

// One CSV line split into its fields; none when a quote is left open or text follows a closing quote.
std::optional<QStringList> csvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    bool afterQuote = false;
    // Example: the line a,"b ""c""",d gives a, b "c" and d. Two quotes inside a quoted field stand
    // for one.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
                afterQuote = true;
            } else {
                field += c;
            }
        } else if (c == u',') {
            fields << field;
            field.clear();
            afterQuote = false;
        } else if (c == u'"' && field.trimmed().isEmpty() && !afterQuote) {
            // A quote opens a quoted field only at the field's start, and any spaces typed before
            // it are dropped. A quote later in an unquoted field is kept as an ordinary character.
            field.clear();
            quoted = true;
        } else if (afterQuote && !c.isSpace()) {
            // After a closing quote, spaces are dropped up to the next comma, and any other
            // character refuses the line.
            return std::nullopt;
        } else if (!afterQuote) {
            field += c;
        }
    }
    if (quoted)
        return std::nullopt;
    // The last field has no comma after it, so an empty line gives one empty field.
    fields << field;
    return fields;
}

QString csvField(const QString& text)
{
    // Text with a comma, a quote, or leading or trailing spaces is quoted so that csvFields reads
    // it back unchanged. Example: say "hi" becomes "say ""hi""".
    if (!text.contains(u',') && !text.contains(u'"') && text.trimmed() == text)
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString csvNumber(const std::optional<double>& value)
{
    // Fifteen significant digits keep a value such as 0.1 from printing with trailing digits of
    // its binary form.
    return value ? QString::number(*value, 'g', 15) : QString();
}

QString csvNumber(const std::optional<int>& value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

bool FlockRecord::empty() const
{
    // A day counts as empty only when every number is absent and the note is empty. apply deletes
    // such days.
    return !dead && !culled && !removed && !removedKg && !feedKg && !waterL && note.isEmpty();
}

QString recordFieldName(RecordField field)
{
    // Skips "date" at position 0, so RecordField::Dead maps to "dead".
    return recordHeader.value(int(field) + 1);
}

ParsedRecords parseRecordsCsv(const QString& text)
{
    ParsedRecords parsed;
    const auto refuse = [&](int line, const QString& detail) {
        parsed.refusal = RecordRefusal{RecordRefusal::Reason::BadLine, {}, RecordField::Dead, line, detail};
        return parsed;
    };
    // Splitting on line feeds and then chopping a trailing carriage return accepts both LF and
    // CRLF files.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    const std::optional<QStringList> header = csvFields(lines.value(0));
    QStringList names;
    for (const QString& name : header.value_or(QStringList{}))
        names << name.trimmed();
    // Each header name is trimmed first. The header is accepted with or without its last column,
    // note. A header that is not valid CSV gives no names and is refused.
    if (names != recordHeader && names != recordHeader.mid(0, recordHeader.size() - 1))
        return refuse(1, QStringLiteral("the header is not %1[,note]")
                             .arg(recordHeader.mid(0, recordHeader.size() - 1).join(u',')));
    for (int l = 1; l < lines.size(); ++l) {
        const int lineNumber = l + 1;
        if (lines[l].trimmed().isEmpty())
            continue;
        const std::optional<QStringList> fields = csvFields(lines[l]);
        if (!fields)
            return refuse(lineNumber, QStringLiteral("a quote is not closed where the field ends"));
        // Because every line must match the header, a file without the note column never names
        // RecordField::Note.
        if (fields->size() != names.size())
            return refuse(
                lineNumber,
                QStringLiteral("%1 fields where the header has %2").arg(fields->size()).arg(names.size()));
        FlockRecord record;
        record.date = QDate::fromString(fields->at(0).trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!record.date.isValid())
            return refuse(lineNumber, QStringLiteral("the date is not yyyy-mm-dd"));
        QList<RecordField> named;
        for (int f = 1; f < fields->size(); ++f) {
            const RecordField field = RecordField(f - 1);
            // The note keeps its spaces, while numbers are trimmed before parsing.
            const QString cell = field == RecordField::Note ? fields->at(f) : fields->at(f).trimmed();
            // An empty cell names nothing, so importing it leaves the stored value of that field
            // as it was.
            if (cell.isEmpty())
                continue;
            bool ok = true;
            switch (field) {
            case RecordField::Dead:
                // toInt refuses a fraction, so 2.5 in the dead column is refused as not a number.
                record.dead = cell.toInt(&ok);
                break;
            case RecordField::Culled:
                record.culled = cell.toInt(&ok);
                break;
            case RecordField::Removed:
                record.removed = cell.toInt(&ok);
                break;
            case RecordField::RemovedKg:
                record.removedKg = cell.toDouble(&ok);
                break;
            case RecordField::FeedKg:
                record.feedKg = cell.toDouble(&ok);
                break;
            case RecordField::WaterL:
                record.waterL = cell.toDouble(&ok);
                break;
            case RecordField::Note:
                record.note = cell;
                break;
            }
            // The refusal names the column by its header text. Example: "feed_kg is not a number".
            if (!ok)
                return refuse(lineNumber, QStringLiteral("%1 is not a number").arg(recordFieldName(field)));
            named << field;
        }
        parsed.records << record;
        // The three lists stay parallel: entry i of named and of lines belongs to record i.
        parsed.named << named;
        parsed.lines << lineNumber;
    }
    return parsed;
}

QString recordsCsv(const QList<FlockRecord>& records)
{
    QString text = recordHeader.join(u',') + u'\n';
    for (const FlockRecord& r : records) {
        text += QStringList{sqlDate(r.date),      csvNumber(r.dead),      csvNumber(r.culled),
                            csvNumber(r.removed), csvNumber(r.removedKg), csvNumber(r.feedKg),
                            csvNumber(r.waterL),  csvField(r.note)}
                    .join(u',') +
                u'\n';
    }
    return text;
}

std::optional<RecordRefusal> FlockRecords::set(int flockId, const FlockRecord& values,
                                               const QList<RecordField>& named)
{
    return apply(flockId, {values}, {named}, {0});
}

std::optional<RecordRefusal> FlockRecords::set(int flockId, const QList<FlockRecord>& values,
                                               const QList<QList<RecordField>>& named)
{
    return apply(flockId, values, named, QList<int>(values.size(), 0));
}

std::optional<RecordRefusal> FlockRecords::importCsv(int flockId, const QString& text)
{
    const ParsedRecords parsed = parseRecordsCsv(text);
    // A badly formed file is refused before the flock is looked up, and nothing is written.
    if (parsed.refusal)
        return parsed.refusal;
    if (!flockById(m_db, flockId))
        return RecordRefusal{RecordRefusal::Reason::NoFlock};
    return apply(flockId, parsed.records, parsed.named, parsed.lines);
}

void FlockRecords::remove(int flockId, const QDate& date)
{
    runSql(m_db, {QStringLiteral("DELETE FROM flock_records WHERE flock_id = :f AND date = :d")},
           {{QStringLiteral(":f"), flockId}, {QStringLiteral(":d"), sqlDate(date)}});
}

QList<FlockRecord> FlockRecords::records(int flockId) const
{
    QSqlQuery q =
        runSql(m_db,
               {QStringLiteral("SELECT date, dead, culled, removed, removed_kg, feed_kg, water_l, note"),
                QStringLiteral("FROM flock_records WHERE flock_id = :f ORDER BY date")},
               {{QStringLiteral(":f"), flockId}});
    QList<FlockRecord> list;
    while (q.next()) {
        FlockRecord r;
        // A stored NULL note reads back as an empty string.
        r.date = QDate::fromString(q.value(0).toString(), QStringLiteral("yyyy-MM-dd"));
        r.dead = optionalOf<int>(q.value(1));
        r.culled = optionalOf<int>(q.value(2));
        r.removed = optionalOf<int>(q.value(3));
        r.removedKg = optionalOf<double>(q.value(4));
        r.feedKg = optionalOf<double>(q.value(5));
        r.waterL = optionalOf<double>(q.value(6));
        r.note = q.value(7).toString();
        list << r;
    }
    return list;
}

std::optional<RecordRefusal> FlockRecords::apply(int flockId, const QList<FlockRecord>& values,
                                                 const QList<QList<RecordField>>& named,
                                                 const QList<int>& lines)
{
    using Reason = RecordRefusal::Reason;
    const std::optional<FlockRow> flock = flockById(m_db, flockId);
    if (!flock)
        return RecordRefusal{Reason::NoFlock};
    // Stored days are loaded first, so a partial update merges into them and the placed check sees
    // the whole history.
    QMap<QDate, FlockRecord> days;
    for (const FlockRecord& r : records(flockId))
        days.insert(r.date, r);
    QMap<QDate, int> changed; // day -> the line that changed it last
    for (qsizetype i = 0; i < values.size(); ++i) {
        const FlockRecord& value = values[i];
        const int line = lines.value(i);
        // Every refusal returns before the transaction, so a batch with one bad value writes none
        // of its values.
        if (!value.date.isValid() || !flock->contains(value.date) || value.date > lastFlockDate())
            return RecordRefusal{Reason::OutsidePeriod, value.date, RecordField::Dead, line};
        // operator[] creates a default record for a day not yet stored.
        FlockRecord& day = days[value.date];
        day.date = value.date;
        // Duplicate dates in one batch merge in order: the later value wins for its named fields,
        // and changed keeps the later line.
        for (const RecordField field : named.value(i))
            copyField(day, value, field);
        // The whole incoming record is checked, including present fields that were not named.
        if (const auto field = negativeField(value))
            return RecordRefusal{Reason::Negative, value.date, *field, line};
        if (nameFault(value.note) == NameFault::ControlCharacter)
            return RecordRefusal{Reason::ControlCharacterInNote, value.date, RecordField::Note, line};
        changed.insert(value.date, line);
    }
    // Only an empty list of values reaches here, since every accepted value is inserted into
    // changed.
    if (changed.isEmpty())
        return std::nullopt;
    if (flock->placed) {
        // Birds leave for good: from the first changed day on, the losses so far never pass the
        // birds placed.
        qint64 out = 0;
        // Example: with 100 birds placed and days losing 60, 30 and 20 birds, the running totals
        // are 60, 90 and 110. The third day is refused with 110 as detail if it falls on or after
        // the first changed day. Days before that day are summed but never reported.
        for (auto it = days.cbegin(); it != days.cend(); ++it) {
            out += it->birdsOut();
            // The line given is that day's entry in changed, or 0 when that day was not changed in
            // this batch.
            if (out > *flock->placed && it.key() >= changed.firstKey())
                return RecordRefusal{Reason::MoreBirdsThanPlaced, it.key(), RecordField::Dead,
                                     changed.value(it.key()), QString::number(out)};
        }
    }
    // Only changed days are written. Each is taken whole from days, so fields that were not named
    // keep the values read back above.
    inTransaction(m_db, [&] {
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            const FlockRecord& r = days[it.key()];
            // A day emptied by this batch loses its stored row.
            if (r.empty()) {
                remove(flockId, r.date);
                continue;
            }
            // The upsert replaces every column of an existing row for that flock and day. An empty
            // note is bound as NULL.
            runSql(m_db,
                   {QStringLiteral("INSERT INTO flock_records (flock_id, date, dead, culled, removed, "
                                   "removed_kg, feed_kg, water_l, note)"),
                    QStringLiteral("VALUES (:f, :d, :dead, :culled, :removed, :rkg, :feed, :water, :note)"),
                    QStringLiteral(
                        "ON CONFLICT (flock_id, date) DO UPDATE SET dead = excluded.dead, culled = "
                        "excluded.culled, removed = excluded.removed, removed_kg = excluded.removed_kg, "
                        "feed_kg = excluded.feed_kg, water_l = excluded.water_l, note = excluded.note")},
                   {{QStringLiteral(":f"), flockId},
                    {QStringLiteral(":d"), sqlDate(r.date)},
                    {QStringLiteral(":dead"), sqlValue(r.dead)},
                    {QStringLiteral(":culled"), sqlValue(r.culled)},
                    {QStringLiteral(":removed"), sqlValue(r.removed)},
                    {QStringLiteral(":rkg"), sqlValue(r.removedKg)},
                    {QStringLiteral(":feed"), sqlValue(r.feedKg)},
                    {QStringLiteral(":water"), sqlValue(r.waterL)},
                    {QStringLiteral(":note"), r.note.isEmpty() ? QVariant() : QVariant(r.note)}});
        }
    });
    return std::nullopt;
}
