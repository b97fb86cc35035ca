#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second copy of the program from running on the same program home: the first start
// holds a lock file there for its whole run; a lock left by a crashed run is taken over.
class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString& folder);

    bool alreadyRunning() const { return !m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};
