#include "CliApp.h"
#include "app/AppFonts.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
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
