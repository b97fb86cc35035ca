/*
 * Reads out a scale as a step machine: activate() runs runStep() until a step stays open or
 * closes, or the session is aborted. The steps open the port, read serial number, clock and
 * version, and request the series list. They then decide with the user what to store and fetch
 * each chosen series page by page. Answers arrive through the session's signals in
 * onListTelegram() and onPage(). These fill m_listRows and m_decoder while waitForList() and
 * storeRows() wait on ticks. The outcome is left in m_result and m_failure when finished() is
 * emitted.
 */
#include "ReadoutFlow.h"

#include "PageRetry.h"
#include "ScaleLink.h"
#include "ScaleTimeText.h"
#include "core/KorvaError.h"
#include "data/Tdm.h"
#include "serial/DeviceAccess.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>

namespace {

// Step_StayOpen and Step_Close end the loop in activate(). Any value runStep() has no case for
// falls to its default, which closes.
constexpr int Step_Open = 0, Step_CommError = 1, Step_Serial = 2, Step_NoSerial = 3, Step_Debug = 5,
              Step_StoreAll = 6, Step_StoreSince = 7, Step_ListOld = 8, Step_Version = 9,
              Step_VersionCheck = 10, Step_List = 11, Step_Decide = 12, Step_Clock = 13, Step_StayOpen = 31,
              Step_Close = 99;

// Fourteen days of 86400 seconds.
constexpr qint64 Fortnight = 1209600;

// The computer's local wall time as Unix seconds without zone correction.
qint64 localWallSeconds()
{
    const QDateTime now = QDateTime::currentDateTime();
    // At a zone of UTC+2 this adds 7200 to the UTC seconds, giving the clock reading itself as if
    // it were UTC.
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

} // namespace

ReadoutFlow::ReadoutFlow(Tdm& dm, ScaleLink& link, QObject* parent)
    : QObject(parent), m_dm(dm), m_link(link), m_session(dm, link)
{
    // List telegrams and data pages go straight to their handlers; changed is passed on so the
    // window redraws.
    connect(&m_session, &ScaleSession::listTelegram, this, &ReadoutFlow::onListTelegram);
    connect(&m_session, &ScaleSession::page, this, &ReadoutFlow::onPage);
    connect(&m_session, &ScaleSession::changed, this, &ReadoutFlow::changed);
}

QString ReadoutFlow::tr(const QString& text) const
{
    // Texts go through the data module's translator, keyed by their German wording.
    return m_dm.Translator1.Uebersetzen(text);
}

void ReadoutFlow::setStatusLine(const QString& text)
{
    m_statusLine = text;
    // Each status change emits changed so the window re-reads the line.
    Q_EMIT changed();
}

void ReadoutFlow::abort()
{
    // Only flags the session; activate() sees aborted() after the current step and leaves its
    // loop.
    m_session.abort();
}

// ---- the flow ----

void ReadoutFlow::activate()
{
    m_session.resume();
    m_closeRequested = false;
    m_result = Result::Running;
    m_failure.clear();
    m_listError.clear();
    m_stored.clear();
    // Timers and link status start from zero so nothing of a previous read-out counts as an
    // answer.
    m_link.replyTimeout = 0;
    m_link.portWatchdog = 0;
    m_link.setStatus(0);
    // A port set in portOverride wins over the one in the settings.
    m_session.setPortName(portOverride.isEmpty() ? m_dm.settings().comPort() : portOverride);
    statuszero();
    m_step = Step_Open;
    setStatusLine(tr(QStringLiteral("Waage wird ausgelesen...")));
    m_fortnightBack = localWallSeconds() - Fortnight;
    // The port count remembered here is what stepCommunicationError() compares against to notice a
    // device plugged in or removed.
    m_link.ports().refresh();
    m_link.rememberPortCount();

    // Steps run one after another in this loop; dialogs and waits happen inside them, so
    // activate() returns only when the read-out has ended.
    while (m_step != Step_StayOpen && m_step != Step_Close && !m_session.aborted()) {
        try {
            runStep();
        } catch (const KorvaError& e) {
            // What a step does not handle ends the read-out, shown like any other unhandled error.
            m_result = Result::Failed;
            m_failure = e.message();
            m_dm.dialogs().ShowError(e.message());
            m_step = Step_Close;
        }
        // A link that broke during a step sends the flow to the communication error step. The flag
        // is cleared first, so one break leads to one error step.
        if (m_session.linkBroken() && m_step != Step_StayOpen && m_step != Step_Close) {
            m_session.clearLinkBroken();
            m_step = Step_CommError;
        }
    }
    // Step_StayOpen, reached only from the debug step, leaves m_closeRequested false so the window
    // stays with its traces.
    if (m_step == Step_Close || m_session.aborted())
        m_closeRequested = true;
    Q_EMIT finished();
}

void ReadoutFlow::runStep()
{
    switch (m_step) {
    case Step_Open:
        setStatusLine(tr(QStringLiteral("Suche Schnittstelle")));
        m_link.ports().refresh();
        // The callback lets opencomport() pause through this flow's sleep().
        m_step = m_link.opencomport(m_session.portName(), [this](int ms) { sleep(ms); }) ? Step_Serial
                                                                                         : Step_CommError;
        break;
    case Step_CommError:
        stepCommunicationError();
        break;
    case Step_Serial:
        sleep(100);
        // Without a serial number there is nothing to match stored series against, so the user is
        // asked before trying again.
        m_step = m_session.ReadSN() ? Step_Clock : Step_NoSerial;
        break;
    case Step_NoSerial:
        if (m_dm.dialogs().MyMessageDlg(
                tr(QStringLiteral("Seriennummer nicht gefunden! Überprüfen Sie ob die Waage angeschaltet und "
                                  "richtig angeschlossen ist und probieren Sie es nochmal.")),
                MsgType::Warning, {MsgButton::OK, MsgButton::Cancel},
                {tr(QStringLiteral("Ok")), tr(QStringLiteral("Abbrechen"))},
                QStringLiteral("noSerial")) == mrOk) {
            m_session.scalesearch();
            m_step = Step_Open;
        } else {
            m_result = Result::NotFound;
            m_step = Step_Close;
        }
        break;
    case Step_Clock:
        // The clock is only asked for here; the flow moves on to the version without waiting for
        // the answer.
        m_link.send_command(ScaleCommand::readClock());
        m_step = Step_Version;
        break;
    case Step_Version:
        if (m_session.GetVersion()) {
            if (debugMode)
                m_debugLabel = versionCaption();
            else
                m_versionLabel = versionCaption();
            Q_EMIT changed();
            m_step = Step_VersionCheck;
        } else {
            m_step = Step_CommError;
        }
        break;
    case Step_VersionCheck:
        // A true result from versionsabgleich() takes the Step_ListOld path, which requests the
        // list through headerfoundVersion().
        m_step = m_session.versionsabgleich() ? Step_ListOld : Step_List;
        break;
    case Step_List:
        // The list is usable only when waitForList() saw its end and the link has received a
        // telegram at all.
        if (headerfound() && m_link.has(ScaleLink::TelegramReceived)) {
            if (debugMode) {
                m_step = Step_Debug;
            } else {
                sleep(50);
                m_step = Step_Decide;
            }
        } else {
            m_step = Step_CommError;
        }
        break;
    case Step_ListOld:
        if (headerfoundVersion() && m_link.has(ScaleLink::TelegramReceived)) {
            m_versionLabel = m_debugLabel = versionCaption();
            Q_EMIT changed();
            m_step = Step_Decide;
            // The update note appears only while firstReadout is set; close() clears it, so later
            // read-outs in the same run skip it.
            if (firstReadout) {
                const int answer = m_dm.dialogs().MyMessageDlgOK(
                    tr(QStringLiteral(
                        "Ihre Waagenversion benötigt ein Update für diese Software! Aus "
                        "Sicherheitsgründen werden nur die Daten der letzten 2 Wochen eingelesen.")),
                    MsgType::Confirmation, QStringLiteral("updateNote"));
                if (answer != mrOk)
                    m_step = Step_Close;
            }
        } else {
            m_step = Step_CommError;
        }
        break;
    case Step_Decide:
        // The database could not be asked which listed series it holds.
        if (!m_listError.isEmpty())
            throw KorvaError(m_listError);
        stepDecide();
        break;
    case Step_StoreAll:
        // A full store also needs the telegram bit, since an empty row list would otherwise count
        // as stored.
        stepStore(safe_and_getdaten() && m_link.has(ScaleLink::TelegramReceived));
        break;
    case Step_StoreSince:
        stepStore(safe_and_getdaten_since_date(m_sinceDate));
        break;
    case Step_Debug:
        // Debug mode never stores; listed new series are only marked as not saved.
        if (m_newSeriesCount != 0)
            m_debugLabel = QStringLiteral("nicht gespeichert");
        m_result = Result::Debug;
        Q_EMIT changed();
        m_step = Step_StayOpen;
        break;
    default:
        m_step = Step_Close;
        break;
    }
}

void ReadoutFlow::stepNoPermission()
{
    m_deniedDevice = m_link.com().triedDevice();
    // The owning group is shown so the user knows which group to join.
    m_deniedGroup = DeviceAccess::owningGroup(m_deniedDevice);
    setStatusLine(tr(QStringLiteral("Keine Berechtigung für die Schnittstelle")) + QStringLiteral(" ") +
                  m_deniedDevice);
    m_dm.dialogs().MyMessageDlgOK(
        tr(QStringLiteral("Keine Berechtigung für die Schnittstelle")) + QStringLiteral(" ") +
            m_deniedDevice + QStringLiteral(".\n") +
            tr(QStringLiteral(
                "Der Benutzer muss Mitglied der Gruppe sein, der das Gerät gehört (meist dialout)")) +
            QStringLiteral(": ") + m_deniedGroup,
        MsgType::Error, QStringLiteral("noPermission"));
    m_result = Result::NoPermission;
    m_step = Step_Close;
}

void ReadoutFlow::stepPortInUse()
{
    m_deniedDevice = m_link.com().triedDevice();
    const QString text = tr(QStringLiteral("Die Schnittstelle wird von einem anderen Programm benutzt")) +
                         QStringLiteral(": ") + m_session.portName() + QStringLiteral(" (") + m_deniedDevice +
                         QStringLiteral(")");
    setStatusLine(text);
    m_dm.dialogs().MyMessageDlgOK(
        text + QStringLiteral(".\n") +
            tr(QStringLiteral("Beenden Sie das andere Programm und versuchen Sie es nochmal.")),
        MsgType::Error, QStringLiteral("portInUse"));
    m_result = Result::PortInUse;
    m_step = Step_Close;
}

QString ReadoutFlow::versionCaption() const
{
    return tr(QStringLiteral("Versionsnummer Waage")) + QStringLiteral(": ") + m_session.versionText();
}

void ReadoutFlow::stepCommunicationError()
{
    // A port that is there but not ours to open: no search or retry helps, only the group does.
    if (DeviceAccess::isPermissionError(m_link.com().openError())) {
        stepNoPermission();
        return;
    }
    // A port another program holds answers nobody: searching or retrying would only say "not found".
    if (DeviceAccess::isInUseError(m_link.com().openError())) {
        stepPortInUse();
        return;
    }
    // The list and decoded rows are dropped so a retried read-out never stores data from the
    // attempt that failed.
    m_listRows.clear();
    m_decoder.clearRows();
    m_infoLine.clear();
    setStatusLine(tr(QStringLiteral("Kommunikationsfehler")) + QStringLiteral("!"));
    const int answer = m_dm.dialogs().MyMessageDlg(
        tr(QStringLiteral(
            "Waage konnte nicht gefunden werden! Gehen Sie sicher das die Waage angeschaltet ist, "
            "prüfen Sie das Kabel und versuchen sie das nochmal")) +
            QStringLiteral("."),
        MsgType::Warning, {MsgButton::OK, MsgButton::Cancel},
        {tr(QStringLiteral("Ok")), tr(QStringLiteral("Abbrechen"))}, QStringLiteral("communicationError"));
    if (answer != mrOk) {
        // A result already set by an earlier step is kept; only a still running read-out becomes
        // NotFound.
        if (m_result == Result::Running)
            m_result = Result::NotFound;
        m_step = Step_Close;
        return;
    }
    const int configured = SerialPortList::portNumberOf(m_session.portName());
    m_link.ports().refresh();
    // A changed number of ports, or a configured port that is gone, offers a search before
    // reopening; otherwise the same port is simply tried again.
    if (m_link.ports().count() != m_link.knownPortCount() || !m_link.ports().contains(configured)) {
        if (m_dm.dialogs().MyMessageDlgOK(tr(QStringLiteral("Die Waage wird gesucht!")),
                                          MsgType::Confirmation, QStringLiteral("searching")) == mrOk) {
            setStatusLine(tr(QStringLiteral("Suche Schnittstelle")) + QStringLiteral("."));
            m_session.scalesearch();
        }
    }
    m_step = Step_Open;
}

void ReadoutFlow::stepDecide()
{
    // The scale counts as alive when at least one telegram arrived and the port watchdog has not
    // run down.
    const bool alive = m_link.status() >= ScaleLink::TelegramReceived && m_link.portWatchdog > 0;
    const bool waageNeu = m_dm.WaageNeu;
    const MessageDialogs& dialogs = m_dm.dialogs();
    // With no new series: a new scale with a complete list from a live link has none at all. A
    // list that is incomplete, or comes from a dead link, is read again. A new scale in any other
    // state is read again too. A known scale simply has nothing newer than m_newestStored.
    if (m_newSeriesCount == 0) {
        // A new scale without any series has nothing to read; asking it again would never end.
        if (waageNeu && alive && m_listComplete) {
            dialogs.MyMessageDlgOK(tr(QStringLiteral("Keine Messreihen Verfügbar!")), MsgType::Confirmation,
                                   QStringLiteral("noSeries"));
            m_result = Result::NoSeries;
            m_step = Step_Close;
        } else if (!alive || waageNeu || !m_listComplete) {
            m_step = Step_Open;
        } else {
            dialogs.MyMessageDlgOK(
                tr(QStringLiteral("Keine neuen Messdaten verfügbar! Der letzte Datensatz war am")) +
                    QStringLiteral(" ") + scaleTimeText(m_newestStored),
                MsgType::Confirmation, QStringLiteral("noNewData"));
            m_result = Result::NothingNew;
            m_step = Step_Close;
        }
        return;
    }
    // New series from an incomplete list or a dead link are not trusted; the list is read again
    // first.
    if (!m_listComplete || !alive) {
        m_step = Step_Open;
        return;
    }
    if (!waageNeu) {
        const int answer = dialogs.MyMessageDlgYN(
            tr(QStringLiteral("Neue Messdaten! Wollen Sie diese speichern?")), QStringLiteral("saveNew"));
        if (answer == mrYes) {
            m_step = Step_StoreAll;
        } else {
            m_result = Result::Declined;
            m_step = Step_Close;
        }
        return;
    }
    stepNewScale();
}

void ReadoutFlow::stepNewScale()
{
    const MessageDialogs& dialogs = m_dm.dialogs();
    const int answer = dialogs.MyMessageDlg(
        tr(QStringLiteral("Neue Waage! Wollen sie ALLE Daten speichern oder ab einem bestimmten Datum?")) +
            QStringLiteral(" ") + tr(QStringLiteral("Dies könnte ein wenig Zeit in Anspruch nehmen.")),
        MsgType::Confirmation, {MsgButton::Yes, MsgButton::Cancel, MsgButton::All},
        {tr(QStringLiteral("Ja ab Datum")), tr(QStringLiteral("Abbrechen")), tr(QStringLiteral("Ja alle"))},
        QStringLiteral("newScale"));
    const bool telegramBit = m_link.has(ScaleLink::TelegramReceived);
    // Declined and closing are the defaults; only the two answers that store, with the telegram
    // bit set, replace them.
    m_step = Step_Close;
    m_result = Result::Declined;
    if (answer == mrAll && telegramBit) {
        m_result = Result::Running;
        m_step = Step_StoreAll;
    } else if (answer == mrYes && telegramBit) {
        // The newest listed series bounds the date: a later date would select nothing.
        const QDateTime newest = m_listRows.isEmpty() ? QDateTime() : m_listRows.last().zeitstempel;
        for (int entries = 1; entries <= 3; ++entries) {
            // Each try offers the date 100 days back, in the locale's short format.
            QString text = QLocale().toString(QDate::currentDate().addDays(-100), QLocale::ShortFormat);
            if (!dialogs.InputTextDlg(tr(QStringLiteral("Messreihen ab Datum")),
                                      tr(QStringLiteral("Geben Sie das Datum ein, abdem Sie ihre Messdaten "
                                                        "einspeichern wollen: zB.")),
                                      text, QStringLiteral("sinceDate")))
                break;
            // A text that is no date counts as one of the tries, like a date after the newest series.
            const QDateTime since = parseEnteredDate(text + QStringLiteral(" 00:00:00"));
            if (since.isValid() && newest >= since) {
                m_sinceDate = since;
                m_result = Result::Running;
                m_step = Step_StoreSince;
                break;
            }
        }
    }
}

void ReadoutFlow::stepStore(bool stored)
{
    const MessageDialogs& dialogs = m_dm.dialogs();
    // A series that failed to store is reported before anything else, even if later series came
    // in.
    if (!m_failure.isEmpty()) {
        stepNotStored();
        return;
    }
    if (stored) {
        dialogs.MyMessageDlgOK(tr(QStringLiteral("Sie haben die Daten erfolgreich eingelesen!")),
                               MsgType::Confirmation, QStringLiteral("stored"));
        m_newSeriesCount = 0;
        // The scale is known from now on, so the next read-out lists from its stored start instead
        // of asking about all data.
        m_dm.WaageNeu = false;
        m_result = Result::Stored;
        m_step = Step_Close;
        return;
    }
    m_infoLine.clear();
    Q_EMIT changed();
    const int answer = dialogs.MyMessageDlg(
        tr(QStringLiteral(
            "Die Waage wurde beim Einspeichern der Messreihen unterbrochen. Überprüfen Sie ob die "
            "Waage korrekt angeschlossen ist und probieren Sie es nochmal.")),
        MsgType::Warning, {MsgButton::OK, MsgButton::Cancel},
        {tr(QStringLiteral("Ok")), tr(QStringLiteral("Abbrechen"))}, QStringLiteral("interrupted"));
    if (answer == mrOk) {
        // Reopening reads the list again. Series stored before the interruption are then left out
        // by TestseriesExists() in onListTelegram(), so only the rest are fetched.
        m_step = Step_Open;
    } else {
        m_result = Result::Interrupted;
        m_step = Step_Close;
    }
}

// A series that cannot be stored ends the read-out at once, however many follow: each would fail
// the same way, and the next read-out asks the scale again for every series not stored.
void ReadoutFlow::stepNotStored()
{
    m_infoLine.clear();
    Q_EMIT changed();
    m_dm.dialogs().MyMessageDlgOK(m_failure, MsgType::Error, QStringLiteral("notStored"));
    m_result = Result::NotStored;
    m_step = Step_Close;
}

void ReadoutFlow::close()
{
    // Returns to Step_Open so the next activate() starts at the port; the list trace is emptied
    // for the next read-out.
    m_link.close();
    m_link.stopTicks();
    m_step = Step_Open;
    firstReadout = false;
    m_listTrace.clear();
}

void ReadoutFlow::statuszero()
{
    m_link.reset();
    // A fresh decoder drops the state of any series read before.
    m_decoder = PageDecoder();
    m_listRows.clear();
    m_statusLine.clear();
    m_infoLine.clear();
    m_versionLabel.clear();
    m_link.startTicks();
    Q_EMIT changed();
}

// ---- operations ----

void ReadoutFlow::requestList(quint32 from, bool again)
{
    m_decoder.clearRows();
    // The wait counts 50 ticks, which onListTelegram() sets back to 50 with each telegram.
    m_listWait = 50;
    m_link.replyTimeout = ScaleLink::ReplyTimeoutTicks;
    // A repeated request keeps m_listComplete and the count, so its records add to the first list
    // of the same round.
    if (!again) {
        m_listComplete = false;
        m_newSeriesCount = 0;
    }
    sleep(100);
    m_dm.Protokoll1.Schreiben(QStringLiteral("G Anfordern"));
    m_link.send_command(ScaleCommand::listSeries(from));
}

bool ReadoutFlow::waitForList()
{
    m_listWait = 50;
    // waitTicks() is handed m_listWait and ends early once the list end has set m_listComplete.
    m_session.waitTicks(m_listWait, 100, [this] { return m_listComplete; });
    return m_listComplete;
}

bool ReadoutFlow::headerfound()
{
    // Both the port-listed and port-open bits must be set before the list is asked for.
    if (!m_link.has(ScaleLink::PortListed | ScaleLink::PortOpen))
        return false;
    m_newestStored = m_dm.get_datum(m_session.serialNumber());
    m_dm.Protokoll1.Schreiben(QStringLiteral("letzter Header gefunden ") + scaleTimeText(m_newestStored));
    if (m_dm.WaageNeu) {
        m_dm.Protokoll1.Schreiben(QStringLiteral("Neue Waage normal"));
        // A new scale lists from address 1, a known one from the start stored for its serial
        // number.
        requestList(1);
    } else {
        sleep(50);
        requestList(quint32(m_dm.listStart(m_session.serialNumber())));
    }
    return waitForList();
}

bool ReadoutFlow::headerfoundVersion()
{
    if (!m_link.has(ScaleLink::PortListed | ScaleLink::PortOpen))
        return false;
    m_newestStored = m_dm.get_datum(m_session.serialNumber());
    m_dm.Protokoll1.Schreiben(QStringLiteral("letzter Header gefunden ") + scaleTimeText(m_newestStored));
    if (m_dm.WaageNeu) {
        m_dm.Protokoll1.Schreiben(QStringLiteral("Neue waage since"));
        // A new scale on this path lists only the last two weeks before now.
        requestList(quint32(m_fortnightBack));
    } else {
        // The newest stored local date as UTC, then the stored UTC time of that series. Old firmware
        // may answer only the first request: the list is complete at the first list end, and the
        // records of a second list are merged into it.
        const QDateTime newestLocal(m_newestStored.date(), m_newestStored.time(),
                                    QTimeZone::systemTimeZone());
        // One second past the newest stored series, so the list begins after it.
        requestList(quint32(newestLocal.toSecsSinceEpoch() + 1));
        requestList(quint32(m_dm.listStart(m_session.serialNumber())), true);
    }
    return waitForList();
}

void ReadoutFlow::GetMessdaten(int row)
{
    // A row outside the list requests nothing, but changed is still emitted.
    if (row >= 0 && row < m_listRows.size()) {
        const SeriesListRecord& record = m_listRows[row].record;
        m_decoder.start(record);
        m_seriesFailed = false;
        // Each series starts with a full page wait and without a refused start block.
        m_pageWait = PageRetry::WaitTicks;
        m_dm.Protokoll1.Schreiben(QStringLiteral("i Anfordern"));
        m_link.send_command(ScaleCommand::readPage(record.address));
        sleep(50);
        m_infoLine = QStringLiteral("%1: %2, %3: %4")
                         .arg(tr(QStringLiteral("Messreihen-ID")))
                         .arg(record.id)
                         .arg(tr(QStringLiteral("Anzahl")))
                         .arg(record.count);
    }
    Q_EMIT changed();
}

bool ReadoutFlow::Safedaten(int row)
{
    // A row outside the list counts as stored, so storeRows() goes on.
    if (row < 0 || row >= m_listRows.size())
        return true;
    const SeriesListRow& series = m_listRows[row];
    QList<Tdm::MeasureRow> weighings;
    weighings.reserve(m_decoder.rows().size());
    for (const WeightRow& w : m_decoder.rows())
        weighings.append({w.gewicht, w.zeitstempel, w.nr, w.multitier});
    const Tdm::ScaleSeriesOutcome outcome =
        m_dm.storeScaleSeries(series.record.id, series.record.house, series.zeitstempel,
                              m_session.serialNumber(), series.record.start, series.record.zone, weighings);
    // The error is kept in m_failure; storeRows() returns false, and stepStore() then ends the
    // read-out through stepNotStored().
    if (!outcome.error.isEmpty()) {
        m_dm.Protokoll1.Schreiben(
            QStringLiteral("Messreihe %1 nicht gespeichert: %2").arg(series.record.id).arg(outcome.error));
        m_failure =
            tr(QStringLiteral("Die Messreihe konnte nicht gespeichert werden")) +
            QStringLiteral(": %1 %2, %3, %4 %5\n%6\n")
                .arg(tr(QStringLiteral("Messreihen-ID")))
                .arg(series.record.id)
                .arg(scaleTimeText(series.zeitstempel))
                .arg(tr(QStringLiteral("Stall-Nr")))
                .arg(series.record.house)
                .arg(outcome.error) +
            tr(QStringLiteral("Die schon gespeicherten Messreihen bleiben erhalten; die übrigen werden "
                              "beim nächsten Einlesen geholt."));
        return false;
    }
    // A series already in the database counts as stored but is not added to m_stored.
    if (outcome.alreadyStored) {
        // Another read-out of the same scale stored it meanwhile.
        m_dm.Protokoll1.Schreiben(QStringLiteral("Messreihe %1 schon gespeichert").arg(series.record.id));
        return true;
    }
    m_stored.append(
        {outcome.rowId, series.record.id, series.record.house, series.zeitstempel, int(weighings.size())});
    m_dm.Protokoll1.Schreiben(QStringLiteral("Daten eingespeichert"));
    return true;
}

bool ReadoutFlow::storeRows(const QList<int>& rows)
{
    const auto linkAlive = [this] {
        // Alive means some status bit beyond port listed and port open is set, that is, the scale
        // has answered.
        return (m_link.status() & ~(ScaleLink::PortListed | ScaleLink::PortOpen)) != 0;
    };
    for (int row : rows) {
        m_seriesComplete = false;
        GetMessdaten(row);
        // A series whose start block was refused is not asked for again: the scale would only
        // answer the same.
        int askedAt = PageRetry::WaitTicks;
        m_session.waitTicks(m_pageWait, 100, [&] {
            // onPage() resets m_pageWait to 50 but askedAt keeps its value. At 40 ticks left with
            // askedAt 50, due() holds and asks again, and askedAt becomes 40. The same happens at
            // 30 and 20, but not at 10, so three requests at most.
            if (PageRetry::due(m_pageWait, askedAt) && m_decoder.testseries_mode() != 255 &&
                !m_seriesFailed && linkAlive()) {
                askedAt = m_pageWait;
                m_link.send_command(ScaleCommand::readPage(m_decoder.nextAddress()));
            }
            return m_seriesComplete || m_seriesFailed || !linkAlive() || m_session.linkBroken();
        });
        // A complete series is stored at once; a failed store stops the remaining series
        // immediately.
        if (m_seriesComplete && m_link.has(ScaleLink::AllBits) && !Safedaten(row))
            return false;
        // A page wait that ran out, a refused start block, a dead or broken link, or an abort ends
        // the loop; the series not reached are left for the next read-out.
        if (m_pageWait <= 0 || m_seriesFailed || !linkAlive() || m_session.aborted() ||
            m_session.linkBroken())
            break;
    }
    return m_seriesComplete;
}

bool ReadoutFlow::safe_and_getdaten()
{
    QList<int> rows;
    for (int r = 0; r < m_listRows.size(); ++r)
        rows << r;
    return storeRows(rows);
}

bool ReadoutFlow::safe_and_getdaten_since_date(const QDateTime& date)
{
    QList<int> rows;
    for (int r = 0; r < m_listRows.size(); ++r) {
        // List times and the entered date are both local wall time stored as UTC, so they compare
        // directly.
        if (m_listRows[r].zeitstempel >= date)
            rows << r;
    }
    return storeRows(rows);
}

QDateTime ReadoutFlow::parseEnteredDate(const QString& text)
{
    QString day = text.trimmed();
    if (day.endsWith(QStringLiteral(" 00:00:00")))
        day.chop(9);
    day = day.trimmed();
    const QLocale locale;
    // The locale's short format is tried first. The fixed formats after it are tried in order,
    // each only while no date has been found.
    QDate date = locale.toDate(day, QLocale::ShortFormat);
    for (const QString& format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy"),
                                  QStringLiteral("d.M.yyyy"), QStringLiteral("dd.MM.yy")}) {
        if (!date.isValid())
            date = QDate::fromString(day, format);
    }
    if (!date.isValid())
        return {};
    if (date.year() < 1970) // a two-digit year means this century
        date = date.addYears(100);
    // Midnight in UTC, in the same wall-time form as the list rows.
    return QDateTime(date, QTime(0, 0), QTimeZone::utc());
}

// ---- answers ----

void ReadoutFlow::onListTelegram(const QByteArray& payload)
{
    // Any list telegram restarts the list wait, even one too short to read.
    m_listWait = 50;
    if (payload.size() < 2)
        return;
    // The second byte gives the kind: 0 opens a list, 1 carries series records, 2 ends the list.
    switch (payload[1]) {
    case 0x00:
        m_listTrace << QStringLiteral("[0]");
        // A second list of the same round (old firmware) adds to the first one.
        if (!m_listComplete)
            m_listRows.clear();
        setStatusLine(tr(QStringLiteral("Waage wird ausgelesen...")));
        break;
    case 0x01: {
        const auto records = ScaleAnswer::seriesRecords(payload);
        if (!records)
            return; // claims more records than it carries
        m_listTrace << QStringLiteral("[1]");
        for (const SeriesListRecord& r : *records) {
            // Empty series and ids already listed are skipped, so a second list of the same round
            // adds no duplicates.
            if (r.count == 0 || listed(r.id))
                continue;
            const QDateTime local =
                QDateTime::fromSecsSinceEpoch(qint64(r.start) + qint64(r.zone) * 3600, QTimeZone::utc());
            try {
                if (m_dm.TestseriesExists(r.id, m_session.serialNumber(), r.start, local))
                    continue;
            } catch (const KorvaError& e) {
                // Raised inside the receive loop, it would escape the event loop: the flow ends with
                // it once the list is complete.
                m_listError = e.message();
                continue;
            }
            m_listRows.append({r, local});
            // r.count is never 0 here, so a nonzero m_newSeriesCount means at least one new series
            // was listed.
            m_newSeriesCount = r.count;
        }
        break;
    }
    case 0x02:
        m_listTrace << QStringLiteral("[2]");
        // Only this telegram completes the list; waitForList() and stepDecide() both depend on it.
        m_listComplete = true;
        // The halves carry their own blanks in German; the format puts them in for every language.
        setStatusLine(QStringLiteral("%1 %2 %3")
                          .arg(tr(QStringLiteral("Waage mit der Seriennummer ")).trimmed(),
                               m_session.serialNumber(),
                               tr(QStringLiteral(" wurde erfolgreich ausgelesen")).trimmed()));
        break;
    default:
        break;
    }
}

bool ReadoutFlow::listed(quint16 id) const
{
    // A linear scan over the listed rows.
    return std::any_of(m_listRows.begin(), m_listRows.end(),
                       [id](const SeriesListRow& row) { return row.record.id == id; });
}

void ReadoutFlow::onPage(const QByteArray& payload)
{
    // Every page, even a late or ignored one, restarts the page wait.
    m_pageWait = PageRetry::WaitTicks;
    if (m_seriesFailed)
        return; // a late copy of the page whose start block was already refused
    const auto page = ScaleAnswer::page(payload);
    if (!page)
        return; // too short to be a page
    const bool first = m_decoder.testseries_mode() == 0;
    const PageDecoder::Outcome outcome = m_decoder.decode(*page);
    // The first byte and start block id are logged only for the page that opened the series.
    if (first && outcome != PageDecoder::Outcome::Ignored) {
        m_dm.Protokoll1.Schreiben(QString::number(m_decoder.firstByte()));
        m_pageTrace << QStringLiteral("ORD: %1").arg(m_decoder.firstByte());
        // startBlockId stays −1 when the first byte was no start block.
        if (m_decoder.startBlockId() >= 0)
            m_pageTrace << QStringLiteral("%1 TestseriesID = %2")
                               .arg(m_decoder.startBlockId())
                               .arg(m_decoder.seriesId());
    }
    switch (outcome) {
    case PageDecoder::Outcome::StartBlockMissing:
        // A refused start block stops the retries and makes storeRows() leave its loop.
        m_seriesFailed = true;
        m_dm.dialogs().MyMessageDlgOK(tr(QStringLiteral("Fehler: Startblock nicht gefunden")),
                                      MsgType::Confirmation, QStringLiteral("startBlockMissing"));
        break;
    case PageDecoder::Outcome::WrongSeriesId:
        m_seriesFailed = true;
        m_dm.dialogs().MyMessageDlgOK(tr(QStringLiteral("Fehler: Messreihen-ID des Startblocks falsch")),
                                      MsgType::Confirmation, QStringLiteral("wrongSeriesId"));
        break;
    case PageDecoder::Outcome::Complete:
        m_seriesComplete = true;
        break;
    case PageDecoder::Outcome::NextPage:
        // The next page is asked for as soon as this one is decoded, without waiting for a tick.
        m_link.send_command(ScaleCommand::readPage(m_decoder.nextAddress()));
        break;
    case PageDecoder::Outcome::Ignored:
        break;
    }
}
