/*
 * Runs the upload and device-registration commands without prompts. upload picks the cloud or the
 * server path from its flags and drives the matching upload object with silent progress. It hands
 * the resulting summary to printUpload, which writes JSON or plain lines and chooses the exit
 * status. register-device takes the password from a single source, registers the serial through a
 * cloud client and prints the outcome. uploadCommands puts both into the command table with their
 * option checks, and the run functions rely on those checks.
 */
#include "CliUpload.h"

#include "core/KorvaError.h"
#include "data/Tdm.h"
#include "upload/CloudClient.h"
#include "upload/CloudSettings.h"
#include "upload/CloudUpload.h"
#include "upload/DatabaseIni.h"
#include "upload/DeviceRegistration.h"
#include "upload/KeyringSecretStore.h"
#include "upload/ServerConnection.h"
#include "upload/ServerUpload.h"
#include "upload/SshTunnel.h"
#include "upload/UploadProgress.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// An upload counts as successful only when both the caller's flag and the summary say so, giving
// status 0; otherwise it is 1. The JSON form also carries nodata and ok, which the text form
// leaves out, and each failure gets its own "failed:" line.
int printUpload(const QString& target, const UploadSummary& summary, bool ok, const CliCall& call,
                QTextStream& out)
{
    const bool success = ok && summary.ok();
    if (call.json()) {
        QJsonArray failures;
        for (const QString& f : summary.failures)
            failures.append(f);
        out << QJsonDocument(QJsonObject{{QStringLiteral("target"), target},
                                         {QStringLiteral("series"), summary.series},
                                         {QStringLiteral("weights"), summary.weights},
                                         {QStringLiteral("nodata"), summary.nodata},
                                         {QStringLiteral("ok"), success},
                                         {QStringLiteral("failures"), failures}})
                   .toJson(QJsonDocument::Indented);
    } else {
        out << QStringLiteral("target: %1\nseries: %2\nweights: %3\n")
                   .arg(target)
                   .arg(summary.series)
                   .arg(summary.weights);
        for (const QString& f : summary.failures)
            out << QStringLiteral("failed: %1\n").arg(f);
    }
    return success ? 0 : 1;
}

// Every path ends in printUpload, so a thrown KorvaError becomes failure lines and status 1 rather
// than leaving the command. The summary is read after a failure too, so the counts of what went
// through before it are still reported.
int upload(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream&)
{
    SilentProgress progress;
    UploadSummary summary;
    bool ok = false;
    bool nodata = false;
    if (call.has(QStringLiteral("--cloud"))) {
        const CloudSettings settings(dm.settings());
        try {
            // If the client cannot be set up, control lands in the outer catch with an empty
            // summary, because no upload object exists yet to ask.
            CloudClient client(settings.caFile());
            CloudUpload upload(dm, client, progress);
            try {
                ok = upload.sendDataTestseries(nodata);
            } catch (const KorvaError& e) {
                // This is caught inside the upload's scope so its partial summary can still be
                // read; the outer catch no longer has the object.
                summary = upload.summary();
                summary.failures << e.message();
                return printUpload(QStringLiteral("cloud"), summary, false, call, out);
            }
            summary = upload.summary();
        } catch (const KorvaError& e) {
            summary.failures << e.message();
        }
        return printUpload(QStringLiteral("cloud"), summary, ok, call, out);
    }
    // The server path builds its collaborators on the stack: database.ini in the data home, given
    // the keyring store, plus connection and tunnel objects handed to ServerUpload.
    KeyringSecretStore keyring;
    DatabaseIni ini(dm.home().filePath(QStringLiteral("database.ini")), keyring);
    ServerConnection connection;
    SshTunnel tunnel;
    ServerUpload server(dm, ini, connection, tunnel);
    try {
        ok = server.run(progress, nodata);
        summary = server.summary();
    } catch (const KorvaError& e) {
        summary = server.summary();
        summary.failures << e.message();
        ok = false;
    }
    return printUpload(QStringLiteral("server"), summary, ok, call, out);
}

// Names the environment variable used as the password when no password option is given; in that
// case registerCheck also needs it to be non-empty.
const char* const passwordVariable = "KORVA_CLOUD_PASSWORD";

// The options that name the device password; at most one may be given, and without any the
// environment variable must hold it.
const QStringList passwordOptions{QStringLiteral("--password"), QStringLiteral("--password-stdin"),
                                  QStringLiteral("--generate")};

// The first line of standard input without its line end: a password piped in or read from a file
// never shows in the process list.
QString passwordFromStdin()
{
    QFile in;
    // If standard input cannot be opened, the result is an empty text, which registerDevice
    // reports as no password.
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    QByteArray line = in.readLine();
    // Strips every trailing line end, so "secret\r\n" gives "secret"; a first line with no line
    // end is taken whole.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

QString registerCheck(const CliCall& call)
{
    // Counts the password options present; for example, --generate 12 together with
    // --password-stdin gives 2 and the usage message.
    qsizetype given = 0;
    for (const QString& option : passwordOptions)
        given += call.has(option) ? 1 : 0;
    // Refuses these cases: anything but exactly one SERIAL, more than one password option, no
    // option while the variable is unset or empty, or --password with an empty value.
    if (call.arguments.size() != 1 || given > 1 ||
        (given == 0 && qEnvironmentVariableIsEmpty(passwordVariable)) ||
        (call.has(QStringLiteral("--password")) && call.value(QStringLiteral("--password")).isEmpty()))
        return QStringLiteral("register-device needs SERIAL and one of --password-stdin, --generate LENGTH, "
                              "--password P or $%1")
            .arg(QLatin1String(passwordVariable));
    return {};
}

int registerDevice(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const QString serial = call.arguments[0];
    const bool generated = call.has(QStringLiteral("--generate"));
    QString password;
    // Lists the sources in order of precedence, although the check leaves only one. The --generate
    // length was already held to 1 to 1000 by the option's own check.
    if (generated)
        password = DeviceRegistration::generatePassword(call.number(QStringLiteral("--generate"), 0));
    else if (call.has(QStringLiteral("--password")))
        password = call.value(QStringLiteral("--password"));
    else if (call.has(QStringLiteral("--password-stdin")))
        password = passwordFromStdin();
    else
        password = qEnvironmentVariable(passwordVariable);
    if (password.isEmpty()) { // only standard input can come empty: the check refused the others
        err << "register-device: standard input held no password\n";
        return 1;
    }
    const CloudSettings settings(dm.settings());
    bool added = false;
    // Registration errors go to standard error with status 1 and nothing on standard output. A
    // refusal that raises no error instead gives added false, which is printed as "failed:".
    try {
        CloudClient client(settings.caFile());
        added = DeviceRegistration::registerDevice(client, settings, serial, password);
    } catch (const KorvaError& e) {
        err << e.message() << '\n';
        return 1;
    }
    // A generated password is printed once, for the caller to keep; a given one never.
    if (call.json()) {
        QJsonObject result{{QStringLiteral("dev_sn"), serial}, {QStringLiteral("success"), added}};
        if (generated)
            result.insert(QStringLiteral("password"), password);
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    } else {
        out << (added ? QStringLiteral("added: %1\n") : QStringLiteral("failed: %1\n")).arg(serial);
        if (generated)
            out << QStringLiteral("password: %1\n").arg(password);
    }
    return added ? 0 : 1;
}

} // namespace

QList<CliCommand> uploadCommands()
{
    // Each entry pairs its options and check with a run function. register-device allows at most
    // one argument here, and its check demands exactly one.
    return {
        {.name = QStringLiteral("upload"),
         .synopsis = {QStringLiteral("(--cloud | --server) [--json]")},
         .options = {flagOption(QStringLiteral("--cloud")), flagOption(QStringLiteral("--server")),
                     jsonOption()},
         .check =
             [](const CliCall& call) {
                 // Equal presence means both flags or neither; both are refused, so exactly one
                 // target remains.
                 return call.has(QStringLiteral("--cloud")) == call.has(QStringLiteral("--server"))
                            ? QStringLiteral("upload needs either --cloud or --server")
                            : QString();
             },
         .run = upload},
        {.name = QStringLiteral("register-device"),
         .synopsis = {QStringLiteral(
             "SERIAL [--password-stdin | --generate LENGTH | --password P] [--json]")},
         .description = QStringLiteral(
             "the device password: --password-stdin reads the first line of standard input,\n"
             "--generate draws one of LENGTH characters and prints it; without a password option\n"
             "$KORVA_CLOUD_PASSWORD holds it. --password P shows the password to every user of the\n"
             "machine (ps) and leaves it in the shell's history: use it only where that does no harm."),
         .options = {valueOption(QStringLiteral("--password"), QStringLiteral("P")),
                     flagOption(QStringLiteral("--password-stdin")),
                     valueOption(QStringLiteral("--generate"), QStringLiteral("LENGTH"),
                                 [](const QString&, const QString& v) {
                                     // The parsed number is discarded here; registerDevice reads
                                     // it again through call.number.
                                     qint64 length = 0;
                                     return wholeNumber(v, 1, 1000, length)
                                                ? QString()
                                                : QStringLiteral("--generate needs a length from 1 to 1000");
                                 }),
                     jsonOption()},
         .maxArguments = 1,
         .check = registerCheck,
         .run = registerDevice},
    };
}
