#include "SingleInstanceGuard.h"

#include "core/ProgramHome.h"

#include <QDir>

SingleInstanceGuard::SingleInstanceGuard(const QString& folder)
    : m_lock(QDir(folder).filePath(QStringLiteral("scale.lock")))
{
    m_lock.setStaleLockTime(0);
    if (m_lock.tryLock(0)) {
        m_state = State::Locked;
        return;
    }
    // A lock file that exists is another copy's, or a crashed run's that could not be removed
    // because the folder no longer takes changes: only a folder that can be written tells the two
    // apart. A lock that could not be made at all says nothing about the reason; the folder does.
    const QString problem = ProgramHome(folder).writeProblem();
    if (m_lock.error() == QLockFile::LockFailedError && problem.isEmpty()) {
        m_state = State::HeldByAnother;
        return;
    }
    m_state = State::Failed;
    m_problem = problem.isEmpty() ? QDir::toNativeSeparators(m_lock.fileName()) +
                                        QStringLiteral(": the lock file cannot be made")
                                  : problem;
}
