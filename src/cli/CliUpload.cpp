#include "CliUpload.h"
#include "CliHome.h"

#include "core/KorvaError.h"
#include "core/ProgramHome.h"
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

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* usage =
    "usage: scale-cli [--home DIR] upload (--cloud | --server) [--json]\n"
    "       scale-cli [--home DIR] register-device SERIAL (--password P | --generate LENGTH) [--json]\n";

struct UploadOptions
{
    QString home;
    QString command;
    QStringList arguments;
    bool json = false;
    bool cloud = false;
    bool server = false;
    QString password;
    bool hasPassword = false;
    int generate = -1;
};

bool parse(const QStringList& arguments, UploadOptions& o, QString& error)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        QString value;
        bool hasValue = false;
        const qsizetype eq = a.indexOf(u'=');
        if (a.startsWith(QStringLiteral("--")) && eq > 0) {
            value = a.mid(eq + 1);
            a = a.left(eq);
            hasValue = true;
        }
        const auto takeValue = [&] {
            if (hasValue)
                return true;
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            value = arguments[++i];
            return true;
        };
        if (a == QStringLiteral("--json")) {
            o.json = true;
        } else if (a == QStringLiteral("--cloud")) {
            o.cloud = true;
        } else if (a == QStringLiteral("--server")) {
            o.server = true;
        } else if (a == QStringLiteral("--home")) {
            if (!takeValue())
                return false;
            o.home = value;
        } else if (a == QStringLiteral("--password")) {
            if (!takeValue())
                return false;
            o.password = value;
            o.hasPassword = true;
        } else if (a == QStringLiteral("--generate")) {
            if (!takeValue())
                return false;
            bool ok = false;
            o.generate = value.toInt(&ok);
            if (!ok || o.generate < 1 || o.generate > 1000) {
                error = QStringLiteral("--generate needs a length from 1 to 1000");
                return false;
            }
        } else if (a.startsWith(QStringLiteral("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else if (o.command.isEmpty()) {
            o.command = a;
        } else {
            o.arguments << a;
        }
    }
    if (o.command == QStringLiteral("upload") && (o.cloud == o.server || !o.arguments.isEmpty())) {
        error = QStringLiteral("upload needs either --cloud or --server");
        return false;
    }
    if (o.command == QStringLiteral("register-device") &&
        (o.arguments.size() != 1 || o.hasPassword == (o.generate > 0) ||
         (o.hasPassword && o.password.isEmpty()))) {
        error = QStringLiteral("register-device needs SERIAL and either --password P or --generate LENGTH");
        return false;
    }
    return true;
}

int printUpload(const QString& target, const UploadSummary& summary, bool ok, const UploadOptions& o,
                QTextStream& out)
{
    const bool success = ok && summary.ok();
    if (o.json) {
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

int upload(Tdm& dm, const UploadOptions& o, QTextStream& out)
{
    SilentProgress progress;
    UploadSummary summary;
    bool ok = false;
    bool nodata = false;
    if (o.cloud) {
        const CloudSettings settings(dm.settings());
        try {
            CloudClient client(settings.caFile());
            CloudUpload upload(dm, client, progress);
            try {
                ok = upload.sendDataTestseries(nodata);
            } catch (const KorvaError& e) {
                summary = upload.summary();
                summary.failures << e.message();
                return printUpload(QStringLiteral("cloud"), summary, false, o, out);
            }
            summary = upload.summary();
        } catch (const KorvaError& e) {
            summary.failures << e.message();
        }
        return printUpload(QStringLiteral("cloud"), summary, ok, o, out);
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
    return printUpload(QStringLiteral("server"), summary, ok, o, out);
}

int registerDevice(Tdm& dm, const UploadOptions& o, QTextStream& out, QTextStream& err)
{
    const QString serial = o.arguments[0];
    const QString password = o.hasPassword ? o.password : DeviceRegistration::generatePassword(o.generate);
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
    if (o.json) {
        QJsonObject result{{QStringLiteral("dev_sn"), serial}, {QStringLiteral("success"), added}};
        if (o.generate > 0)
            result.insert(QStringLiteral("password"), password);
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    } else {
        out << (added ? QStringLiteral("added: %1\n") : QStringLiteral("failed: %1\n")).arg(serial);
        if (o.generate > 0)
            out << QStringLiteral("password: %1\n").arg(password);
    }
    return added ? 0 : 1;
}

} // namespace

bool isUploadCommand(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--home")) {
            ++i;
            continue;
        }
        if (arguments[i].startsWith(QStringLiteral("--")))
            continue;
        return arguments[i] == QStringLiteral("upload") || arguments[i] == QStringLiteral("register-device");
    }
    return false;
}

int runUploadCli(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    UploadOptions o;
    QString error;
    if (!parse(arguments, o, error)) {
        err << error << '\n' << usage;
        return 2;
    }
    return runInProgramHome(o.home, err, [&](Tdm& dm) {
        return o.command == QStringLiteral("upload") ? upload(dm, o, out) : registerDevice(dm, o, out, err);
    });
}
