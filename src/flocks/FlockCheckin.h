#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class Tdm;

// The master data of a flock as the check-in dialog holds them.
struct FlockMasterData
{
    QString name;
    QString origin;
    QString race;
    QDate hatchdate;
    QDate checkin;
    std::optional<QDate> checkout; // the check-out box is ticked
};

// Checks a flock into the house of the selected series and writes the house's daily rows from the
// check-in day on. A house has one flock row: saving again updates it. Every statement of one save
// runs in one transaction, so a failure leaves the database as it was.
class FlockCheckin
{
public:
    enum class Outcome
    {
        NoHouse,
        MissingFields,
        Inserted,
        Updated,
        NotConfirmed,
        Failed
    };

    explicit FlockCheckin(Tdm& dm);

    // "Speichern": checks the fields, asks before updating an existing flock and tells the user
    // the result through the dialog service.
    Outcome btn_SpeichernClick(quint32 house, const FlockMasterData& data);
    // The same without questions or messages: an existing flock is updated as if confirmed.
    // Returns NoHouse or MissingFields for the checks; database errors throw KorvaError.
    Outcome store(quint32 house, const FlockMasterData& data);

private:
    Outcome check(quint32 house, const FlockMasterData& data) const;
    Outcome save(quint32 house, const FlockMasterData& data, bool askBeforeUpdate);
    QString tr(const QString& text) const;

    Tdm& m_dm;
};

// The unit-level operations of the check-in, each on its own statement.
bool flockExists(const QSqlDatabase& db, quint32 house);
// Whether the house has a flock without check-out.
bool flockopen(const QSqlDatabase& db, quint32 house);
// Links every series of the house to the house's flock row.
void linkflock(const QSqlDatabase& db, quint32 house);
// Checks the house's open flock out on `date`.
void checkoutflock(const QSqlDatabase& db, quint32 house, const QDate& date);
// Links the series and writes one daily row per day with series from `checkin` on; then checks the
// flock out when `checkout` is given. Returns the days written, oldest first.
QList<QDate> InsertStats(const QSqlDatabase& db, quint32 house, const QDate& checkin,
                         const std::optional<QDate>& checkout);

// The check-out date typed in the flock window, in the short date format; a text that is no such
// date throws KorvaError and nothing is stored.
QDate checkoutDateOf(const QString& text);
