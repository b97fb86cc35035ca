#include "CliApp.h"
#include "CliManPage.h"

#include <QSaveFile>

// Writes the manual page of scale-cli, made from its command table, to the file named first.
int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    QSaveFile page(QString::fromLocal8Bit(argv[1]));
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    page.write(cliManPage(cliCommands(), QStringLiteral(KORVA_VERSION)).toUtf8());
    return page.commit() ? 0 : 1;
}
