#pragma once

#include "FlockDays.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The master data and dates of a flock as the check-in and edit dialogs hold them.
struct FlockMasterData
{
    QString name;
    QString origin;
    QString race;
    QDate hatchdate;
    QDate checkin;
    std::optional<QDate> checkout; // none: the flock stays (or becomes) open
    std::optional<int> placed{};   // birds placed; none when not known
};

// Why master data cannot be stored; nothing is stored then.
struct FlockRefusal
{
    enum class Reason {
        MissingFields,          // name, origin or kind empty, or no hatch or check-in date
        ControlCharacterInName, // a new name holds a control character (see TypedName.h)
        BlankName,              // a new name is nothing but spaces
        CheckoutBeforeCheckin,  // `date` is the check-out
        HatchAfterCheckin,      // `date` is the hatch date
        Overlap,                // `date` is the check-in; the period runs into `other`'s
        DateOutOfRange,         // `date` lies outside firstFlockDate()…lastFlockDate()
        HouseOccupied,          // `other` is still in the house and the data are not its own
        NegativePlaced,         // the birds placed are below 0
        RecordsAfterCheckout,   // `date` is the first day with daily records after the check-out
        RecordsBeforeCheckin,   // `date` is the last day with daily records before the check-in
        PlacedBelowLosses       // the records count more birds dead, culled and removed than placed
    };
    Reason reason;
    QDate date;
    FlockRow other;
};

// The dates a flock can have: hatch, check-in and check-out lie in this century.
QDate firstFlockDate();
QDate lastFlockDate();
// A hatch date this many days or more before the check-in is likely a typo: the user is warned.
inline constexpr int hatchWarningDays = 120;
bool hatchLongBeforeCheckin(const FlockMasterData& data);

// The flocks of the houses and what belongs to them: every flock of a house keeps its own period,
// series and daily rows, and no two flocks of a house share a day. Each change runs in one
// transaction; database errors throw KorvaError.
class FlockStore
{
public:
    explicit FlockStore(const QSqlDatabase& db) : m_db(db) {}

    // What keeps `data` from being stored as flock `id` of house `house` (id 0: a new flock). The
    // rules for names hold for a name that is new or changed: a flock keeps the name it has.
    std::optional<FlockRefusal> check(quint32 house, const FlockMasterData& data, int id = 0) const;

    // A new flock: its row, its series and its days. Returns its _id. Callers check first.
    int insert(quint32 house, const FlockMasterData& data);
    // The open flock `open` leaves the house on `checkout` and the new flock `data` comes in, in one
    // transaction. What keeps either from being stored is returned and nothing changes; else the
    // new flock's _id is in `newId`.
    std::optional<FlockRefusal> checkOutAndInsert(const FlockRow& open, const QDate& checkout,
                                                  const FlockMasterData& data, int& newId);
    // New master data and period of flock `id`; its series and days follow the period.
    void update(int id, const FlockMasterData& data);
    // The flock, its daily rows and its daily records; its series stay, belonging to no flock.
    void remove(int id);

    // Links the house's series of the flock's period to the flock, unlinks its series outside it,
    // and computes one daily row per day of its series; rows outside the period go. Returns the
    // number of daily rows the flock has then.
    int recompute(const FlockRow& flock);

private:
    int insertRow(quint32 house, const FlockMasterData& data);
    void updateRow(int id, const FlockMasterData& data);
    void linkAndCompute(const FlockRow& flock);

    QSqlDatabase m_db;
};

// The data of a stored flock, e.g. to change one date of it.
FlockMasterData masterDataOf(const FlockRow& flock);
