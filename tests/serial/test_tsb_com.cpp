#include "serial/Tsb_com.h"
#include "serial/SerialPortList.h"

#include "PtyPair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace {
QByteArray bytes(std::initializer_list<quint8> values)
{
    QByteArray result;
    for (const quint8 value : values)
        result.append(char(value));
    return result;
}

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
        map.write(
            ("[Ports]\nCOM7=" + m_com7->slavePath() + "\nCOM12=" + m_com12->slavePath() + "\n").toUtf8());
        map.close();
        m_ports = std::make_unique<SerialPortList>(mapFile, m_dir->path());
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
        if (openedBefore) {
            QVERIFY(com.OpenCom());
            com.CloseCom();
        }
        QVERIFY(!com.isOpen());
        QCOMPARE(com.handle(), -1);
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
        QTRY_COMPARE(com.GetInCount(), 7);
    }

    void defaultsOfANewComponent()
    {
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
        QVERIFY(com.write({}));
        QVERIFY(com.write(telegram));
        QCOMPARE(device.readMaster(telegram.size()), telegram);

        const QByteArray answer = bytes({0x00, 0xFF, 'A', 0x0D, 0x80, 0x13});
        QVERIFY(device.writeMaster(answer));
        QTRY_COMPARE(com.GetInCount(), int(answer.size()));
        QCOMPARE(readAll(com, answer.size()), answer);
        QCOMPARE(com.GetInCount(), 0);
        QCOMPARE(com.ReadChar(), quint8(0));
    }

    void openPortKeepsItsSettings()
    {
        Tsb_com com(m_ports.get());
        com.setPort(7);
        QVERIFY(com.OpenCom());
        const int handle = com.handle();

        com.setBaud(115200);
        com.setParity('o');
        com.setBit(7);
        com.setPort(12);
        QVERIFY(com.OpenCom());
        QCOMPARE(com.handle(), handle);
        termios line = m_com7->slaveAttributes();
        QCOMPARE(cfgetospeed(&line), speed_t(B9600));
        QCOMPARE(line.c_cflag & PARODD, tcflag_t(0));
        QVERIFY(com.write("a"));
        QCOMPARE(m_com7->readMaster(1), QByteArray("a"));

        com.CloseCom();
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
        cooked.c_lflag |= ICANON | ECHO | ISIG;
        cooked.c_oflag |= OPOST;
        cooked.c_iflag |= ICRNL | IXON | IXOFF | INPCK;
        cooked.c_cflag |= CSTOPB | CRTSCTS;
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
        QTEST(line.c_iflag & (INPCK | IXON | IXOFF), "input");
        QTEST(bool(line.c_cflag & CRTSCTS), "crtscts");
    }

    void portResolvesThroughListOrDevicePath()
    {
        Tsb_com com(m_ports.get());
        com.setPort(99);
        QVERIFY(!com.OpenCom());
        QCOMPARE(com.handle(), -1);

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
        std::thread device([&] { received = m_com7->readMaster(file.size(), 30000); });
        const bool written = com.write(file);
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
        QVERIFY(!com.write(QByteArray(1 << 20, 'x')));
    }

    void hungUpDeviceFails()
    {
        Tsb_com com(m_ports.get());
        com.setPort(7);
        QVERIFY(com.OpenCom());
        m_com7->closeMaster();
        QVERIFY(!com.write("x"));
        QCOMPARE(com.GetInCount(), 0);
        QCOMPARE(com.ReadChar(), quint8(0));
        com.CloseCom();
        QVERIFY(!com.isOpen());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PtyPair> m_com7;
    std::unique_ptr<PtyPair> m_com12;
    std::unique_ptr<SerialPortList> m_ports;
};

int runTsb_comTest(int argc, char* argv[])
{
    Tsb_comTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tsb_com.moc"
