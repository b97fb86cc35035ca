#pragma once

#include "PtyPair.h"
#include "serial/SerialPortList.h"

#include <QTemporaryDir>
#include <memory>

// A program home whose port map binds pseudo-terminals; no device of the machine is discovered, so
// the list holds exactly what a test binds.
class PortFixture
{
public:
    PortFixture();

    QString home() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    SerialPortList& ports() { return m_ports; }

    // A new device bound as COM<n> (the list is read again).
    PtyPair& bind(int n);
    // Binds COM<n> to any path (a FIFO, a file) and reads the list again.
    void bindPath(int n, const QString& path);

private:
    void writeMap();

    QTemporaryDir m_dir;
    QList<std::pair<int, QString>> m_bindings;
    std::vector<std::unique_ptr<PtyPair>> m_devices;
    SerialPortList m_ports;
};
