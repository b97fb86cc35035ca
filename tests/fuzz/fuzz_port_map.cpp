// The port map comports.ini, read against a small device tree of its own (a built-in UART, a USB
// adapter and a Bluetooth port). Relative device paths in the map are taken from that tree. Every
// listed port must be a number the program can name and a device that exists.
#include "FuzzFile.h"
#include "serial/SerialPortList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace {

void touch(const QString& path, const QByteArray& content = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString root = FuzzFile::folder();
    touch(root + QStringLiteral("/dev/ttyS0"));
    touch(root + QStringLiteral("/sys/class/tty/ttyS0/type"), "4\n");
    touch(root + QStringLiteral("/dev/ttyUSB0"));
    touch(root + QStringLiteral("/dev/rfcomm1"));
    QDir::setCurrent(root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString map = FuzzFile::write(QStringLiteral("comports.ini"), data, size);
    const SerialPortList ports(map, FuzzFile::folder());
    const QStringList names = ports.names();
    if (names.size() != ports.count())
        std::abort();
    for (const QString& name : names) {
        const int n = SerialPortList::portNumberOf(name);
        if (n <= 0 || !ports.contains(n) || !QFileInfo::exists(ports.devicePath(n)))
            std::abort();
    }
    return 0;
}
