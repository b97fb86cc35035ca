#include "SingleInstanceGuard.h"

#include <QDir>

SingleInstanceGuard::SingleInstanceGuard(const QString& folder)
    : m_lock(QDir(folder).filePath(QStringLiteral("scale.lock")))
{
    m_lock.setStaleLockTime(0);
    m_locked = m_lock.tryLock(0);
}
