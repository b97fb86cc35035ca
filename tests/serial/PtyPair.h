#pragma once

#include <QByteArray>
#include <QString>
#include <termios.h>

// A pseudo-terminal standing in for a device: the component opens the slave by its path, the test
// plays the device on the master. The pair is raw from the start; a cooked slave would echo what the
// test sends before the component had set the line up.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_master >= 0; }
    const QString& slavePath() const { return m_slavePath; }

    bool writeMaster(const QByteArray& bytes);
    // What reached the master, up to `count` bytes; less when nothing more came within `waitMs`.
    QByteArray readMaster(qsizetype count, int waitMs = 5000);
    // The device hangs up: the slave's node disappears and the line fails.
    void closeMaster();

    // The line as the slave side sees it (the component's settings show here).
    termios slaveAttributes() const;
    // The test's own descriptor of the slave, for looking at the line through other interfaces.
    int slaveFd() const { return m_slave; }
    void setSlaveAttributes(const termios& attributes);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
