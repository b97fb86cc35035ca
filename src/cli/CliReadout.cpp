/*
 * Runs a scale read-out from the command line by driving ReadoutFlow with OptionAnswers installed
 * as the DialogService, so each question the read-out asks is answered from the options instead of
 * a window. The previous service is installed again once activate and close have returned. A
 * --port holding a '/' is treated as a device path: a copy of the home's port map with an extra
 * COM entry is written to a temporary folder and the flow uses that entry's name. Afterwards the
 * stored series are printed as text or JSON, and the flow's result becomes the exit status.
 */
#include "CliReadout.h"

#include "CliHome.h"
#include "core/DialogService.h"
#include "data/Tdm.h"
#include "scale/ReadoutFlow.h"
#include "scale/ScaleLink.h"
#include "serial/SerialPortList.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Answers the read-out's questions the way the options say, and remembers what it had to refuse.
class OptionAnswers : public DialogService
{
public:
    // Keeps references only, so the call and the error stream must outlive the object;
    // runReadout's locals do.
    OptionAnswers(const CliCall& call, QTextStream& err) : m_call(call), m_err(err) {}

    // Set when a new scale turns up and neither --all nor --since was given; runReadout then
    // prints the choice and returns 2 before anything else.
    bool needsChoice = false;
    // Set once the sinceDate question was answered from --since, so a Declined result can be
    // reported as "no series since that date" rather than as a plain decline.
    bool sinceAsked = false;

    // Picks the answer by the request's id; ids it does not know fall through to printing errors,
    // warnings and plain messages and taking the first OK or Yes button.
    int showMessage(const DialogRequest& request) override
    {
        const QString& id = request.id;
        if (id == QStringLiteral("communicationError") || id == QStringLiteral("noSerial")) {
            // Without a port given, search all ports once before giving up.
            const bool search = m_call.value(QStringLiteral("--port")).isEmpty() && !m_searched;
            // Set whichever way the answer goes, so without --port the first communicationError or
            // noSerial gets mrOk and any later one gets mrCancel.
            m_searched = true;
            return search ? mrOk : mrCancel;
        }
        if (id == QStringLiteral("clock"))
            return mrNo;
        if (id == QStringLiteral("saveNew"))
            return mrYes;
        // --all answers with mrAll, --since with mrYes (the date itself then comes through
        // askText), and neither cancels and leaves the choice to the user.
        if (id == QStringLiteral("newScale")) {
            if (m_call.has(QStringLiteral("--all")))
                return mrAll;
            if (m_call.has(QStringLiteral("--since")))
                return mrYes;
            needsChoice = true;
            return mrCancel;
        }
        if (id == QStringLiteral("interrupted"))
            return mrCancel;
        if (id == QStringLiteral("noPermission") || id == QStringLiteral("portInUse"))
            return mrOk; // said in plain words when the read-out ends
        if (request.type == MsgType::Error || request.type == MsgType::Warning ||
            request.kind == DialogRequest::Kind::Plain)
            m_err << request.text << '\n';
        // Buttons are tried in their given order; a request with neither OK nor Yes gets mrOk.
        for (const DialogButton& b : request.buttons) {
            if (b.button == MsgButton::OK || b.button == MsgButton::Yes)
                return b.result;
        }
        return mrOk;
    }

    bool askText(const DialogRequest& request, QString& text) override
    {
        // Only the sinceDate question is answered, and only once; asking again returns false.
        if (request.id != QStringLiteral("sinceDate") || sinceAsked)
            return false;
        sinceAsked = true;
        text = m_call.value(QStringLiteral("--since"));
        return true;
    }

    // File-name questions always get an empty name.
    QString askFileName(const DialogRequest&) override { return {}; }

private:
    const CliCall& m_call;
    QTextStream& m_err;
    // Whether the single search over all ports has already been granted.
    bool m_searched = false;
};

// The port map of the home, extended by a port given as a device path (numbered above any
// real one), in a file of its own so the home's map stays as it is.
QString portMapWith(const QString& homeMap, const QString& device, const QString& folder, int number)
{
    // The copy lands in a fresh temporary folder, so no file of that name is in the way; if the
    // home has no map, opening for append creates the file and it holds only the added section.
    const QString path = QDir(folder).filePath(QStringLiteral("comports.ini"));
    QFile::copy(homeMap, path);
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(QStringLiteral("\n[Ports]\nCOM%1=%2\n").arg(number).arg(device).toUtf8());
    return path;
}

int runReadout(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const QString port = call.value(QStringLiteral("--port"));
    const QString since = call.value(QStringLiteral("--since"));
    const QString homeMap = dm.home().filePath(QStringLiteral("comports.ini"));
    // Lives until runReadout returns, so the temporary map exists for the whole read-out and is
    // removed with the folder afterwards.
    QTemporaryDir scratch;
    QString mapFile = homeMap;
    QString portName = port;
    // A port without '/' is a name looked up in the home's own map, which is then used unchanged.
    if (port.contains(u'/')) {
        constexpr int DirectPort = 250;
        mapFile = portMapWith(homeMap, port, scratch.path(), DirectPort);
        portName = QStringLiteral("COM%1").arg(DirectPort);
    }

    // What the read-out has to say (a series it could not store) in the user's language.
    loadCommandLanguage(dm, err);
    OptionAnswers answers(call, err);
    // Installed before activate so every question of the read-out reaches OptionAnswers; the
    // returned service is installed again after close.
    DialogService* previous = DialogService::install(&answers);
    SerialPortList ports(mapFile);
    ScaleLink link(ports, dm.Protokoll1);
    ReadoutFlow flow(dm, link);
    flow.portOverride = portName;
    flow.activate();
    flow.close();
    DialogService::install(previous);

    // Checked first, so a new scale without --all or --since lists nothing and exits with 2.
    if (answers.needsChoice) {
        err << QStringLiteral("scale %1 is new to this database: choose --all or --since yyyy-mm-dd\n")
                   .arg(flow.serialNumber());
        return 2;
    }

    // Printed whatever the result, so an interrupted read-out still lists the series it stored
    // before the link broke.
    const QList<StoredSeries>& stored = flow.stored();
    if (call.json()) {
        QJsonArray list;
        for (const StoredSeries& s : stored) {
            list.append(
                QJsonObject{{QStringLiteral("_id"), qint64(s.rowId)},
                            {QStringLiteral("testseries_id"), s.testseries_id},
                            {QStringLiteral("houses_id"), qint64(s.house)},
                            {QStringLiteral("date"), s.date.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                            {QStringLiteral("weighings"), s.weighings}});
        }
        out << QJsonDocument(QJsonObject{{QStringLiteral("serial"), flow.serialNumber()},
                                         {QStringLiteral("stored"), list}})
                   .toJson(QJsonDocument::Indented);
    } else {
        for (const StoredSeries& s : stored) {
            out << QStringLiteral("stored series %1 (scale series %2, house %3, %4): %5 weighings\n")
                       .arg(s.rowId)
                       .arg(s.testseries_id)
                       .arg(s.house)
                       .arg(s.date.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                       .arg(s.weighings);
        }
    }

    switch (flow.result()) {
    case ReadoutFlow::Result::Stored:
        return 0;
    case ReadoutFlow::Result::NothingNew:
    case ReadoutFlow::Result::NoSeries:
        // In JSON mode "nothing new" shows only as an empty stored array.
        if (!call.json())
            out << QStringLiteral("no new series on scale %1\n").arg(flow.serialNumber());
        return 0;
    case ReadoutFlow::Result::NotFound:
        // Names the port as the user gave it, e.g. "scale not found on /dev/ttyUSB0", not the
        // COM250 name used internally.
        err << QStringLiteral("scale not found%1\n")
                   .arg(port.isEmpty() ? QString() : QStringLiteral(" on %1").arg(port));
        return 1;
    case ReadoutFlow::Result::NoPermission:
        err << QStringLiteral(
                   "no permission to open %1: the user must be a member of the group that owns "
                   "it, %2 (usually dialout); add the user with 'sudo adduser $USER %2' and log in again\n")
                   .arg(flow.deniedDevice(),
                        flow.deniedGroup().isEmpty() ? QStringLiteral("dialout") : flow.deniedGroup());
        return 1;
    case ReadoutFlow::Result::PortInUse:
        err << QStringLiteral("port %1 (%2) is in use by another program; end it and try again\n")
                   .arg(port.isEmpty() ? dm.settings().comPort() : port, flow.deniedDevice());
        return 1;
    case ReadoutFlow::Result::Interrupted:
        err << "the link to the scale broke while reading; the series read completely are stored\n";
        return 1;
    case ReadoutFlow::Result::NotStored:
    case ReadoutFlow::Result::Failed:
        return 1; // the read-out said what failed on stderr
    case ReadoutFlow::Result::Declined:
        if (answers.sinceAsked)
            err << QStringLiteral("no series of scale %1 starts on or after %2\n")
                       .arg(flow.serialNumber(), since);
        else
            err << "the read-out was declined\n";
        return 1;
    default:
        err << "the read-out ended unexpectedly\n";
        return 1;
    }
}

} // namespace

QList<CliCommand> readoutCommands()
{
    return {
        {.name = QStringLiteral("readout"),
         .synopsis = {QStringLiteral("[--port NAME|PATH] [--all | --since yyyy-mm-dd] [--json]")},
         .options = {portOption(), flagOption(QStringLiteral("--all")), dateOption(QStringLiteral("--since")),
                     jsonOption()},
         .check =
             [](const CliCall& call) {
                 // The two ways of answering a new scale are mutually exclusive and rejected
                 // before running.
                 return call.has(QStringLiteral("--all")) && call.has(QStringLiteral("--since"))
                            ? QStringLiteral("--all and --since exclude each other")
                            : QString();
             },
         .run = runReadout},
    };
}
