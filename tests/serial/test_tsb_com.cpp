/*
 * Tests Tsb_com, a serial port component, against two pseudo-terminal pairs that a map file binds
 * as COM7 and COM12 in a SerialPortList. In one direction Tsb_com writes and the test reads at the
 * PtyPair master; in the other the master writes and Tsb_com counts and reads through GetInCount
 * and ReadChar. The line settings OpenCom makes are read back from the slave's terminal
 * attributes. Further tests cover what a closed port refuses, the settings an open port leaves
 * alone, exclusive opening, flushing, long and stalled writes, and how a lost device closes the
 * port. init builds the pty pairs, the map and the list anew for every test function and data row.
 */
#include "serial/SerialPortList.h"
#include "serial/Tsb_com.h"

#include "KernelLineRate.h"
#include "PtyPair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace {
// Takes bytes as numbers, so values above 0x7F need no cast to char where they are written.
QByteArray bytes(std::initializer_list<quint8> values)
{
    QByteArray result;
    for (const quint8 value : values)
        result.append(char(value));
    return result;
}

// Calls ReadChar count times without checking the count first, so callers first wait until
// GetInCount shows that many bytes; ReadChar gives 0 when nothing is there.
QByteArray readAll(Tsb_com& com, qsizetype count)
{
    QByteArray received;
    for (qsizetype i = 0; i < count; ++i)
        received.append(char(com.ReadChar()));
    return received;
}
} // namespace

// Two simulated devices listed as COM7 and COM12; nothing else is discovered.
class Tsb_comTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_com7 = std::make_unique<PtyPair>();
        m_com12 = std::make_unique<PtyPair>();
        QVERIFY(m_dir->isValid() && m_com7->isValid() && m_com12->isValid());
        const QString mapFile = m_dir->filePath(QStringLiteral("comports.ini"));
        QFile map(mapFile);
        QVERIFY(map.open(QIODevice::WriteOnly));
        // The map carries the absolute slave paths; nothing is discovered under the temporary
        // root, so the list holds these two only.
        map.write(
            ("[Ports]\nCOM7=" + m_com7->slavePath() + "\nCOM12=" + m_com12->slavePath() + "\n").toUtf8());
        map.close();
        m_ports = std::make_unique<SerialPortList>(mapFile, m_dir->path());
        // names() sorts as text, which puts COM12 before COM7.
        QCOMPARE(m_ports->names(), QStringList({"COM12", "COM7"}));
    }

    void closedPortDoesNothing_data()
    {
        QTest::addColumn<bool>("openedBefore");
        QTest::newRow("never opened") << false;
        QTest::newRow("closed again") << true;
    }

    void closedPortDoesNothing()
    {
        QFETCH(bool, openedBefore);
        Tsb_com com(m_ports.get());
        com.setPort(7);
        // Opening and closing first checks that CloseCom leaves the component as inert as one that
        // was never opened.
        if (openedBefore) {
            QVERIFY(com.OpenCom());
            com.CloseCom();
        }
        QVERIFY(!com.isOpen());
        QCOMPARE(com.handle(), -1);
        // Seven bytes wait in the pty before anything is tried on the closed port.
        QVERIFY(m_com7->writeMaster("waiting"));
        QVERIFY(!com.write("x"));
        QCOMPARE(com.GetInCount(), 0);
        QCOMPARE(com.ReadChar(), quint8(0));
        com.Flush();
        com.CloseCom();

        // Nothing of the refused write went out, and the waiting bytes were left alone.
        QVERIFY(com.OpenCom());
        QVERIFY(com.write("y"));
        QCOMPARE(m_com7->readMaster(1), QByteArray("y"));
        // "waiting" is 7 bytes; a count of 7 shows that neither Flush and CloseCom on the closed
        // port nor the open itself discarded them.
        QTRY_COMPARE(com.GetInCount(), 7);
    }

    void defaultsOfANewComponent()
    {
        // Built without a list; only its defaults are read and nothing is opened.
        const Tsb_com com;
        QCOMPARE(com.Baud(), 9600);
        QCOMPARE(com.Flags(), 0u);
        QCOMPARE(com.Port(), 1);
        QCOMPARE(com.Parity(), 'n');
        QCOMPARE(com.Bit(), 8);
        QVERIFY(com.Meldung().isEmpty());
    }

    void bytesTravelBothWays_data()
    {
        QTest::addColumn<int>("port");
        QTest::newRow("COM7") << 7;
        QTest::newRow("COM12, above 9") << 12;
    }

    void bytesTravelBothWays()
    {
        QFETCH(int, port);
        PtyPair& device = port == 7 ? *m_com7 : *m_com12;
        Tsb_com com(m_ports.get());
        com.setPort(port);
        QVERIFY(com.OpenCom());
        QVERIFY(com.isOpen());
        QVERIFY(com.handle() >= 0);

        // Every byte value passes unchanged: no echo, no line-ending translation, no stripped bit.
        const QByteArray telegram = bytes({0x02, 'S', 0x00, 0x0D, 0x0A, 0x11, 0x13, 0x7F, 0x80, 0xFF, 0x03});
        // An empty write counts as success and sends nothing, so the master then reads the
        // telegram from its first byte.
        QVERIFY(com.write({}));
        QVERIFY(com.write(telegram));
        QCOMPARE(device.readMaster(telegram.size()), telegram);

        const QByteArray answer = bytes({0x00, 0xFF, 'A', 0x0D, 0x80, 0x13});
        QVERIFY(device.writeMaster(answer));
        QTRY_COMPARE(com.GetInCount(), int(answer.size()));
        QCOMPARE(readAll(com, answer.size()), answer);
        // Once everything is read, ReadChar returns 0, the same value as the 0x00 byte read
        // earlier, so only the count tells them apart.
        QCOMPARE(com.GetInCount(), 0);
        QCOMPARE(com.ReadChar(), quint8(0));
    }

    void openPortKeepsItsSettings()
    {
        Tsb_com com(m_ports.get());
        com.setPort(7);
        QVERIFY(com.OpenCom());
        // The handle is kept to show that the second OpenCom below keeps the same descriptor.
        const int handle = com.handle();

        com.setBaud(115200);
        com.setParity('o');
        com.setBit(7);
        com.setPort(12);
        // OpenCom on an open port succeeds without reopening it: handle, 9600 rate, missing PARODD
        // and the COM7 target all stay as they were.
        QVERIFY(com.OpenCom());
        QCOMPARE(com.handle(), handle);
        termios line = m_com7->slaveAttributes();
        QCOMPARE(cfgetospeed(&line), speed_t(B9600));
        QCOMPARE(line.c_cflag & PARODD, tcflag_t(0));
        QVERIFY(com.write("a"));
        QCOMPARE(m_com7->readMaster(1), QByteArray("a"));

        com.CloseCom();
        // Only a close and a new open take up the port, rate and parity set meanwhile; the 7 data
        // bits cannot be seen because a pty forces 8.
        QVERIFY(com.OpenCom());
        line = m_com12->slaveAttributes();
        QCOMPARE(cfgetospeed(&line), speed_t(B115200));
        QCOMPARE(line.c_cflag & PARODD, tcflag_t(PARODD));
        QVERIFY(com.write("b"));
        QCOMPARE(m_com12->readMaster(1), QByteArray("b"));
    }

    // A pty forces 8 bits without parity enable; the rest of the line shows what OpenCom set.
    void openingSetsUpTheLine_data()
    {
        QTest::addColumn<qint32>("baud");
        QTest::addColumn<char>("parity");
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<speed_t>("speed");
        QTest::addColumn<tcflag_t>("parityKind");
        QTest::addColumn<tcflag_t>("input");
        QTest::addColumn<bool>("crtscts");

        QTest::newRow("bird scale") << 115200 << 'n' << 0u << speed_t(B115200) << tcflag_t(0) << tcflag_t(0)
                                    << false;
        QTest::newRow("odd") << 9600 << 'o' << 0u << speed_t(B9600) << tcflag_t(PARODD) << tcflag_t(0)
                             << false;
        // Parity 'x' with these flags must give PARODD together with CMSPAR, the Linux termios
        // form of mark parity, and all three input flags.
        QTest::newRow("mark, parity check, xon/xoff")
            << 19200 << 'x' << 0x302u << speed_t(B19200) << tcflag_t(PARODD | CMSPAR)
            << tcflag_t(INPCK | IXON | IXOFF) << false;
        // A pty has no modem lines to set; the port opens all the same.
        QTest::newRow("rts handshake, dtr on")
            << 9600 << 'n' << 0x2010u << speed_t(B9600) << tcflag_t(0) << tcflag_t(0) << true;
    }

    void openingSetsUpTheLine()
    {
        QFETCH(qint32, baud);
        QFETCH(char, parity);
        QFETCH(quint32, flags);

        // Another program left the line cooked with flow control.
        termios cooked = m_com7->slaveAttributes();
        // The line starts as the opposite of what OpenCom should leave, so each check below proves
        // that OpenCom cleared a flag rather than finding it clear.
        cooked.c_lflag |= ICANON | ECHO | ISIG;
        cooked.c_oflag |= OPOST;
        cooked.c_iflag |= ICRNL | IXON | IXOFF | INPCK;
        cooked.c_cflag |= CSTOPB | CRTSCTS;
        // VMIN 1 makes a read wait for a byte; OpenCom has to set it back to 0.
        cooked.c_cc[VMIN] = 1;
        m_com7->setSlaveAttributes(cooked);

        Tsb_com com(m_ports.get());
        com.setPort(7);
        com.setBaud(baud);
        com.setParity(parity);
        com.setFlags(flags);
        QVERIFY(com.OpenCom());

        termios line = m_com7->slaveAttributes();
        QCOMPARE(line.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
        QCOMPARE(line.c_oflag & OPOST, tcflag_t(0));
        QCOMPARE(line.c_iflag & ICRNL, tcflag_t(0));
        QCOMPARE(line.c_cflag & CSTOPB, tcflag_t(0));
        QCOMPARE(line.c_cc[VMIN], cc_t(0));
        QTEST(cfgetospeed(&line), "speed");
        QTEST(line.c_cflag & (PARODD | CMSPAR), "parityKind");
        // The cooked line had IXON, IXOFF, INPCK and CRTSCTS set, so the rows expecting 0 show
        // that OpenCom clears them when the flags do not ask for them.
        QTEST(line.c_iflag & (INPCK | IXON | IXOFF), "input");
        QTEST(bool(line.c_cflag & CRTSCTS), "crtscts");
    }

    void portResolvesThroughListOrDevicePath()
    {
        Tsb_com com(m_ports.get());
        // There is no port 99 in the list, so OpenCom fails and takes no handle.
        com.setPort(99);
        QVERIFY(!com.OpenCom());
        QCOMPARE(com.handle(), -1);

        // While a device path is set, it is used instead of the port number; setting an empty path
        // below goes back to the list.
        com.setDevicePath(m_com12->slavePath());
        QVERIFY(com.OpenCom());
        QVERIFY(com.write("p"));
        QCOMPARE(m_com12->readMaster(1), QByteArray("p"));
        com.CloseCom();

        com.setDevicePath({});
        com.setPort(7);
        QVERIFY(com.OpenCom());
        QVERIFY(com.write("n"));
        QCOMPARE(m_com7->readMaster(1), QByteArray("n"));
        com.CloseCom();

        // After the hang-up and refresh COM7 has left the list, so opening number 7 fails although
        // the number is unchanged.
        m_com7->closeMaster();
        m_ports->refresh();
        QVERIFY(!com.OpenCom());
        QVERIFY(!com.isOpen());
    }

    void portBelongsToOneComponentAtATime()
    {
        Tsb_com first(m_ports.get());
        Tsb_com second(m_ports.get());
        first.setPort(7);
        second.setPort(7);
        QVERIFY(first.OpenCom());
        // The second component is refused while the first holds COM7 and keeps handle -1; once the
        // first closes, the second opens.
        QVERIFY(!second.OpenCom());
        QCOMPARE(second.handle(), -1);

        first.CloseCom();
        QVERIFY(second.OpenCom());
    }

    void flushDiscardsWaitingBytes()
    {
        Tsb_com com(m_ports.get());
        com.setPort(7);
        QVERIFY(com.OpenCom());
        QVERIFY(m_com7->writeMaster("old"));
        QTRY_COMPARE(com.GetInCount(), 3);
        // Flush drops the three waiting bytes, and a byte sent afterwards still arrives, so the
        // port stays usable.
        com.Flush();
        QCOMPARE(com.GetInCount(), 0);

        QVERIFY(m_com7->writeMaster("z"));
        QTRY_COMPARE(com.GetInCount(), 1);
        QCOMPARE(com.ReadChar(), quint8('z'));
    }

    // Far more than the pty holds: the write has to wait for the device to take the rest.
    void longWriteArrivesWhole()
    {
        Tsb_com com(m_ports.get());
        com.setPort(7);
        QVERIFY(com.OpenCom());
        QByteArray file(1 << 20, Qt::Uninitialized);
        for (qsizetype i = 0; i < file.size(); ++i)
            file[i] = char(i * 7 + i / 251);

        QByteArray received;
        // The master is read on its own thread because write can only finish once the device takes
        // the bytes.
        std::thread device([&] { received = m_com7->readMaster(file.size(), 30000); });
        const bool written = com.write(file);
        // The thread is joined before any QVERIFY can return from the function, so it never
        // outlives file and received, which it uses by reference.
        device.join();
        QVERIFY(written);
        QCOMPARE(received.size(), file.size());
        QVERIFY(received == file);
    }

    void writeFailsWhenTheDeviceTakesNothing()
    {
        Tsb_com com(m_ports.get());
        com.setPort(7);
        com.setBaud(4000000); // the wait for a stalled line scales with the rate
        QVERIFY(com.OpenCom());
        // Nobody reads the master, so the pty fills up and the write has to give up and return
        // false.
        QVERIFY(!com.write(QByteArray(1 << 20, 'x')));
    }

    // Bytes arrive while earlier ones are still buffered: every byte comes out once, in order, and
    // a count asked for again sees what arrived meanwhile.
    void burstsHandOutEveryByteInOrder()
    {
        Tsb_com com(m_ports.get());
        com.setPort(7);
        QVERIFY(com.OpenCom());
        QByteArray sent;
        const auto send = [&](qsizetype count) {
            QByteArray chunk;
            for (qsizetype i = 0; i < count; ++i)
                chunk.append(char((sent.size() + i) * 31 % 251));
            sent += chunk;
            return m_com7->writeMaster(chunk);
        };

        QVERIFY(send(1000));
        QTRY_COMPARE(com.GetInCount(), 1000);
        // 1000 bytes in and 400 read leave 600.
        QByteArray received = readAll(com, 400);
        QVERIFY(send(500));
        QTest::qWait(20);
        // Counting between reads hands out the buffer before the driver is looked at again.
        QCOMPARE(com.GetInCount(), 600);
        received += readAll(com, 100);
        // 500 left after reading 100, plus the 500 sent, make 1000.
        QTRY_COMPARE(com.GetInCount(), 1000);
        received += readAll(com, 1000);
        QCOMPARE(com.GetInCount(), 0);
        // The 400, 100 and 1000 bytes read make up the 1500 sent.
        QCOMPARE(received, sent);

        // Flush and close drop what the buffer holds as well as what the driver holds.
        QVERIFY(send(300));
        QTRY_COMPARE(com.GetInCount(), 300);
        com.Flush();
        QCOMPARE(com.GetInCount(), 0);
        QVERIFY(send(200));
        QTRY_COMPARE(com.GetInCount(), 200);
        com.CloseCom();
        QCOMPARE(com.GetInCount(), 0);
        QCOMPARE(com.ReadChar(), quint8(0));
    }

    // However the component notices that the device went away, the port is closed and the link
    // lost; a device bound to the name again is opened as usual.
    void lostDeviceClosesThePort_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("peer hangs up, seen by the count") << "count";
        QTest::newRow("peer hangs up, seen by a write") << "write";
        QTest::newRow("peer hangs up, seen by a look at the line") << "check";
        QTest::newRow("device node removed") << "unlink";
        QTest::newRow("device node now names another device") << "replace";
    }

    void lostDeviceClosesThePort()
    {
        QFETCH(QString, how);
        // The port is reached through a link, as /dev/serial/by-id/... names an adapter.
        const QString link = m_dir->filePath(QStringLiteral("adapter"));
        QVERIFY(QFile::link(m_com7->slavePath(), link));
        Tsb_com com(m_ports.get());
        com.setDevicePath(link);
        QVERIFY(com.OpenCom());
        QVERIFY(m_com7->writeMaster("abc"));
        QTRY_COMPARE(com.GetInCount(), 3);

        // Declared outside the branch so the same pty can be bound to the link at the end of every
        // row.
        PtyPair other;
        if (how == QLatin1String("unlink") || how == QLatin1String("replace")) {
            QVERIFY(QFile::remove(link));
            if (how == QLatin1String("replace"))
                QVERIFY(QFile::link(other.slavePath(), link));
            // In these two rows the pty itself still answers, so the loss can only be seen through
            // the link that no longer leads to the open device.
            QVERIFY(com.GetInCount() > 0); // the device itself still works
            QVERIFY(!com.checkLine());
        } else {
            // The "count" row calls nothing here and leaves the discovery to the reads and the
            // count below.
            m_com7->closeMaster();
            if (how == QLatin1String("write"))
                QVERIFY(!com.write("x"));
            else if (how == QLatin1String("check"))
                QVERIFY(!com.checkLine());
        }
        // What was read before the loss is still handed out, then nothing.
        QCOMPARE(readAll(com, 3), QByteArray("abc"));
        QCOMPARE(com.GetInCount(), 0);
        QVERIFY(!com.isOpen());
        QVERIFY(com.lineLost());
        QCOMPARE(com.handle(), -1);
        QVERIFY(!com.write("y"));

        // The name has a device again.
        QFile::remove(link);
        QVERIFY(QFile::link(other.slavePath(), link));
        QVERIFY(com.OpenCom());
        // A successful OpenCom clears lineLost.
        QVERIFY(!com.lineLost());
        QVERIFY(com.checkLine());
        QVERIFY(com.write("again"));
        QCOMPARE(other.readMaster(5), QByteArray("again"));
    }

    // Rates without a constant of the terminal attributes reach the line all the same; the rate is
    // read back through the kernel's own interface.
    void anyRateReachesTheLine_data()
    {
        QTest::addColumn<qint32>("baud");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<quint32>("line");
        QTest::newRow("76800, no constant") << 76800 << false << 76800u;
        QTest::newRow("250000, no constant") << 250000 << false << 250000u;
        QTest::newRow("115200, a constant") << 115200 << false << 115200u;
        QTest::newRow("0 is no rate: the line keeps its own") << 0 << true << 4800u;
    }

    void anyRateReachesTheLine()
    {
        QFETCH(qint32, baud);
        QFETCH(bool, refused);
        QFETCH(quint32, line);
        termios before = m_com7->slaveAttributes();
        // The line starts at 4800, so a refused rate shows as the line keeping 4800.
        cfsetspeed(&before, B4800);
        m_com7->setSlaveAttributes(before);

        Tsb_com com(m_ports.get());
        com.setPort(7);
        com.setBaud(baud);
        QVERIFY(com.OpenCom());
        // kernelOutputRate reads the slave descriptor, so it sees the rate actually set, including
        // 76800 and 250000.
        QCOMPARE(kernelOutputRate(m_com7->slaveFd()), line);
        // lineRate reports the rate the line has, so the refused 0 reads back as 4800, and
        // rateRefused is set for that row only.
        QCOMPARE(com.lineRate(), qint32(line));
        QCOMPARE(com.rateRefused(), refused);
        // Even with the rate refused, the port is open and carries data.
        QVERIFY(com.write("r"));
        QCOMPARE(m_com7->readMaster(1), QByteArray("r"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PtyPair> m_com7;
    std::unique_ptr<PtyPair> m_com12;
    // Handed as a raw pointer to each Tsb_com; the components are locals of the test functions, so
    // they are gone before init replaces the list.
    std::unique_ptr<SerialPortList> m_ports;
};

int runTsb_comTest(int argc, char* argv[])
{
    Tsb_comTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tsb_com.moc"
