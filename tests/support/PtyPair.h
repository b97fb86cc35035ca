#pragma once

#include "RawPty.h"

#include <QByteArray>
#include <QString>
#include <termios.h>

// A device a test plays by hand on a raw pseudo-terminal: the component opens the slave by its path,
// the test writes and reads the master and blocks for what it expects.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair() = default;
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_line.isOpen(); }
    const QString& slavePath() const { return m_line.slavePath(); }
    // While the pair lives, the port map binds COM<com> to it.
    void bind(const QString& mapFile, int com) { m_line.setPortMap(mapFile, com); }

    bool writeMaster(const QByteArray& bytes);
    // What reached the master, up to `count` bytes; less when nothing more came within `waitMs`.
    QByteArray readMaster(qsizetype count, int waitMs = 5000);
    // The device hangs up: the slave's node disappears and the line fails.
    void closeMaster() { m_line.closeMaster(); }

    // The line as the slave side sees it (the component's settings show here).
    termios slaveAttributes() const;
    // The test's own descriptor of the slave, for looking at the line through other interfaces.
    int slaveFd() const { return m_line.slave(); }
    // The device's end, for a test that watches it from the event loop.
    int masterFd() const { return m_line.master(); }
    void setSlaveAttributes(const termios& attributes);

private:
    Pty::RawPty m_line;
};
