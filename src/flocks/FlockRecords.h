#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the farmer enters for one day of a flock: birds found dead, birds culled, birds taken out
// alive (thinning or slaughter) with their live weight, feed and water. A field never entered is
// empty (NULL in `flock_records`); sums count an empty field as nothing.
struct FlockRecord
{
    QDate date;
    std::optional<int> dead{};
    std::optional<int> culled{};
    std::optional<int> removed{};
    std::optional<double> removedKg{};
    std::optional<double> feedKg{};
    std::optional<double> waterL{};
    QString note{}; // empty: no note

    // dead + culled + removed, empty fields as 0.
    qint64 birdsOut() const { return qint64(dead.value_or(0)) + culled.value_or(0) + removed.value_or(0); }
    bool empty() const;
};

// The fields of a record a change names; a named field that is empty in the change is cleared.
enum class RecordField { Dead, Culled, Removed, RemovedKg, FeedKg, WaterL, Note };
inline const QList<RecordField> allRecordFields{
    RecordField::Dead,   RecordField::Culled, RecordField::Removed, RecordField::RemovedKg,
    RecordField::FeedKg, RecordField::WaterL, RecordField::Note};
// The field's name in the CSV header and in messages: "dead", "removed_kg", …
QString recordFieldName(RecordField field);

// Why records cannot be stored; nothing is stored then.
struct RecordRefusal
{
    enum class Reason {
        NoFlock,                // no flock with that _id
        OutsidePeriod,          // `date` lies outside the flock's period (an open flock: before its check-in)
        Negative,               // `field` of `date` is below 0 (or not a finite number)
        MoreBirdsThanPlaced,    // up to `date`, dead + culled + removed exceed the birds placed
        ControlCharacterInNote, // the note of `date` holds a control character (see TypedName.h)
        BadLine                 // import: line `line` is not a record (`detail` says why)
    };
    Reason reason;
    QDate date{};
    RecordField field = RecordField::Dead;
    int line = 0;     // import: the line of the file (1 is the header); 0 otherwise
    QString detail{}; // BadLine: what is wrong with the line, in English; MoreBirdsThanPlaced: the birds out
};

// Parses the CSV text of records (header `date,dead,culled,removed,removed_kg,feed_kg,water_l` and an
// optional `note` column; fields may be quoted, "" inside quotes is one quote). An empty cell is a
// field the line does not name. The first line that is not a record is refused (BadLine).
struct ParsedRecords
{
    QList<FlockRecord> records;
    QList<QList<RecordField>> named; // per record, the fields its line gives
    QList<int> lines;                // per record, its line in the text
    std::optional<RecordRefusal> refusal;
};
ParsedRecords parseRecordsCsv(const QString& text);
// Records as CSV with the header above, in the order given; numbers with a decimal point.
QString recordsCsv(const QList<FlockRecord>& records);

// The daily records of the flocks (`flock_records`, one row per flock and day). Every change is
// checked against the flock whole and runs in one transaction: a refused change stores nothing.
// Database errors throw KorvaError.
class FlockRecords
{
public:
    explicit FlockRecords(const QSqlDatabase& db) : m_db(db) {}

    // Sets the `named` fields of the day `values.date` of flock `flockId`; the day's other fields
    // keep what they hold. A day left without any field goes.
    std::optional<RecordRefusal> set(int flockId, const FlockRecord& values, const QList<RecordField>& named);
    // The same for several days at once (a block pasted into the records grid), all or none;
    // `named` holds the fields of each record.
    std::optional<RecordRefusal> set(int flockId, const QList<FlockRecord>& values,
                                     const QList<QList<RecordField>>& named);
    // Stores every record of a CSV text (see parseRecordsCsv) as `set` would, all or none; a refusal
    // names the line of the text it comes from.
    std::optional<RecordRefusal> importCsv(int flockId, const QString& text);
    // Removes the record of one day, if any.
    void remove(int flockId, const QDate& date);

    // The records of the flock, oldest first.
    QList<FlockRecord> records(int flockId) const;

private:
    std::optional<RecordRefusal> apply(int flockId, const QList<FlockRecord>& values,
                                       const QList<QList<RecordField>>& named, const QList<int>& lines);

    QSqlDatabase m_db;
};
