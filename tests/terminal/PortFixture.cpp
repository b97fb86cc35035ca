/*
 * Keeps every COM binding made so far. On each bind it rewrites comports.ini in full from that
 * list and then has the port list read the map again, so the list holds exactly the bindings.
 */
#include "PortFixture.h"

#include <QFile>

// m_dir is declared before m_ports, so the folder exists before the list is given its paths.
PortFixture::PortFixture() : m_ports(m_dir.filePath(QStringLiteral("comports.ini")), m_dir.path()) {}

PtyPair& PortFixture::bind(int n)
{
    m_devices.push_back(std::make_unique<PtyPair>());
    bindPath(n, m_devices.back()->slavePath());
    return *m_devices.back();
}

void PortFixture::bindPath(int n, const QString& path)
{
    m_bindings.append({n, path});
    writeMap();
    m_ports.refresh();
}

void PortFixture::writeMap()
{
    QFile map(m_dir.filePath(QStringLiteral("comports.ini")));
    if (!map.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    map.write("[Ports]\n");
    for (const auto& [n, path] : m_bindings)
        map.write(QStringLiteral("COM%1=%2\n").arg(n).arg(path).toUtf8());
}
