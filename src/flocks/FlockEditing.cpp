/*
 * Carries out the flock window's check-out, edit and delete actions through FlockStore. Every
 * question and message goes through the dialog service of the shared Tdm. Each action returns true
 * only when the data was written. A refusal, a declined question or a thrown KorvaError is shown
 * to the user and gives false.
 */
#include "FlockEditing.h"

#include "FlockCheckin.h"
#include "core/KorvaError.h"
#include "data/Tdm.h"

QString FlockEditing::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

bool FlockEditing::store(const FlockRow& flock, const FlockMasterData& data)
{
    const MessageDialogs& dialogs = m_dm.dialogs();
    // The check runs before the update, so a refused change writes nothing. A KorvaError from
    // either step becomes an error dialog.
    try {
        FlockStore flocks(m_dm.con());
        if (const auto refusal = flocks.check(quint32(flock.number), data, flock.id)) {
            dialogs.ShowMessage(refusalText(*refusal, [this](const QString& text) { return tr(text); }));
            return false;
        }
        flocks.update(flock.id, data);
    } catch (const KorvaError& e) {
        dialogs.ShowError(e.message());
        return false;
    }
    return true;
}

bool FlockEditing::checkout(const FlockRow& flock, const QString& typedDate)
{
    // All master values of the flock are kept and only the check-out is replaced, so a check-out
    // passes through the same check and store as an edit.
    FlockMasterData data = masterDataOf(flock);
    try {
        data.checkout = checkoutDateOf(typedDate);
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
        return false;
    }
    return store(flock, data);
}

bool FlockEditing::edit(const FlockRow& flock, const FlockMasterData& data)
{
    // Asked before storing, so a declined hatch date leaves the flock unchanged and shows no
    // success message.
    if (!confirmHatchDate(m_dm.dialogs(), data, flock, [this](const QString& text) { return tr(text); }))
        return false;
    if (!store(flock, data))
        return false;
    m_dm.dialogs().ShowMessage(
        tr(QStringLiteral("Sie haben erfolgreich Ihre Herdenstammdaten aktualisiert")) + QStringLiteral("!"));
    return true;
}

bool FlockEditing::remove(const FlockRow& flock)
{
    const MessageDialogs& dialogs = m_dm.dialogs();
    const QString question =
        tr(QStringLiteral("Wollen Sie die Herde wirklich löschen?")) + QStringLiteral("\n\n") + flock.name +
        QStringLiteral(", ") + tr(QStringLiteral("Stall-Nr")) + u' ' + QString::number(flock.number) +
        QStringLiteral(", ") + periodText(flock) + QStringLiteral("\n\n") +
        tr(QStringLiteral("Die Tageswerte der Herde werden gelöscht, ihre Messreihen bleiben erhalten."));
    // Any answer other than yes leaves the flock and its daily rows in place.
    if (dialogs.MyMessageDlg(question, MsgType::Warning, {MsgButton::Yes, MsgButton::No},
                             {tr(QStringLiteral("Ja")), tr(QStringLiteral("Nein"))},
                             QStringLiteral("flock-delete")) != mrYes)
        return false;
    try {
        FlockStore(m_dm.con()).remove(flock.id);
    } catch (const KorvaError& e) {
        dialogs.ShowError(e.message());
        return false;
    }
    return true;
}
