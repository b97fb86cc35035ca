/*
 * Translates between the daily-records grid and FlockRecord data. It supplies captions, the
 * column-to-field mapping, the days of a flock and the text of each cell. cellEdit, paste and
 * clear turn typed, pasted or deleted cells into a Change. They do this through a Collector, which
 * gathers values per day in a date-ordered map and stops at the first cell that is no value for
 * its field. refusalText turns a RecordRefusal into German text.
 */
#include "RecordSheet.h"

#include <QMap>
#include <cmath>

namespace RecordSheet {

namespace {

std::optional<double> number(const QString& text, const QLocale& locale)
{
    bool ok = false;
    // The user's locale is tried first and the C locale second, so a number with a decimal point
    // is also read.
    double value = locale.toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    // Infinity and NaN are refused even when the text parses.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Sets `field` of `record` from `text`; false when the text is no value for it.
bool setField(FlockRecord& record, RecordField field, const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (field == RecordField::Note) {
        // The note is stored trimmed; an empty text clears it.
        record.note = t;
        return true;
    }
    std::optional<double> value;
    // Empty text leaves `value` empty, which clears the field.
    if (!t.isEmpty()) {
        value = number(t, locale);
        if (!value)
            return false;
    }
    switch (field) {
    case RecordField::Dead:
    case RecordField::Culled:
    case RecordField::Removed: {
        std::optional<int> birds;
        if (value) {
            // A bird count must be whole and within ±1e9 to fit an int: "2.5" is refused here,
            // while "-3" passes.
            if (*value != std::floor(*value) || std::abs(*value) > 1e9)
                return false;
            birds = int(*value);
        }
        (field == RecordField::Dead     ? record.dead
         : field == RecordField::Culled ? record.culled
                                        : record.removed) = birds;
        return true;
    }
    case RecordField::RemovedKg:
        record.removedKg = value;
        return true;
    case RecordField::FeedKg:
        record.feedKg = value;
        return true;
    case RecordField::WaterL:
        record.waterL = value;
        return true;
    case RecordField::Note:
        break;
    }
    return true;
}

// Collects changes of single cells into one record per day, in date order.
class Collector
{
public:
    // Columns with no field, such as the date, are ignored and do not count as failures.
    bool add(const QDate& date, int column, const QString& text, const QLocale& locale, Change& change)
    {
        const std::optional<RecordField> field = fieldOf(column);
        if (!field)
            return true;
        // operator[] creates the day's entry on first use; the QMap keeps days in date order.
        Entry& entry = m_days[date];
        entry.record.date = date;
        // Only non-empty text can fail, so `bad` is never empty after a failure.
        if (!setField(entry.record, *field, text, locale)) {
            change.bad = text.trimmed();
            change.badDate = date;
            change.badColumn = column;
            return false;
        }
        // A field named twice for the same day is listed once; the later text wins.
        if (!entry.named.contains(*field))
            entry.named << *field;
        return true;
    }
    Change finish(Change change) const
    {
        // After a failure no records are returned, only the bad cell.
        if (!change.bad.isEmpty())
            return change;
        for (auto it = m_days.cbegin(); it != m_days.cend(); ++it) {
            change.records << it->record;
            change.named << it->named;
        }
        return change;
    }

private:
    struct Entry
    {
        FlockRecord record;
        QList<RecordField> named;
    };
    QMap<QDate, Entry> m_days;
};

} // namespace

QStringList captions()
{
    return {QStringLiteral("Datum"),          QStringLiteral("Tot"),
            QStringLiteral("Gemerzt"),        QStringLiteral("Ausgestallt"),
            QStringLiteral("Ausgestallt kg"), QStringLiteral("Futter kg"),
            QStringLiteral("Wasser l"),       QStringLiteral("Notiz")};
}

std::optional<RecordField> fieldOf(int column)
{
    if (column <= DateColumn || column >= ColumnCount)
        return std::nullopt;
    // Field columns follow allRecordFields in order, so the first column after the date maps to
    // index 0.
    return allRecordFields.at(column - 1);
}

QList<QDate> days(const FlockRow& flock, const QDate& today)
{
    QList<QDate> list;
    if (!flock.checkin.isValid())
        return list;
    // An open flock runs until today. A check-in after today gives an empty list.
    const QDate last = flock.open() ? today : flock.checkout;
    for (QDate d = flock.checkin; d <= last; d = d.addDays(1))
        list << d;
    return list;
}

QString cellText(const FlockRecord& record, int column, const QLocale& locale)
{
    const auto birds = [](const std::optional<int>& v) { return v ? QString::number(*v) : QString(); };
    const auto amount = [&](const std::optional<double>& v) {
        // FloatingPointShortest prints the shortest text that reads back as the same value, e.g.
        // 12.5 rather than 12.500000.
        return v ? locale.toString(*v, 'f', QLocale::FloatingPointShortest) : QString();
    };
    switch (column) {
    case DateColumn:
        return locale.toString(record.date, QLocale::ShortFormat);
    case DeadColumn:
        return birds(record.dead);
    case CulledColumn:
        return birds(record.culled);
    case RemovedColumn:
        return birds(record.removed);
    case RemovedKgColumn:
        return amount(record.removedKg);
    case FeedKgColumn:
        return amount(record.feedKg);
    case WaterLColumn:
        return amount(record.waterL);
    case NoteColumn:
        return record.note;
    }
    return {};
}

Change cellEdit(const QDate& date, int column, const QString& text, const QLocale& locale)
{
    Change change;
    Collector days;
    days.add(date, column, text, locale, change);
    return days.finish(change);
}

Change paste(const QList<QDate>& days, int row, int column, const QString& text, const QLocale& locale)
{
    Change change;
    Collector collector;
    QStringList lines = text.split(u'\n');
    // A spreadsheet ends the block with a line break; Windows ones with \r\n.
    if (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Lines past the last day and cells past the last column are dropped without a refusal.
    for (qsizetype i = 0; i < lines.size() && row + i < days.size(); ++i) {
        QString line = lines[i];
        // The \r of a Windows line end would otherwise become part of the last cell.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList cells = line.split(u'\t');
        for (qsizetype j = 0; j < cells.size() && column + j < ColumnCount; ++j) {
            // The first bad cell ends the paste and returns the change holding it.
            if (!collector.add(days[row + i], column + int(j), cells[j], locale, change))
                return change;
        }
    }
    return collector.finish(change);
}

Change clear(const QList<QDate>& days, const QList<std::pair<int, int>>& cells)
{
    Change change;
    Collector collector;
    for (const auto& [row, column] : cells) {
        if (row >= 0 && row < days.size())
            collector.add(days[row], column, QString(), QLocale::c(), change);
    }
    return collector.finish(change);
}

QString refusalText(const RecordRefusal& refusal, const FlockRow& flock,
                    const std::function<QString(const QString&)>& tr)
{
    using Reason = RecordRefusal::Reason;
    const QLocale locale;
    const QString date = locale.toString(refusal.date, QLocale::ShortFormat);
    // Only an import refusal carries a line, so only it gets the prefix.
    const QString where = refusal.line > 0
                              ? tr(QStringLiteral("Zeile %1")).arg(refusal.line) + QStringLiteral(": ")
                              : QString();
    switch (refusal.reason) {
    case Reason::NoFlock:
        return tr(QStringLiteral("Die Herde gibt es nicht mehr."));
    case Reason::OutsidePeriod:
        return where + tr(QStringLiteral("%1 liegt außerhalb der Haltungszeit der Herde.")).arg(date);
    case Reason::Negative:
        return where + tr(QStringLiteral("%1 am %2 muss eine Zahl ab 0 sein."))
                           .arg(tr(captions().at(int(refusal.field) + 1)), date);
    case Reason::MoreBirdsThanPlaced:
        return where + tr(QStringLiteral("Bis %1 sind %2 Tiere tot, gemerzt oder ausgestallt, mehr als die "
                                         "%3 eingestallten."))
                           .arg(date, refusal.detail)
                           .arg(flock.placed.value_or(0));
    case Reason::ControlCharacterInNote:
        return where + tr(QStringLiteral("Die Notiz vom %1 enthält ein Steuerzeichen.")).arg(date);
    case Reason::BadLine:
        return where + refusal.detail;
    }
    return {};
}

} // namespace RecordSheet
