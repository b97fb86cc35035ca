#pragma once

#include <QString>

// A serial device that exists but may not be opened by this user belongs to a group (on Debian
// "dialout"); joining that group is the cure, so the user is told its name.
struct DeviceAccess
{
    // True for the errno of an open that failed for lack of permission.
    static bool isPermissionError(int error);
    // True for the errno of an open that failed because another program holds the device: its
    // exclusive mark (EBUSY) or its lock (EWOULDBLOCK).
    static bool isInUseError(int error);
    // The name of the group that owns `path`; empty when it cannot be found out.
    static QString owningGroup(const QString& path);
};
