/*
 * Creates a raw pseudo-terminal pair with openpty and ties a port-map binding to the slave's
 * lifetime. open configures the line before creating the pair, marks both ends close-on-exec,
 * looks up the slave's path and binds it. close releases the master, then the slave, and removes
 * the binding only when a slave was open. setPortMap works before or after open; with a slave
 * already open it binds at once.
 */
#include "RawPty.h"
#include "PortMap.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace Pty {

namespace {

QString systemError(const char* call)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call), QString::fromLocal8Bit(strerror(errno)));
}

// A child process of the program must not inherit an end, or the line would outlive a hang-up.
void closeOnExec(int fd)
{
    // The current flags are read and OR-ed in, so other descriptor flags stay as they were.
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

} // namespace

RawPty::~RawPty()
{
    close();
}

void RawPty::setPortMap(const QString& file, int com)
{
    m_mapFile = file;
    m_mapCom = com;
    if (m_slave >= 0 && !m_mapFile.isEmpty())
        PortMap::add(m_mapFile, m_mapCom, m_slavePath);
}

bool RawPty::open()
{
    if (isOpen())
        return true;
    // isOpen checks only the master, so a slave left by closeMaster is closed and unbound here
    // before a new pair is made.
    close(); // a slave left from closeMaster()
    termios line{};
    cfmakeraw(&line);
    // CLOCAL ignores the modem control lines, and CREAD enables reception.
    line.c_cflag |= CLOCAL | CREAD;
    // With VMIN 1 and VTIME 0, a blocking read waits until at least one byte has arrived.
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    cfsetspeed(&line, m_speed);
    if (openpty(&m_master, &m_slave, nullptr, &line, nullptr) != 0) {
        m_error = systemError("openpty");
        // Both descriptors are reset to -1, so isOpen and close see no pair.
        m_master = m_slave = -1;
        return false;
    }
    closeOnExec(m_master);
    closeOnExec(m_slave);
    char name[PATH_MAX];
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        m_error = systemError("ptsname");
        close();
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_error.clear();
    // A failure to write the map does not fail open: the pair stays usable and the message stays
    // in m_error.
    if (!m_mapFile.isEmpty() && !PortMap::add(m_mapFile, m_mapCom, m_slavePath))
        m_error = QStringLiteral("cannot write the port map %1").arg(m_mapFile);
    return true;
}

void RawPty::close()
{
    closeMaster();
    if (m_slave < 0)
        return;
    ::close(m_slave);
    m_slave = -1;
    // remove takes out the binding only while it still names this slave's path.
    if (!m_mapFile.isEmpty())
        PortMap::remove(m_mapFile, m_mapCom, m_slavePath);
}

void RawPty::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void RawPty::setMasterNonBlocking()
{
    if (m_master >= 0)
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

} // namespace Pty
