#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second copy of the program from running on the same program home: the first start
// holds a lock file there for its whole run; a lock left by a crashed run is taken over. A home
// where no lock file can be made (read-only, full) is told apart from one held by another copy.
class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString& folder);

    // Another copy of the program holds the lock.
    bool alreadyRunning() const { return m_state == State::HeldByAnother; }
    // Why the lock could not be taken when no other copy holds it ("<folder>: Read-only file
    // system"); empty otherwise.
    const QString& problem() const { return m_problem; }

private:
    enum class State { Locked, HeldByAnother, Failed };

    QLockFile m_lock;
    State m_state = State::Failed;
    QString m_problem;
};
