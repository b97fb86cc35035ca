// The desktop program: one running copy per program home, the data module first, then the main
// window, which lives until the program ends.
#include "app/ProgramStart.h"
#include "app/ui/TfrmMain.h"
#include "core/AppFonts.h"
#include "core/ui/QtDialogService.h"
#include "data/Tdm.h"
#include "print/ui/TDruckVorschau.h"
#include "stats/SelectionState.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

namespace {

int runProgram(QApplication& app, const QCommandLineParser& parser, const QCommandLineOption& homeOption)
{
    const ProgramStart start(parser.isSet(homeOption) ? std::optional(parser.value(homeOption))
                                                      : std::nullopt);
    if (!start.ready())
        return start.exitStatus();

    installApplicationFonts();
    Tdm dm(start.home());
    SelectionState state;
    const QString reportFile = parser.positionalArguments().value(0);
    TfrmMain frmMain(dm, state, reportFile);
    frmMain.show();
    // Started with a report file: show it, as opening such a file asks for.
    if (!reportFile.isEmpty())
        QTimer::singleShot(0, &frmMain, [&frmMain] { frmMain.DruckVorschau().exec(); });
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("scale"));
    // No application display name: the platform would append it to every window caption, and the
    // captions are exactly what the windows set (the branding's company line).
    QApplication::setApplicationVersion(QStringLiteral(KORVA_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption homeOption(QStringLiteral("home"), QStringLiteral("Program home folder."),
                                        QStringLiteral("DIR"));
    parser.addOption(homeOption);
    parser.addPositionalArgument(QStringLiteral("report"),
                                 QStringLiteral("Report file to show in the preview."),
                                 QStringLiteral("[report.vrb]"));
    parser.process(app);

    QtDialogService dialogService;
    DialogService::install(&dialogService);
    const int result = runProgram(app, parser, homeOption);
    DialogService::install(nullptr);
    return result;
}
