/*
 * Sorts the errno of a failed open into a permission case or an in-use case, and names the group
 * that owns a device node.
 */
#include "DeviceAccess.h"

#include <QFile>
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <vector>

bool DeviceAccess::isPermissionError(int error)
{
    return error == EACCES || error == EPERM;
}

bool DeviceAccess::isInUseError(int error)
{
    return error == EBUSY || error == EWOULDBLOCK || error == EAGAIN;
}

QString DeviceAccess::owningGroup(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    group entry;
    group* found = nullptr;
    std::vector<char> buffer(16384);
    // If the lookup fails, or the gid has no group entry, the numeric gid is returned; only a
    // failed stat gives an empty result.
    if (getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString::number(info.st_gid);
    return QString::fromLocal8Bit(found->gr_name);
}
