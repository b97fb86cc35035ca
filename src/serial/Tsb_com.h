#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class SerialPortList;

// One serial port, owned by the window that talks to a device through it. It keeps no thread or
// framing of its own: it opens the port with a handful of settings, writes synchronously, tells how
// many bytes wait and hands them out one at a time. Framing, time-outs and retries belong to its users.
//
// What waits is taken from the driver in one read into the component's buffer, and ReadChar hands
// out the buffered bytes in order; so a burst costs two system calls, not two per byte.
//
// A device that fails or goes away while the port is open (the peer hangs up, a USB adapter is
// pulled, its device node vanishes) closes the port: the link is lost, and the owner opens it again
// once the port's name has a device again.
//
// A new Baud, Port, Parity or Bit takes effect at the next CloseCom + OpenCom; an open port keeps
// the settings it was opened with.
class Tsb_com
{
public:
    // `ports` resolves "COMn" to a device; it is not owned and must outlive the component. Without
    // one, every OpenCom discovers the devices afresh (no map file).
    explicit Tsb_com(const SerialPortList* ports = nullptr);
    ~Tsb_com();
    Q_DISABLE_COPY_MOVE(Tsb_com)

    // Already open: true, and nothing changes. Otherwise opens the device bound to "COM" + Port (or
    // the device path, when one is set) for this component alone and sets the line up; true when
    // the port is open. A device whose attributes cannot be read still counts as open.
    bool OpenCom();
    void CloseCom();

    // Sends all of `sData`; true exactly when every byte was accepted (an empty string sends nothing
    // and succeeds). False on a closed port, an error, or when the line accepts nothing for longer
    // than the driver needs to send a full buffer (flow control holding it, a device gone silent).
    bool write(const QByteArray& sData);
    // Bytes waiting to be read. While the buffer holds bytes, they are the count and no system call
    // is made; an empty buffer takes what the driver holds in one read. A count asked for again
    // without a ReadChar in between adds what the driver holds beyond the buffer, so a caller can
    // wait for bytes to come. 0 when closed; bytes read before the device went away are still
    // handed out.
    int GetInCount();
    // The next waiting byte; 0 when nothing waits or the port is closed, so call it after GetInCount.
    quint8 ReadChar();
    // Discards whatever waits in either direction.
    void Flush();

    // Looks whether the device is still there: no hang-up or error on the line, and its device node
    // still the one opened. When not, the port is closed and the link lost. A few system calls: for
    // a quiet moment, not for every byte.
    bool checkLine();
    // The port was closed because its device failed or went away; the next OpenCom clears it.
    bool lineLost() const { return m_lost; }

    qint32 Baud() const { return lBaud; }
    void setBaud(qint32 value) { lBaud = value; }
    quint32 Flags() const { return lFlags; }
    void setFlags(quint32 value) { lFlags = value; }
    qint32 Port() const { return nPort; }
    void setPort(qint32 value) { nPort = value; }
    char Parity() const { return cParity; }
    void setParity(char value) { cParity = value; }
    qint32 Bit() const { return nBit; }
    void setBit(qint32 value) { nBit = value; }
    const QString& Meldung() const { return sMeldung; }
    void setMeldung(const QString& value) { sMeldung = value; }

    void setPortList(const SerialPortList* ports) { m_ports = ports; }
    // A device path, while not empty, is opened instead of the numbered port.
    void setDevicePath(const QString& path) { m_devicePath = path; }
    const QString& devicePath() const { return m_devicePath; }

    // The rate the driver runs the line at since OpenCom (0 for a device without a line rate), and
    // whether it is not the rate asked for: the driver refused Baud and kept or chose another.
    qint32 lineRate() const { return m_lineRate; }
    bool rateRefused() const { return m_rateRefused; }

    // Why the last OpenCom failed: the errno of opening the device (EACCES when the user may not use
    // it), 0 after a successful open or when no device was bound to the port; and the device tried.
    int openError() const { return m_openError; }
    const QString& triedDevice() const { return m_triedDevice; }

    // The file descriptor, -1 when closed; for a read notifier of the owner.
    int handle() const { return hPort; }
    bool isOpen() const { return hPort >= 0; }

private:
    QString resolveDevice() const;
    void setUpLine();
    int writeStallMs() const;
    int driverWaiting();
    void takeWaiting();
    void loseDevice();
    int buffered() const { return int(m_buffer.size() - m_readPos); }

    qint32 lBaud = 9600;
    quint32 lFlags = 0;
    int hPort = -1;
    qint32 nPort = 1;
    char cParity = 'n';
    qint32 nBit = 8;
    QString sMeldung; // free text for the owner; the component never looks at it

    const SerialPortList* m_ports;
    QString m_devicePath;
    int m_openError = 0;
    QString m_triedDevice;
    QByteArray m_buffer;
    qsizetype m_readPos = 0;
    bool m_countedSinceRead = false;
    bool m_lost = false;
    qint32 m_lineRate = 0;
    bool m_rateRefused = false;
};
