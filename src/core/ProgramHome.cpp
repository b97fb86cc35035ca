/*
 * Locates and checks the program's data folder. The constructor turns any folder into a clean
 * absolute path, so folder() and every derived file path use that form. resolve takes the first
 * non-empty source, and folderNameProblem and writeProblem each return a readable reason or an
 * empty string.
 */
#include "ProgramHome.h"

#include "SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// A relative --home resolves against the current directory: "a/../b" becomes "<cwd>/b".
ProgramHome::ProgramHome(QString folder) : m_folder(QDir::cleanPath(QDir(folder).absolutePath())) {}

ProgramHome ProgramHome::resolve(const QString& explicitFolder)
{
    if (!explicitFolder.isEmpty())
        return ProgramHome(explicitFolder);
    const QString fromEnv = qEnvironmentVariable("KORVA_HOME");
    if (!fromEnv.isEmpty())
        return ProgramHome(fromEnv);
    // applicationDirPath needs a QCoreApplication; without one the search goes on to the user data
    // folder.
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (QFileInfo::exists(QDir(exeDir).filePath(QStringLiteral("settings.ini"))))
            return ProgramHome(exeDir);
    }
    QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // GenericDataLocation can come back empty; the XDG default under the home folder is used then.
    if (userData.isEmpty())
        userData = QDir::homePath() + QStringLiteral("/.local/share");
    return ProgramHome(QDir(userData).filePath(QStringLiteral("korva")));
}

QString ProgramHome::filePath(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

QString ProgramHome::folderNameProblem(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("--home needs a folder; an empty one names none");
    for (const QChar c : folder) {
        // Other_Control covers '\n', '\r', '\t' and the other C0 and C1 control characters.
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("--home: a folder name with a line break or another control character "
                                  "cannot be kept in settings.ini");
    }
    return {};
}

QString ProgramHome::writeProblem() const
{
    // Asking for the permission bits would not do: root may write anywhere but on a read-only
    // file system, and a full disk keeps every permission. One byte written says what the system says.
    const QByteArray probe = QFile::encodeName(filePath(QStringLiteral(".write-test-%1").arg(::getpid())));
    int error = 0;
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
    } else {
        const ssize_t written = ::write(fd, "\n", 1);
        // A short write without an error code is taken as a full disk.
        if (written != 1)
            error = written < 0 ? errno : ENOSPC;
        // close can report a failed write on its own; its error counts only if nothing failed
        // before.
        if (::close(fd) != 0 && error == 0)
            error = errno;
        ::unlink(probe.constData());
    }
    if (error == 0)
        return {};
    // The folder in native separators, then the text systemReason gives for the errno value.
    return QDir::toNativeSeparators(m_folder) + QStringLiteral(": ") + systemReason(error);
}
