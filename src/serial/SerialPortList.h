#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The system's port list: entries "COMn" bound to device paths, as the windows offer them to the user
// and test whether port n is present.
//
// Real devices are discovered under `/dev` and numbered so that the same hardware gets the same number
// on every start: built-in UARTs ttyS<i> (only those the kernel found, sysfs type not 0) prefer COM<i+1>,
// USB adapters ttyUSB<i> COM<3+i>, ACM devices ttyACM<i> COM<20+i>, Bluetooth rfcomm<i> COM<40+i>.
// Kinds are numbered in that order and each kind by ascending index; a device whose number is taken
// gets the next free number above it.
//
// The optional map file (section "[Ports]", lines "COM7=/dev/pts/5", keys without regard to case,
// lines starting with '#' or ';' are comments) then binds numbers explicitly. A mapped number always
// belongs to the map: it replaces the device discovered under that number, and it is listed only while
// its device path exists, so a port that went away leaves the list. A device the map binds under
// another number (directly or through a symlink such as /dev/serial/by-id/...) is listed only there.
class SerialPortList
{
public:
    // `root` is the folder holding "dev" and "sys", so tests can discover a fake tree. The list is
    // filled at once.
    explicit SerialPortList(QString mapFile = {}, QString root = QStringLiteral("/"));

    // Reads devices and map file again; ports come and go while the program runs.
    void refresh();

    // "COMn" for every listed port, sorted as text ("COM10" before "COM3").
    QStringList names() const;
    int count() const { return int(m_ports.size()); }
    // Whether an entry named exactly "COM" followed by n is listed.
    bool contains(int n) const { return m_ports.contains(n); }
    // The device bound to "COMn", empty when the port is not listed.
    QString devicePath(int n) const { return m_ports.value(n); }

    // A port name becomes a port number by keeping its digits: "COM7" and "7" give 7, no digits 0.
    static int portNumberOf(const QString& name);

private:
    void discover();
    void applyMap();

    QString m_mapFile;
    QString m_root;
    QMap<int, QString> m_ports;
};
