#include "CliApp.h"
#include "core/AppFonts.h"

#include <QGuiApplication>

namespace {

// A script should see the program's own messages only, not the platform's remarks about the
// missing desktop session.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QStringLiteral("QStandardPaths: ")))
        return;
    qt_message_output(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(quietHandler);
    // Drawing (histogram pictures, reports) needs a graphical application, but no screen: scripts
    // and cron jobs run without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("scale-cli"));
    installApplicationFonts();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runCli(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
