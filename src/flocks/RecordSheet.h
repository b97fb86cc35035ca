#pragma once

#include "flocks/FlockDays.h"
#include "flocks/FlockRecords.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

// The records grid of a flock as a sheet: one row per day of the flock's period up to today (or
// its check-out), the date first and then one column per field of a record. Turns what is typed or
// pasted into a cell into the records FlockRecords stores; numbers are read in the user's locale
// or with a decimal point.
namespace RecordSheet {

enum Column {
    DateColumn,
    DeadColumn,
    CulledColumn,
    RemovedColumn,
    RemovedKgColumn,
    FeedKgColumn,
    WaterLColumn,
    NoteColumn,
    ColumnCount
};

// The German captions of the columns, for the translator.
QStringList captions();
// The field a column holds; none for the date.
std::optional<RecordField> fieldOf(int column);
// The days of the flock's sheet: check-in up to its check-out, or up to `today` while it is open.
QList<QDate> days(const FlockRow& flock, const QDate& today);
// The text of a record's cell: empty for a field never entered.
QString cellText(const FlockRecord& record, int column, const QLocale& locale);

// What a cell edit or a paste changes: the records and, per record, the fields it names. `bad`
// is the text that is no value for its column (empty when all are).
struct Change
{
    QList<FlockRecord> records;
    QList<QList<RecordField>> named;
    QString bad;
    QDate badDate;
    int badColumn = 0;
};
// Cell (`date`, `column`) set to `text`; empty text clears the field.
Change cellEdit(const QDate& date, int column, const QString& text, const QLocale& locale);
// A block of tab-separated lines (as a spreadsheet copies it) pasted at row `row`, column `column`
// of a sheet with days `days`: rows and columns beyond the sheet and the date column are left out.
Change paste(const QList<QDate>& days, int row, int column, const QString& text, const QLocale& locale);
// The cells `cells` (row, column) cleared.
Change clear(const QList<QDate>& days, const QList<std::pair<int, int>>& cells);

// A refusal of FlockRecords as the user reads it, in German through `tr`.
QString refusalText(const RecordRefusal& refusal, const FlockRow& flock,
                    const std::function<QString(const QString&)>& tr);

} // namespace RecordSheet
