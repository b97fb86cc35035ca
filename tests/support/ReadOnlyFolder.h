#pragma once

#include "core/ProgramHome.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A folder and everything in it made unwritable for everyone, root included, with the file system's
// immutable flag (chattr -R +i): what a read-only mount does to the program, without mounting. The
// flag is taken back when the object goes. Where the file system or the container does not allow
// the flag, the folder stays writable and readOnly() says so; the test then skips.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path))
    {
        m_applied = chattr(QStringLiteral("+i"));
    }
    ~ReadOnlyFolder()
    {
        // Also after a flag that took on part of the tree only: the folder must go with its test.
        chattr(QStringLiteral("-i"));
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool readOnly() const { return m_applied && !ProgramHome(m_path).writeProblem().isEmpty(); }

private:
    bool chattr(const QString& flag) const
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("chattr"));
        if (program.isEmpty())
            return false;
        QProcess run;
        run.start(program, {QStringLiteral("-R"), flag, m_path});
        return run.waitForFinished(10000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    }

    QString m_path;
    bool m_applied = false;
};
