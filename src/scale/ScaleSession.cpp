/*
 * Carries the conversation with the scale. Each question sends a command through the link and then
 * waits in a nested event loop. Meanwhile check_com_data, connected to the link's telegram signal,
 * stores the matching answer and wakes the wait. Answers are sorted by their first byte: serial,
 * version and parameter answers are kept in the session, a clock answer may lead to setting the
 * clock, and list and page telegrams are passed on as signals. Every waitTicks loop registers
 * itself in m_waitLoop and checks m_aborted, so abort ends the current wait and stops any wait
 * around it from looping again.
 */
#include "ScaleSession.h"

#include "ScaleLink.h"
#include "data/Tdm.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

namespace {

// Firmware older than this answers the list request only for its first part.
const QString ReferenceVersion = QStringLiteral("V1.8.0");

} // namespace

ScaleSession::ScaleSession(Tdm& dm, ScaleLink& link, QObject* parent)
    : QObject(parent), clockZone(QDateTime::currentDateTime().offsetFromUtc() / 3600), m_dm(dm), m_link(link)
{
    connect(&m_link, &ScaleLink::telegram, this, &ScaleSession::check_com_data);
    connect(&m_link, &ScaleLink::broken, this, [this] {
        // The flag is set before waking, so the caller of the woken wait can already see it
        // through linkBroken.
        m_linkBroken = true;
        wake();
    });
}

QString ScaleSession::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

// ---- waiting ----

void ScaleSession::sleep(int ms)
{
    // Counted before the abort test, so fixedWaitMs reports the pauses asked for, not the time
    // actually spent.
    m_fixedWaitMs += ms;
    if (m_aborted)
        return;
    // This loop is not put in m_waitLoop, so neither wake nor abort cuts a pause short once it has
    // started; link events are still processed during it.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ScaleSession::waitTicks(int& counter, int stepMs, const std::function<bool()>& done)
{
    QEventLoop loop;
    // The repeating step timer leaves loop.exec on each tick and counts one step down; wake also
    // leaves exec, but without counting, and the while condition is then checked again.
    QTimer step;
    step.setInterval(stepMs);
    connect(&step, &QTimer::timeout, &loop, [&] {
        --counter;
        loop.quit();
    });
    step.start();
    // Saving and restoring the outer loop lets waits nest: a handler that waits itself takes over
    // m_waitLoop until it returns.
    QEventLoop* outer = m_waitLoop;
    m_waitLoop = &loop;
    while (!done() && counter > 0 && !m_aborted)
        loop.exec();
    m_waitLoop = outer;
    // done is checked once more, so an answer that arrived together with the last tick or the
    // abort still counts as success.
    return done();
}

void ScaleSession::wake()
{
    if (m_waitLoop)
        m_waitLoop->quit();
}

void ScaleSession::abort()
{
    m_aborted = true;
    wake();
}

void ScaleSession::resume()
{
    m_aborted = false;
    m_linkBroken = false;
}

// ---- questions to the scale ----

bool ScaleSession::scalesearch()
{
    m_link.ports().refresh();
    m_dm.Protokoll1.Schreiben(QStringLiteral("Suche Comport"));
    const QStringList entries = m_link.ports().names();
    for (const QString& entry : entries) {
        if (m_aborted)
            break;
        // The status is cleared for each port, so bits left from an earlier port cannot make this
        // one look found.
        m_link.setStatus(0);
        // The port gets the session's sleep as its pause, so those pauses add to fixedWaitMs and
        // keep events flowing.
        if (m_link.opencomport(entry, [this](int ms) { sleep(ms); }))
            ReadSN();
        if (m_link.has(ScaleLink::AllBits))
            break;
    }
    // After an abort, or when no port reached every bit, the result is false and the settings are
    // left alone.
    if (!m_link.has(ScaleLink::AllBits))
        return false;
    Settings settings = m_dm.settings();
    settings.setComPort(QString::number(m_link.configuredPort()));
    m_portName = settings.comPort();
    m_dm.Protokoll1.Schreiben(QStringLiteral("Comport: ") + m_portName);
    return true;
}

bool ScaleSession::ReadSN()
{
    // The wait below ends as soon as m_serial is not empty, so an old number must go first;
    // changed lets the view drop it at once.
    m_serial.clear();
    Q_EMIT changed();
    m_link.send_command(ScaleCommand::readSerial());
    // 101 steps of 10 ms: about one second. GetVersion waits 101 steps of 100 ms, about ten
    // seconds.
    int steps = 101;
    waitTicks(steps, 10, [this] { return !m_serial.isEmpty(); });
    m_dm.Protokoll1.Schreiben(QStringLiteral("Lese Seriennummer ") + m_serial);
    return !m_serial.isEmpty();
}

bool ScaleSession::GetVersion()
{
    // Without a listed, open port no command is sent at all.
    if (!m_link.has(ScaleLink::PortListed | ScaleLink::PortOpen))
        return false;
    m_version.clear();
    m_link.send_command(ScaleCommand::readVersion());
    int steps = 101;
    return waitTicks(steps, 100, [this] { return !m_version.isEmpty(); });
}

qint64 ScaleSession::versionNumber(const QString& version)
{
    qint64 number = 0;
    int digits = 0;
    for (QChar c : version) {
        // Only ASCII digits count, and at most 18 of them, so the number stays below 10^18 and
        // fits in qint64; "V1.8.0" gives 180.
        if (c.isDigit() && c.unicode() < 128 && digits < 18) {
            number = number * 10 + c.digitValue();
            ++digits;
        }
    }
    return number;
}

bool ScaleSession::versionsabgleich() const
{
    // For example "V1.7.9" gives 179, which is below 180 and so counts as older; an empty version
    // text gives 0 and counts as older too.
    return versionNumber(m_version) < versionNumber(ReferenceVersion);
}

bool ScaleSession::readParameters()
{
    // Cleared before sending, so only an answer to this request can end the wait.
    m_parametersReceived = false;
    m_link.send_command(ScaleCommand::readParameters());
    m_dm.Protokoll1.Schreiben(QStringLiteral("Debugmodus Einstellung"));
    int steps = 101;
    return waitTicks(steps, 10, [this] { return m_parametersReceived; });
}

void ScaleSession::setClock(int zone)
{
    // The zone is narrowed to one signed byte and the computer's UTC seconds to 32 bits.
    m_link.send_command(ScaleCommand::setClock(qint8(zone), quint32(QDateTime::currentSecsSinceEpoch())));
}

// ---- answers ----

void ScaleSession::check_com_data(const QByteArray& payload)
{
    // An empty payload is dropped without changed or wake.
    if (payload.isEmpty())
        return;
    const MessageDialogs& dialogs = m_dm.dialogs();
    switch (payload[0]) {
    case 'S':
        if (payload.size() >= 2 && payload[1] == 0x00) {
            // Reset before decoding: a serial answer that is cut short leaves the number empty, so
            // ReadSN keeps waiting until its steps run out.
            m_serial.clear();
            m_serialWritten = false;
            if (const auto serial = ScaleAnswer::serialNumber(payload)) {
                m_serial = QString::fromLatin1(*serial);
                m_link.addStatus(ScaleLink::SerialReceived);
                m_link.replyTimeout = 0;
            }
        } else if (payload.size() >= 3 && payload[1] == 0x01) {
            // The answer to writing the serial: third byte 0 means refused, 1 accepted; any other
            // value is ignored.
            if (payload[2] == 0x00) {
                dialogs.MyMessageDlgOK(tr(QStringLiteral("Fehler: Serienummer wurde nicht übernommen!")),
                                       MsgType::Confirmation, QStringLiteral("serialRefused"));
            } else if (payload[2] == 0x01) {
                m_serialWritten = true;
                dialogs.MyMessageDlgOK(tr(QStringLiteral("Serienummer wurde übernommen!")),
                                       MsgType::Confirmation, QStringLiteral("serialAccepted"));
            }
        }
        break;
    case 'U':
        onClock(payload);
        break;
    case 'V':
        // The whole payload, command letter included, becomes the version text.
        m_version = QString::fromLatin1(payload);
        break;
    case 'G':
        Q_EMIT listTelegram(payload);
        break;
    case 'i':
        Q_EMIT page(payload);
        break;
    case 'P':
        if (payload.size() >= 2 && payload[1] == 0x00) {
            // Only a block that decodes sets the received flag; a short one leaves readParameters
            // waiting.
            if (const auto block = ScaleAnswer::parameters(payload)) {
                m_parameters = *block;
                m_parametersReceived = true;
            }
        } else if (payload.size() >= 2 && payload[1] == 0x01) {
            dialogs.MyMessageDlgOK(tr(QStringLiteral("Parameter übermittelt")), MsgType::Information,
                                   QStringLiteral("parametersSent"));
        }
        break;
    case 'B':
        dialogs.MyMessageDlgOK(tr(QStringLiteral("BT Init ok => Waage neustarten")), MsgType::Information,
                               QStringLiteral("bluetoothInit"));
        break;
    case 'A': {
        QString text;
        // At most the first three bytes, each shown as a character followed by a space.
        for (int i = 0; i < 3 && i < payload.size(); ++i)
            text += QChar(quint8(payload[i])) + QStringLiteral(" ");
        dialogs.ShowMessage(text);
        break;
    }
    default:
        break;
    }
    // Every non-empty answer, known or not, clears the reply timeout, updates the view and wakes
    // the current wait; the wait's own condition decides whether it ends.
    m_link.replyTimeout = 0;
    Q_EMIT changed();
    wake();
}

void ScaleSession::onClock(const QByteArray& payload)
{
    const auto clock = ScaleAnswer::clock(payload);
    if (!clock)
        return;
    // Computed in qint64 so that a scale clock ahead of the computer cannot wrap around; for
    // example 301 s apart exceeds the 300 s limit.
    const qint64 diff = qAbs(QDateTime::currentSecsSinceEpoch() - qint64(clock->utc));
    if (diff > 300) {
        const int answer = m_dm.dialogs().MyMessageDlgYN(
            tr(QStringLiteral("Differenz größer als 5 Min, Zeit neustellen")) + QStringLiteral("?"),
            QStringLiteral("clock"));
        if (answer == mrYes)
            setClock(clockZone);
    }
}
