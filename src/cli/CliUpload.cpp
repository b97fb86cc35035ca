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

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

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

int upload(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream&)
{
    SilentProgress progress;
    UploadSummary summary;
    bool ok = false;
    bool nodata = false;
    if (call.has(QStringLiteral("--cloud"))) {
        const CloudSettings settings(dm.settings());
        try {
            CloudClient client(settings.caFile());
            CloudUpload upload(dm, client, progress);
            try {
                ok = upload.sendDataTestseries(nodata);
            } catch (const KorvaError& e) {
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

int registerDevice(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const QString serial = call.arguments[0];
    const bool generated = call.has(QStringLiteral("--generate"));
    const QString password =
        generated ? DeviceRegistration::generatePassword(call.number(QStringLiteral("--generate"), 0))
                  : call.value(QStringLiteral("--password"));
    const CloudSettings settings(dm.settings());
    bool added = false;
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
    return {
        {.name = QStringLiteral("upload"),
         .synopsis = {QStringLiteral("(--cloud | --server) [--json]")},
         .options = {flagOption(QStringLiteral("--cloud")), flagOption(QStringLiteral("--server")),
                     jsonOption()},
         .check =
             [](const CliCall& call) {
                 return call.has(QStringLiteral("--cloud")) == call.has(QStringLiteral("--server"))
                            ? QStringLiteral("upload needs either --cloud or --server")
                            : QString();
             },
         .run = upload},
        {.name = QStringLiteral("register-device"),
         .synopsis = {QStringLiteral("SERIAL (--password P | --generate LENGTH) [--json]")},
         .options = {valueOption(QStringLiteral("--password"), QStringLiteral("P")),
                     valueOption(QStringLiteral("--generate"), QStringLiteral("LENGTH"),
                                 [](const QString&, const QString& v) {
                                     qint64 length = 0;
                                     return wholeNumber(v, 1, 1000, length)
                                                ? QString()
                                                : QStringLiteral("--generate needs a length from 1 to 1000");
                                 }),
                     jsonOption()},
         .maxArguments = 1,
         .check =
             [](const CliCall& call) {
                 const bool password = call.has(QStringLiteral("--password"));
                 return call.arguments.size() != 1 || password == call.has(QStringLiteral("--generate")) ||
                                (password && call.value(QStringLiteral("--password")).isEmpty())
                            ? QStringLiteral("register-device needs SERIAL and either --password P or "
                                             "--generate LENGTH")
                            : QString();
             },
         .run = registerDevice},
    };
}
