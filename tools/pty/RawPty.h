#pragma once

#include <QString>
#include <termios.h>

namespace Pty {

// A pseudo-terminal standing in for a serial device: the program opens slavePath() as it would open
// the device's port, the device is played on the master. The pair is raw from birth: a slave in
// cooked mode would echo bytes back or hold them for a line end before the program had set its own
// mode. The slave stays open on our side as well, so the line stays up while the program closes and
// reopens its port.
//
// With a port map set, the slave is bound as COM<n> in that map while the pair is open, so the
// program finds the device under a port name.
class RawPty
{
public:
    explicit RawPty(speed_t speed = B115200) : m_speed(speed) {}
    ~RawPty();
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;

    void setPortMap(const QString& file, int com);
    // Opens the pair (false with errorString() when the system has none to give) and binds it in
    // the port map. A failure to write the map leaves the pair open and says so in errorString().
    bool open();
    // Closes both ends, as unplugging the device would, and takes the binding out of the map.
    void close();
    // Only the device hangs up: the slave's line fails for whoever has it open.
    void closeMaster();
    // Reads on the master return at once when nothing is waiting.
    void setMasterNonBlocking();

    bool isOpen() const { return m_master >= 0; }
    int master() const { return m_master; }
    int slave() const { return m_slave; }
    const QString& slavePath() const { return m_slavePath; }
    const QString& errorString() const { return m_error; }

private:
    speed_t m_speed;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
    QString m_mapFile;
    int m_mapCom = 0;
};

} // namespace Pty
