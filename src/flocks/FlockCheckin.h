#pragma once

#include "FlockStore.h"
#include "core/TypedName.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class MessageDialogs;
class Tdm;

// Checks a flock into the house of the selected series. The check-in date tells which flock the
// data are: a house whose flocks have all left gets a new flock; the flock in the house, when the
// check-in date is its own, is updated after a question; a flock that came and left before the
// one in the house is added as it was. Anything else while a flock is in the house is refused:
// the window offers to check that flock out first. Series are linked and days computed in the same
// transaction as the flock's row.
class FlockCheckin
{
public:
    enum class Outcome {
        NoHouse,
        MissingFields,
        Refused, // dates that cannot be stored: see refusal()
        Inserted,
        Updated,
        NotConfirmed,
        Failed
    };

    explicit FlockCheckin(Tdm& dm);

    // "Speichern": checks the fields, asks before updating the open flock and tells the user the
    // result through the dialog service.
    Outcome btn_SpeichernClick(quint32 house, const FlockMasterData& data);
    // The same without questions or messages: the open flock is updated as if confirmed.
    // Database errors throw KorvaError.
    Outcome store(quint32 house, const FlockMasterData& data);

    // After Refused: why. After Inserted or Updated: the flock's _id.
    const std::optional<FlockRefusal>& refusal() const { return m_refusal; }
    int flockId() const { return m_flockId; }

private:
    Outcome save(quint32 house, const FlockMasterData& data, bool interactive);
    // After HouseOccupied: asks for the day the flock in the house leaves (the day before the new
    // check-in) and, confirmed, checks it out and the new flock in.
    Outcome offerCheckOutFirst(const FlockMasterData& data);
    Outcome tell(Outcome outcome);
    QString tr(const QString& text) const;

    Tdm& m_dm;
    std::optional<FlockRefusal> m_refusal;
    int m_flockId = 0;
};

// Asks whether to store a hatch date that lies long before the check-in (hatchLongBeforeCheckin);
// true when there is nothing to ask or the user says yes. Only asked when the hatch or check-in
// date is new against `stored`.
bool confirmHatchDate(const MessageDialogs& dialogs, const FlockMasterData& data,
                      const std::optional<FlockRow>& stored,
                      const std::function<QString(const QString&)>& tr);

// The message that tells the user why the data were refused, in the user's language.
QString refusalText(const FlockRefusal& refusal, const std::function<QString(const QString&)>& tr);
// A date as the flock windows and charts show it, in the short format of the user's locale.
QString shortDate(const QDate& date);
// A flock's period as the windows show it: "01.04.26 - 12.05.26", "01.04.26 - …" while open.
QString periodText(const FlockRow& flock);

// The check-out date typed in the flock window, in the short date format; a text that is no such
// date throws KorvaError and nothing is stored.
QDate checkoutDateOf(const QString& text);
