#pragma once

#include <QString>

namespace Pty {

// The program finds ports that the system does not list through a map file: lines "COM<n>=<device>"
// in the section [Ports]. These helpers put the simulator's device into such a file and take it out
// again, leaving every other line as it was. Each change holds a lock file beside the map
// ("<file>.lock") and replaces the map in one rename.
class PortMap
{
public:
    // Binds COM<com> to the device, replacing an earlier binding of that port; creates the file and
    // the section when missing.
    static bool add(const QString& file, int com, const QString& device);
    // Drops the binding of COM<com>, but only while it still names this device: another simulator
    // may have taken the port over since.
    static bool remove(const QString& file, int com, const QString& device);

private:
    static bool addLocked(const QString& file, int com, const QString& device);
    static bool removeLocked(const QString& file, int com, const QString& device);
};

} // namespace Pty
