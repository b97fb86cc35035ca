// Quelbo: the serial terminal for service work on scales and adapters. It keeps its settings in the
// program home that the desktop program uses and finds ports through the same port map there.
#include "core/AppFonts.h"
#include "core/ProgramHome.h"
#include "core/ui/QtDialogService.h"
#include "terminal/ui/TfrmQuelbo.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // No display name: the desktop would append it to every title, and the window's own title
    // already names the tool.
    QApplication::setApplicationName(QStringLiteral("Quelbo"));
    QApplication::setApplicationVersion(QStringLiteral(KORVA_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption homeOption(QStringLiteral("home"), QStringLiteral("Program home folder."),
                                        QStringLiteral("DIR"));
    parser.addOption(homeOption);
    parser.process(app);

    const ProgramHome home = ProgramHome::resolve(parser.value(homeOption));
    QtDialogService dialogService;
    DialogService::install(&dialogService);
    installApplicationFonts();

    SerialPortList ports(home.filePath(QStringLiteral("comports.ini")));
    TfrmQuelbo window(home, ports);
    window.show();
    const int result = app.exec();
    DialogService::install(nullptr);
    return result;
}
