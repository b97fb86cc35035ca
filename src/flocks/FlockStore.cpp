/*
 * Keeps the master data of the flocks and everything tied to a flock's period. check() tests
 * proposed data against fixed rules, the flock's own daily records and the other flocks of the
 * house. It stops at the first rule that fails. insert, update and checkOutAndInsert then write
 * the row inside a transaction through insertRow or updateRow. Both end in linkAndCompute: it
 * relinks the house's series to the flock's period, drops daily rows outside it and stores one
 * daily row per day of its series via storeDay. remove clears the dependent tables before the
 * flock row itself.
 */
#include "FlockStore.h"

#include "core/TypedName.h"
#include "data/SqlRunner.h"

#include <QSqlQuery>

namespace {

// The condition "date in the flock's period" on testseries and statistic, with :in and, for a flock
// that has left, :end (the day after the check-out) bound by periodParams. Every statement that
// takes periodParams uses each of them.
QString inPeriod(const FlockRow& flock)
{
    // An open flock has no end bound. A closed one ends before :end, the day after check-out, so
    // the whole check-out day is inside the period.
    return flock.open() ? QStringLiteral("(date >= :in)") : QStringLiteral("(date >= :in AND date < :end)");
}

// :end is added exactly when inPeriod names it. Changing one of the two functions without the
// other leaves a parameter unbound or unused.
SqlParams periodParams(const FlockRow& flock)
{
    SqlParams params{{QStringLiteral(":f"), flock.id},
                     {QStringLiteral(":h"), flock.number},
                     {QStringLiteral(":in"), sqlDate(flock.checkin)}};
    if (!flock.open())
        params.push_back({QStringLiteral(":end"), sqlDate(flock.checkout.addDays(1))});
    return params;
}

// A missing check-out or bird count binds a null QVariant, so the column is stored as NULL.
SqlParams masterParams(const FlockMasterData& data)
{
    return {{QStringLiteral(":hatchdate"), sqlDate(data.hatchdate)},
            {QStringLiteral(":race"), data.race},
            {QStringLiteral(":origin"), data.origin},
            {QStringLiteral(":check_in"), sqlDate(data.checkin)},
            {QStringLiteral(":check_out"), data.checkout ? QVariant(sqlDate(*data.checkout)) : QVariant()},
            {QStringLiteral(":description"), data.name},
            {QStringLiteral(":placed"), data.placed ? QVariant(*data.placed) : QVariant()}};
}

} // namespace

QDate firstFlockDate()
{
    return {2000, 1, 1};
}

QDate lastFlockDate()
{
    return {2099, 12, 31};
}

bool hatchLongBeforeCheckin(const FlockMasterData& data)
{
    // The test is strictly greater: a gap of 121 days warns, 120 does not. An invalid date on
    // either side never warns.
    return data.hatchdate.isValid() && data.checkin.isValid() &&
           data.hatchdate.daysTo(data.checkin) > hatchWarningDays;
}

FlockMasterData masterDataOf(const FlockRow& flock)
{
    // The check-out is copied only for a flock that has left, so the data of an open flock stay
    // open.
    FlockMasterData data{flock.name, flock.origin, flock.race, flock.hatchdate, flock.checkin, std::nullopt};
    data.placed = flock.placed;
    if (!flock.open())
        data.checkout = flock.checkout;
    return data;
}

// The rules run in a fixed order and the first one that fails is returned. The record queries run
// only for a stored flock (id not 0).
std::optional<FlockRefusal> FlockStore::check(quint32 house, const FlockMasterData& data, int id) const
{
    using Reason = FlockRefusal::Reason;
    if (data.name.isEmpty() || data.origin.isEmpty() || data.race.isEmpty() || !data.hatchdate.isValid() ||
        !data.checkin.isValid())
        return FlockRefusal{Reason::MissingFields, {}, {}};
    if (const NameFault fault = nameFault(data.name); fault != NameFault::None) {
        // A stored flock whose name is unchanged keeps it even when it breaks the name rules; only
        // a new or changed name is refused.
        const std::optional<FlockRow> stored = id != 0 ? flockById(m_db, id) : std::nullopt;
        if (!stored || stored->name != data.name)
            return FlockRefusal{
                fault == NameFault::Blank ? Reason::BlankName : Reason::ControlCharacterInName, {}, {}};
    }
    // A missing check-out is replaced by the check-in, which is tested anyway, so no empty date
    // reaches the range test.
    for (const QDate& date : {data.hatchdate, data.checkin, data.checkout.value_or(data.checkin)}) {
        if (date < firstFlockDate() || date > lastFlockDate())
            return FlockRefusal{Reason::DateOutOfRange, date, {}};
    }
    if (data.checkout && *data.checkout < data.checkin)
        return FlockRefusal{Reason::CheckoutBeforeCheckin, *data.checkout, {}};
    if (data.hatchdate > data.checkin)
        return FlockRefusal{Reason::HatchAfterCheckin, data.hatchdate, {}};
    if (data.placed && *data.placed < 0)
        return FlockRefusal{Reason::NegativePlaced, {}, {}};
    if (id != 0 && data.checkout) {
        // Records are kept for days of the period only: a check-out never leaves one behind.
        QSqlQuery q = runSql(m_db,
                             {QStringLiteral("SELECT min(date) FROM flock_records WHERE flock_id = :f AND "
                                             "date > :out")},
                             {{QStringLiteral(":f"), id}, {QStringLiteral(":out"), sqlDate(*data.checkout)}});
        // min(date) yields NULL when no record lies after the check-out; otherwise it is the
        // earliest such day.
        if (q.next() && !q.value(0).isNull())
            return FlockRefusal{Reason::RecordsAfterCheckout,
                                QDate::fromString(q.value(0).toString(), QStringLiteral("yyyy-MM-dd")),
                                {}};
    }
    if (id != 0) {
        // Nor does a later check-in, and the birds placed cover every bird the records took out.
        QSqlQuery q = runSql(m_db,
                             {QStringLiteral("SELECT max(CASE WHEN date < :in THEN date END), "
                                             "total(dead) + total(culled) + total(removed)"),
                              QStringLiteral("FROM flock_records WHERE flock_id = :f")},
                             {{QStringLiteral(":f"), id}, {QStringLiteral(":in"), sqlDate(data.checkin)}});
        // An aggregate query always returns one row. total() gives 0 when there are no records, so
        // a flock without records never fails the bird count.
        if (q.next()) {
            if (!q.value(0).isNull())
                return FlockRefusal{Reason::RecordsBeforeCheckin,
                                    QDate::fromString(q.value(0).toString(), QStringLiteral("yyyy-MM-dd")),
                                    {}};
            // For example, 100 placed against records of 60 dead and 50 removed gives 110 > 100,
            // so the data are refused.
            if (data.placed && q.value(1).toLongLong() > *data.placed)
                return FlockRefusal{Reason::PlacedBelowLosses, {}, {}};
        }
    }
    for (const FlockRow& other : flockRowsOfHouse(m_db, house)) {
        // An open flock passes an invalid QDate as its end; the flock being edited is skipped so
        // it does not overlap itself.
        if (other.id != id && other.overlaps(data.checkin, data.checkout.value_or(QDate())))
            return FlockRefusal{Reason::Overlap, data.checkin, other};
    }
    return std::nullopt;
}

int FlockStore::insertRow(quint32 house, const FlockMasterData& data)
{
    SqlParams params = masterParams(data);
    params.push_back({QStringLiteral(":number"), qint64(house)});
    QSqlQuery q = runSql(m_db,
                         {QStringLiteral("INSERT INTO flocks (number, hatchdate, race, origin, check_in, "
                                         "check_out, description, placed) VALUES "),
                          QStringLiteral("(:number, :hatchdate, :race, :origin, :check_in, :check_out, "
                                         ":description, :placed)")},
                         params);
    // The new row is read back through flockById so linkAndCompute sees it exactly as stored.
    const int id = q.lastInsertId().toInt();
    linkAndCompute(*flockById(m_db, id));
    return id;
}

void FlockStore::updateRow(int id, const FlockMasterData& data)
{
    SqlParams params = masterParams(data);
    params.push_back({QStringLiteral(":id"), id});
    runSql(m_db,
           {QStringLiteral("UPDATE flocks"),
            QStringLiteral("SET hatchdate = :hatchdate, race = :race, origin = :origin, description = "
                           ":description, check_in = :check_in, check_out = :check_out, placed = :placed"),
            QStringLiteral("WHERE _id = :id")},
           params);
    // Linking is skipped when no row with that id exists.
    if (const auto flock = flockById(m_db, id))
        linkAndCompute(*flock);
}

int FlockStore::insert(quint32 house, const FlockMasterData& data)
{
    int id = 0;
    inTransaction(m_db, [&] { id = insertRow(house, data); });
    return id;
}

void FlockStore::update(int id, const FlockMasterData& data)
{
    inTransaction(m_db, [&] { updateRow(id, data); });
}

std::optional<FlockRefusal> FlockStore::checkOutAndInsert(const FlockRow& open, const QDate& checkout,
                                                          const FlockMasterData& data, int& newId)
{
    FlockMasterData leaving = masterDataOf(open);
    leaving.checkout = checkout;
    const quint32 house = quint32(open.number);
    // The leaving flock is checked before the transaction, against the house as it is now.
    if (auto refusal = check(house, leaving, open.id))
        return refusal;
    // The new flock is checked against the house as it is once the open flock has left.
    struct Refused
    {
        // A type local to this method, so only this refusal is caught here; database errors pass
        // through to the caller.
        FlockRefusal refusal;
    };
    try {
        inTransaction(m_db, [&] {
            updateRow(open.id, leaving);
            // The new flock is checked only after the open flock's check-out is written, so the
            // leaving flock's now closed period counts in the overlap test.
            if (auto refusal = check(house, data))
                throw Refused{*refusal};
            newId = insertRow(house, data);
        });
    } catch (const Refused& refused) {
        return refused.refusal;
    }
    return std::nullopt;
}

void FlockStore::remove(int id)
{
    // Dependent rows go before the flock row. Series are only unlinked so that the weighings
    // remain.
    inTransaction(m_db, [&] {
        const SqlParams params{{QStringLiteral(":f"), id}};
        runSql(m_db, {QStringLiteral("DELETE FROM statistic WHERE flocks_id = :f")}, params);
        runSql(m_db, {QStringLiteral("UPDATE testseries SET flocks_id = NULL WHERE flocks_id = :f")}, params);
        runSql(m_db, {QStringLiteral("DELETE FROM flock_targets WHERE flock_id = :f")}, params);
        runSql(m_db, {QStringLiteral("DELETE FROM flock_records WHERE flock_id = :f")}, params);
        runSql(m_db, {QStringLiteral("DELETE FROM flocks WHERE _id = :f")}, params);
    });
}

int FlockStore::recompute(const FlockRow& flock)
{
    inTransaction(m_db, [&] { linkAndCompute(flock); });
    // The day count is read after the transaction has ended.
    return dayCount(m_db, flock.id);
}

void FlockStore::linkAndCompute(const FlockRow& flock)
{
    // Without a check-in there is no period to link against.
    if (!flock.checkin.isValid())
        return;
    const SqlParams params = periodParams(flock);
    const QString period = inPeriod(flock);
    // Series that no longer belong to this house or period lose their link first.
    runSql(m_db,
           {QStringLiteral("UPDATE testseries SET flocks_id = NULL"),
            QStringLiteral("WHERE flocks_id = :f AND NOT (houses_id = :h AND %1)").arg(period)},
           params);
    // IS NOT, unlike !=, also matches series with a NULL flocks_id, so unlinked series of the
    // period are taken too.
    runSql(m_db,
           {QStringLiteral("UPDATE testseries SET flocks_id = :f"),
            QStringLiteral("WHERE houses_id = :h AND %1 AND flocks_id IS NOT :f").arg(period)},
           params);
    runSql(m_db,
           {QStringLiteral("DELETE FROM statistic"),
            QStringLiteral("WHERE flocks_id = :f AND NOT (houeses_id = :h AND %1)").arg(period)},
           params);
    // One group per calendar day: series of one day stored at different times form one day.
    QSqlQuery q = runSql(m_db,
                         {QStringLiteral("SELECT DISTINCT date(date) as day from testseries"),
                          QStringLiteral("WHERE flocks_id = :f"), QStringLiteral("order by day ASC")},
                         {{QStringLiteral(":f"), flock.id}});
    // The days are collected before any are stored, because storeDay writes on the same
    // connection.
    QList<QDate> days;
    while (q.next()) {
        const QDate day = QDate::fromString(q.value(0).toString(), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            days << day;
    }
    // The read query is released before storeDay issues statements of its own.
    q.finish();
    for (const QDate& day : days)
        storeDay(m_db, flock.id, quint32(flock.number), day);
}
