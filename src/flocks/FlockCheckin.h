#pragma once

#include "FlockStore.h"
#include "core/TypedName.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class Tdm;

// Checks a flock into the house of the selected series. A house whose flocks have all left gets a
// new flock; a house with a flock in it updates that flock after a question. Either way the
// flock's series are linked and its days computed, in one transaction.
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
    Outcome save(quint32 house, const FlockMasterData& data, bool askBeforeUpdate);
    QString tr(const QString& text) const;

    Tdm& m_dm;
    std::optional<FlockRefusal> m_refusal;
    int m_flockId = 0;
};

// The message that tells the user why the data were refused, in the user's language.
QString refusalText(const FlockRefusal& refusal, const std::function<QString(const QString&)>& tr);
// A date as the flock windows and charts show it, in the short format of the user's locale.
QString shortDate(const QDate& date);
// A flock's period as the windows show it: "01.04.26 - 12.05.26", "01.04.26 - …" while open.
QString periodText(const FlockRow& flock);

// The check-out date typed in the flock window, in the short date format; a text that is no such
// date throws KorvaError and nothing is stored.
QDate checkoutDateOf(const QString& text);
