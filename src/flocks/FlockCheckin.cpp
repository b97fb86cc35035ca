#include "FlockCheckin.h"

#include "core/KorvaError.h"
#include "core/QuotedInput.h"
#include "data/Tdm.h"

#include <QLocale>

namespace {

const QString updateQuestionId = QStringLiteral("flock-update");

} // namespace

QString shortDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString periodText(const FlockRow& flock)
{
    return shortDate(flock.checkin) + QStringLiteral(" - ") +
           (flock.open() ? QStringLiteral("…") : shortDate(flock.checkout));
}

QString refusalText(const FlockRefusal& refusal, const std::function<QString(const QString&)>& tr)
{
    using Reason = FlockRefusal::Reason;
    switch (refusal.reason) {
    case Reason::MissingFields:
        return tr(QStringLiteral("Es wurden nicht alle Felder ausgefüllt"));
    case Reason::ControlCharacterInName:
        return nameFaultText(NameFault::ControlCharacter, tr);
    case Reason::BlankName:
        return nameFaultText(NameFault::Blank, tr);
    case Reason::CheckoutBeforeCheckin:
        return tr(QStringLiteral("Das Check-Out-Datum liegt vor dem Check-In-Datum")) + QStringLiteral(": ") +
               shortDate(refusal.date);
    case Reason::HatchAfterCheckin:
        return tr(QStringLiteral("Das Schlupfdatum liegt nach dem Check-In-Datum")) + QStringLiteral(": ") +
               shortDate(refusal.date);
    case Reason::Overlap:
        return tr(QStringLiteral("Check-In")) + u' ' + shortDate(refusal.date) + QStringLiteral(": ") +
               tr(QStringLiteral(
                   "Die Zeit der Herde überschneidet sich mit einer anderen Herde des Stalls")) +
               QStringLiteral(" \"") + refusal.other.name + QStringLiteral("\" (") +
               periodText(refusal.other) + u')';
    }
    return {};
}

FlockCheckin::FlockCheckin(Tdm& dm) : m_dm(dm) {}

QString FlockCheckin::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

FlockCheckin::Outcome FlockCheckin::store(quint32 house, const FlockMasterData& data)
{
    return save(house, data, false);
}

FlockCheckin::Outcome FlockCheckin::btn_SpeichernClick(quint32 house, const FlockMasterData& data)
{
    const MessageDialogs& dialogs = m_dm.dialogs();
    Outcome outcome = Outcome::Failed;
    try {
        outcome = save(house, data, true);
    } catch (const KorvaError& e) {
        // The save was rolled back as a whole: no daily rows, no success.
        dialogs.ShowMessage(e.message());
        return Outcome::Failed;
    }
    switch (outcome) {
    case Outcome::NoHouse:
        dialogs.ShowMessage(tr(QStringLiteral("Es befinden sich keine keine Daten")));
        break;
    case Outcome::MissingFields:
    case Outcome::Refused:
        dialogs.ShowMessage(refusalText(*m_refusal, [this](const QString& text) { return tr(text); }));
        break;
    case Outcome::Inserted:
        dialogs.ShowMessage(tr(QStringLiteral("Sie haben erfolgreich Ihre Herdenstammdaten gespeichert")));
        break;
    case Outcome::Updated:
        dialogs.ShowMessage(tr(QStringLiteral("Sie haben erfolgreich Ihre Herdenstammdaten aktualisiert")) +
                            QStringLiteral("!"));
        break;
    case Outcome::NotConfirmed:
    case Outcome::Failed:
        break;
    }
    return outcome;
}

FlockCheckin::Outcome FlockCheckin::save(quint32 house, const FlockMasterData& data, bool askBeforeUpdate)
{
    m_refusal.reset();
    m_flockId = 0;
    if (house == 0)
        return Outcome::NoHouse;
    const QSqlDatabase& db = m_dm.con();
    FlockStore flocks(db);
    const std::optional<FlockRow> open = openFlock(db, house);
    m_refusal = flocks.check(house, data, open ? open->id : 0);
    if (m_refusal)
        return m_refusal->reason == FlockRefusal::Reason::MissingFields ? Outcome::MissingFields
                                                                        : Outcome::Refused;
    if (!open) {
        m_flockId = flocks.insert(house, data);
        return Outcome::Inserted;
    }
    if (askBeforeUpdate) {
        const int answer = m_dm.dialogs().MyMessageDlg(
            tr(QStringLiteral(
                "Es besteht schon ein Eintrag mit der Herde bei der Stallnummer. Wollen Sie die Daten "
                "wirklich aktualisieren")) +
                QStringLiteral("?"),
            MsgType::Confirmation, {MsgButton::OK}, {}, updateQuestionId);
        if (answer != mrOk)
            return Outcome::NotConfirmed;
    }
    flocks.update(open->id, data);
    m_flockId = open->id;
    return Outcome::Updated;
}

QDate checkoutDateOf(const QString& text)
{
    const QDate date = QLocale().toDate(text.trimmed(), QLocale::ShortFormat);
    if (!date.isValid())
        throw KorvaError(QStringLiteral("'%1' is not a valid date").arg(quotedInput(text)));
    // Two-digit years of the short format mean this century.
    return date.year() < 1970 ? date.addYears(100) : date;
}
