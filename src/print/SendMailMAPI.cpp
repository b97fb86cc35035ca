/*
 * Builds the xdg-email argument list from whichever of subject, body, attachment and recipient
 * address are non-empty, starts the mail program and waits for it in a local event loop until its
 * finished signal quits the loop. The result is the exit code of a normal exit, or −1 when the
 * program cannot be started or exits abnormally.
 */
#include "SendMailMAPI.h"

#include "core/MessageDialogs.h"

#include <QEventLoop>
#include <QProcess>
#include <QStringList>

int SendMailMAPI(const QString& Subject, const QString& Body, const QString& FileName, const QString&,
                 const QString&, const QString&, const QString& RecepientEMail)
{
    QStringList arguments;
    if (!Subject.isEmpty())
        arguments << QStringLiteral("--subject") << Subject;
    if (!Body.isEmpty())
        arguments << QStringLiteral("--body") << Body;
    if (!FileName.isEmpty())
        arguments << QStringLiteral("--attach") << FileName;
    if (!RecepientEMail.isEmpty())
        arguments << RecepientEMail;

    QProcess mailer;
    QEventLoop loop;
    QObject::connect(&mailer, &QProcess::finished, &loop, &QEventLoop::quit);
    mailer.start(QStringLiteral("xdg-email"), arguments);
    int result = -1;
    if (mailer.waitForStarted(-1)) {
        // The window keeps painting while the mail program runs, but takes no clicks meanwhile.
        if (mailer.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        result = mailer.exitStatus() == QProcess::NormalExit ? mailer.exitCode() : -1;
    }
    if (result != 0)
        MessageDialogs({}).MyMessageDlgOK(QStringLiteral("Fehler beim Versenden der eMail: (") +
                                              QString::number(result) + QStringLiteral(")!!"),
                                          MsgType::Error, QStringLiteral("MailFehler"));
    return result;
}
