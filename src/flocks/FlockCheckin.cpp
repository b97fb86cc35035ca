/*
 * Turns the flock window's master data into a stored flock: the check-in date decides whether the
 * data insert a new flock, update the open flock of the house, or are refused, and the results
 * come back as translated messages. save makes that decision and asks questions only when
 * interactive. btn_SpeichernClick wraps it, catches KorvaError and sends a HouseOccupied refusal
 * on to offerCheckOutFirst, which asks for a check-out day and hands both steps to
 * FlockStore::checkOutAndInsert. Each save resets m_refusal and m_flockId, which tell and the
 * callers read afterwards.
 */
#include "FlockCheckin.h"

#include "core/KorvaError.h"
#include "core/QuotedInput.h"
#include "data/Tdm.h"

#include <QLocale>

namespace {

// Identifies the update confirmation to the dialog service, like the other question ids passed to
// MyMessageDlg.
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
    case Reason::DateOutOfRange:
        // The allowed range comes from firstFlockDate and lastFlockDate and is shown before the
        // refused date.
        return tr(QStringLiteral("Das Datum liegt nicht zwischen %1 und %2"))
                   .arg(shortDate(firstFlockDate()), shortDate(lastFlockDate())) +
               QStringLiteral(": ") + shortDate(refusal.date);
    case Reason::HouseOccupied:
        // Chained arg calls fill %1 with the house number first, then %2 and %3 with the open
        // flock's name and check-in date.
        return tr(QStringLiteral("Stall %1 hat noch die Herde \"%2\" seit %3: bitte zuerst auschecken"))
            .arg(refusal.other.number)
            .arg(refusal.other.name, shortDate(refusal.other.checkin));
    // Names the refused check-in and the other flock with its period, which ends in "…" while that
    // flock is still open.
    case Reason::Overlap:
        return tr(QStringLiteral("Check-In")) + u' ' + shortDate(refusal.date) + QStringLiteral(": ") +
               tr(QStringLiteral(
                   "Die Zeit der Herde überschneidet sich mit einer anderen Herde des Stalls")) +
               QStringLiteral(" \"") + refusal.other.name + QStringLiteral("\" (") +
               periodText(refusal.other) + u')';
    case Reason::NegativePlaced:
        return tr(QStringLiteral("Die Zahl der eingestallten Tiere darf nicht negativ sein"));
    case Reason::RecordsAfterCheckout:
        return tr(QStringLiteral("Nach dem Check-Out liegen noch Tagesdaten vom %1"))
            .arg(shortDate(refusal.date));
    case Reason::RecordsBeforeCheckin:
        return tr(QStringLiteral("Vor dem Check-In liegen noch Tagesdaten vom %1"))
            .arg(shortDate(refusal.date));
    case Reason::PlacedBelowLosses:
        return tr(QStringLiteral(
            "Die Tagesdaten zählen mehr tote, gemerzte und ausgestallte Tiere als eingestallt sind"));
    }
    // Reached only when the reason holds a value that no case names; tell then shows an empty
    // message.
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
    Outcome outcome = Outcome::Failed;
    try {
        outcome = save(house, data, true);
        // Only a HouseOccupied refusal becomes the check-out offer; every other outcome goes
        // through tell. save sets m_refusal whenever it returns Refused, so the dereference has a
        // value.
        if (outcome == Outcome::Refused && m_refusal->reason == FlockRefusal::Reason::HouseOccupied)
            return offerCheckOutFirst(data);
    } catch (const KorvaError& e) {
        // The save was rolled back as a whole: no daily rows, no success.
        m_dm.dialogs().ShowMessage(e.message());
        return Outcome::Failed;
    }
    return tell(outcome);
}

FlockCheckin::Outcome FlockCheckin::tell(Outcome outcome)
{
    const MessageDialogs& dialogs = m_dm.dialogs();
    switch (outcome) {
    case Outcome::NoHouse:
        dialogs.ShowMessage(tr(QStringLiteral("Es befinden sich keine keine Daten")));
        break;
    case Outcome::MissingFields:
    case Outcome::Refused:
        // Both outcomes carry the refusal that save stored, including MissingFields.
        dialogs.ShowMessage(refusalText(*m_refusal, [this](const QString& text) { return tr(text); }));
        break;
    case Outcome::Inserted:
        dialogs.ShowMessage(tr(QStringLiteral("Sie haben erfolgreich Ihre Herdenstammdaten gespeichert")));
        break;
    case Outcome::Updated:
        dialogs.ShowMessage(tr(QStringLiteral("Sie haben erfolgreich Ihre Herdenstammdaten aktualisiert")) +
                            QStringLiteral("!"));
        break;
    // The user declined, or the error was already shown, so nothing more is said.
    case Outcome::NotConfirmed:
    case Outcome::Failed:
        break;
    }
    return outcome;
}

FlockCheckin::Outcome FlockCheckin::offerCheckOutFirst(const FlockMasterData& data)
{
    // Copied because m_refusal is replaced by the result of checkOutAndInsert below.
    const FlockRow open = m_refusal->other;
    const auto translate = [this](const QString& text) { return tr(text); };
    const QString prompt =
        refusalText(*m_refusal, translate) + QStringLiteral("\n\n") +
        tr(QStringLiteral("Herde \"%1\" an diesem Tag auschecken und Herde \"%2\" ab %3 einchecken?"))
            .arg(open.name, data.name, shortDate(data.checkin));
    // Suggests the day before the new check-in, e.g. a check-in on 10.05 suggests 09.05; the text
    // that day holds after the dialog is what gets parsed.
    QString day = shortDate(data.checkin.addDays(-1));
    if (!m_dm.dialogs().InputTextDlg(tr(QStringLiteral("Check-Out")), prompt, day,
                                     QStringLiteral("flock-checkout-first")))
        return Outcome::NotConfirmed;
    // A text that is no date throws KorvaError, which btn_SpeichernClick catches and shows, so
    // nothing is stored.
    const QDate checkout = checkoutDateOf(day);
    // No stored row is passed because this is a new flock, so the hatch question is asked whenever
    // the hatch date lies long before the check-in.
    if (!confirmHatchDate(m_dm.dialogs(), data, std::nullopt, translate))
        return Outcome::NotConfirmed;
    // An empty result means the checkout and the insert both went through.
    m_refusal = FlockStore(m_dm.con()).checkOutAndInsert(open, checkout, data, m_flockId);
    return tell(m_refusal ? Outcome::Refused : Outcome::Inserted);
}

FlockCheckin::Outcome FlockCheckin::save(quint32 house, const FlockMasterData& data, bool interactive)
{
    // Reset first so refusal() and flockId() never report an earlier call, not even after an early
    // return.
    m_refusal.reset();
    m_flockId = 0;
    if (house == 0)
        return Outcome::NoHouse;
    const QSqlDatabase& db = m_dm.con();
    FlockStore flocks(db);
    const std::optional<FlockRow> open = openFlock(db, house);
    // The check-in date names the flock: the one in the house, or one that is not there yet.
    const bool updatesOpen = open && open->checkin == data.checkin;
    // Gets the open flock's id only when the data update it, otherwise 0.
    m_refusal = flocks.check(house, data, updatesOpen ? open->id : 0);
    // A flock that came before the one in the house is added when its period ended before (else
    // it overlaps); one that comes after it has to wait until it has left.
    const bool comesAfterOpen = open && data.checkin > open->checkin;
    // Example: with a flock open since 01.04, a check-in on 20.05 comes after it, so no refusal or
    // an Overlap becomes HouseOccupied naming the open flock. Other reasons, such as missing
    // fields, stay as they are and are shown first.
    if (comesAfterOpen && (!m_refusal || m_refusal->reason == FlockRefusal::Reason::Overlap))
        m_refusal = FlockRefusal{FlockRefusal::Reason::HouseOccupied, data.checkin, *open};
    if (m_refusal)
        return m_refusal->reason == FlockRefusal::Reason::MissingFields ? Outcome::MissingFields
                                                                        : Outcome::Refused;
    // store skips every question and goes straight to writing.
    if (interactive) {
        const auto translate = [this](const QString& text) { return tr(text); };
        if (!confirmHatchDate(m_dm.dialogs(), data, updatesOpen ? open : std::nullopt, translate))
            return Outcome::NotConfirmed;
    }
    if (!updatesOpen) {
        m_flockId = flocks.insert(house, data);
        return Outcome::Inserted;
    }
    if (interactive) {
        const int answer = m_dm.dialogs().MyMessageDlg(
            tr(QStringLiteral(
                "Es besteht schon ein Eintrag mit der Herde bei der Stallnummer. Wollen Sie die Daten "
                "wirklich aktualisieren")) +
                QStringLiteral("?"),
            MsgType::Confirmation, {MsgButton::Yes, MsgButton::No},
            {tr(QStringLiteral("Ja")), tr(QStringLiteral("Nein"))}, updateQuestionId, MsgButton::No);
        if (answer != mrYes)
            return Outcome::NotConfirmed;
    }
    // open has a value here, because updatesOpen requires it.
    flocks.update(open->id, data);
    m_flockId = open->id;
    return Outcome::Updated;
}

bool confirmHatchDate(const MessageDialogs& dialogs, const FlockMasterData& data,
                      const std::optional<FlockRow>& stored, const std::function<QString(const QString&)>& tr)
{
    // With no hatch date long before the check-in there is nothing to ask.
    if (!hatchLongBeforeCheckin(data))
        return true;
    // A hatch date and check-in unchanged against the stored flock were already accepted when it
    // was saved, so the question is not repeated.
    if (stored && stored->hatchdate == data.hatchdate && stored->checkin == data.checkin)
        return true;
    // The day count is hatch to check-in, e.g. a hatch on 01.03 and a check-in on 20.03 give 19.
    const QString question =
        tr(QStringLiteral("Das Schlupfdatum %1 liegt %2 Tage vor dem Check-In %3. Trotzdem speichern?"))
            .arg(shortDate(data.hatchdate))
            .arg(data.hatchdate.daysTo(data.checkin))
            .arg(shortDate(data.checkin));
    return dialogs.MyMessageDlg(question, MsgType::Warning, {MsgButton::Yes, MsgButton::No},
                                {tr(QStringLiteral("Ja")), tr(QStringLiteral("Nein"))},
                                QStringLiteral("flock-hatch-warning"), MsgButton::Yes) == mrYes;
}

QDate checkoutDateOf(const QString& text)
{
    // Parsed in the current locale's short format after trimming surrounding spaces.
    const QDate date = QLocale().toDate(text.trimmed(), QLocale::ShortFormat);
    if (!date.isValid())
        throw KorvaError(QStringLiteral("'%1' is not a valid date").arg(quotedInput(text)));
    // Two-digit years of the short format mean this century.
    return date.year() < 1970 ? date.addYears(100) : date;
}
