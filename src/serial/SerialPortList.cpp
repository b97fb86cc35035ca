#include "SerialPortList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <algorithm>

namespace {
struct DeviceKind
{
    QLatin1StringView prefix;
    int firstNumber;   // the number index 0 prefers
    bool askSysfsType; // built-in UARTs have nodes whether or not the hardware exists
};

// The order is the numbering order: a kind earlier in the list wins a contested number.
constexpr DeviceKind deviceKinds[] = {
    {QLatin1StringView("ttyS"), 1, true},
    {QLatin1StringView("ttyUSB"), 3, false},
    {QLatin1StringView("ttyACM"), 20, false},
    {QLatin1StringView("rfcomm"), 40, false},
};

// Kernel device indexes stay far below this; anything larger is not a device we could number.
constexpr int maxDeviceIndex = 100000;

// The 8250 driver creates ttyS nodes for every possible UART; only those whose type is not 0
// (PORT_UNKNOWN) were found in the machine. Without sysfs there is no telling, so none is listed.
bool uartExists(const QString& sysRoot, const QString& name)
{
    QFile type(QDir(sysRoot).filePath(name + QStringLiteral("/type")));
    if (!type.open(QIODevice::ReadOnly))
        return false;
    const QByteArray value = type.readAll().trimmed();
    return !value.isEmpty() && value != "0";
}

// The "[Ports]" section of the map file: port number -> device path as written.
QMap<int, QString> readMap(const QString& mapFile)
{
    QMap<int, QString> map;
    QFile file(mapFile);
    if (mapFile.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return map;
    static const QRegularExpression portKey(QStringLiteral("^COM(\\d+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    bool inPorts = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString section = line.mid(1, line.size() - 2).trimmed();
            inPorts = section.compare(QStringLiteral("Ports"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inPorts || equals < 0)
            continue;
        const QRegularExpressionMatch key = portKey.match(line.left(equals).trimmed());
        bool ok = false;
        const int n = key.hasMatch() ? key.captured(1).toInt(&ok) : 0;
        if (ok && n > 0)
            map.insert(n, line.mid(equals + 1).trimmed());
    }
    return map;
}
} // namespace

SerialPortList::SerialPortList(QString mapFile, QString root)
    : m_mapFile(std::move(mapFile)), m_root(std::move(root))
{
    refresh();
}

void SerialPortList::refresh()
{
    m_ports.clear();
    discover();
    applyMap();
}

void SerialPortList::discover()
{
    const QDir dev(QDir(m_root).filePath(QStringLiteral("dev")));
    const QString sysRoot = QDir(m_root).filePath(QStringLiteral("sys/class/tty"));
    for (const DeviceKind& kind : deviceKinds) {
        const QRegularExpression pattern(QStringLiteral("^%1(\\d+)$").arg(kind.prefix));
        QList<std::pair<int, QString>> devices;
        const QStringList candidates =
            dev.entryList({kind.prefix + QLatin1Char('*')}, QDir::Files | QDir::System);
        for (const QString& name : candidates) {
            const QRegularExpressionMatch match = pattern.match(name);
            bool ok = false;
            const int index = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
            if (!ok || index >= maxDeviceIndex)
                continue;
            if (kind.askSysfsType && !uartExists(sysRoot, name))
                continue;
            devices.append({index, dev.filePath(name)});
        }
        // ttyUSB10 after ttyUSB9, so numbers do not depend on how names sort as text.
        std::sort(devices.begin(), devices.end());
        for (const auto& [index, path] : devices) {
            int n = kind.firstNumber + index;
            while (m_ports.contains(n))
                ++n;
            m_ports.insert(n, path);
        }
    }
}

void SerialPortList::applyMap()
{
    const QMap<int, QString> map = readMap(m_mapFile);
    QSet<QString> mappedDevices;
    for (const QString& path : map) {
        const QString device = QFileInfo(path).canonicalFilePath();
        if (!device.isEmpty())
            mappedDevices.insert(device);
    }
    m_ports.removeIf([&](QMap<int, QString>::iterator entry) {
        return mappedDevices.contains(QFileInfo(entry.value()).canonicalFilePath());
    });
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        m_ports.remove(entry.key());
        if (!entry.value().isEmpty() && QFileInfo::exists(entry.value()))
            m_ports.insert(entry.key(), entry.value());
    }
}

QStringList SerialPortList::names() const
{
    QStringList names;
    for (const int n : m_ports.keys())
        names.append(QStringLiteral("COM") + QString::number(n));
    names.sort();
    return names;
}

int SerialPortList::portNumberOf(const QString& name)
{
    QString digits;
    for (const QChar c : name) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    // Too many digits for a number names no port either.
    return digits.toInt();
}
