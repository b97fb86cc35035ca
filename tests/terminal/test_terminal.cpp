// The terminal tool's logic: hex-dump and text lines, its settings file, and its link on real bytes
// through pseudo-terminals (and a FIFO where a pty cannot hold enough bytes).
#include "KernelLineRate.h"
#include "PortFixture.h"
#include "serial/LineSettings.h"
#include "terminal/HexDumpLine.h"
#include "terminal/QuelboSettings.h"
#include "terminal/TerminalLink.h"
#include "terminal/TextLine.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// Counts up from 0 and wraps after 255; for example, 300 gives 0 to 255 and then 0 to 43.
QByteArray allBytes(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(i % 256));
    return bytes;
}

// Ticks until the waiting bytes are read; a pty may report them a moment after they were written.
TickReport tickUntilLines(TerminalLink& link, int hexLines, int textLines)
{
    // Reports are summed across ticks, and burstReset stays set once any tick reported it. After 5
    // s the loop returns whatever it has, so the caller's comparison shows the shortfall.
    TickReport total;
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() &&
           (total.hexLines.size() < hexLines || total.textLines.size() < textLines)) {
        const TickReport report = link.tick();
        total.hexLines += report.hexLines;
        total.textLines += report.textLines;
        total.burstReset = total.burstReset || report.burstReset;
        // The short wait lets the pty deliver bytes between ticks.
        QTest::qWait(5);
    }
    return total;
}

// Ignores every report, for tests that only count ticks.
void tickTimes(TerminalLink& link, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        link.tick();
}

// The bytes a hex-dump line shows, read back from its hex part.
QByteArray bytesOfHexLine(const QString& line)
{
    QByteArray bytes;
    // Everything after " : " is parsed as hex. SkipEmptyParts drops the double blank between the
    // two groups of eight, and the trailing blank.
    for (const QString& code :
         line.mid(line.indexOf(QStringLiteral(" : ")) + 3).split(u' ', Qt::SkipEmptyParts))
        bytes.append(char(code.toUInt(nullptr, 16)));
    return bytes;
}
} // namespace

class TestTerminal : public QObject
{
    Q_OBJECT

private slots:
    void hexDumpLines_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QStringList>("lines");
        // A line is made on the 16th byte; the 17th starts the next line and stays pending.
        QTest::newRow("A to Q: one line, Q waits for the next")
            << QByteArray("ABCDEFGHIJKLMNOPQ")
            << QStringList{"ABCDEFGH IJKLMNOP : 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50 "};
        QTest::newRow("Q starts the second line")
            << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")
            << QStringList{"ABCDEFGH IJKLMNOP : 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50 ",
                           "QRSTUVWX YZ012345 : 51 52 53 54 55 56 57 58  59 5A 30 31 32 33 34 35 "};
        // Bytes 0 to 13 show as dots in the text part, while 14 and 15 show as their own
        // characters.
        QTest::newRow("bytes below 14 are dots")
            << allBytes(16)
            << QStringList{QStringLiteral(
                   "........ ......\x0E\x0F : 00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F ")};
        // High bytes are read as Latin-1; for example, 0xE4 shows as ä.
        QTest::newRow("high bytes are 8-bit characters")
            << QByteArray("\xE4\xF6\xFC\xDF\xFF   abcdefgh")
            << QStringList{QString::fromUtf8(
                   "äöüßÿ    abcdefgh : E4 F6 FC DF FF 20 20 20  61 62 63 64 65 66 67 68 ")};
        QTest::newRow("15 bytes: no line yet") << QByteArray("ABCDEFGHIJKLMNO") << QStringList{};
    }

    void hexDumpLines()
    {
        QFETCH(QByteArray, received);
        QFETCH(QStringList, lines);
        HexDumpLine line;
        QStringList made;
        // Bytes go in one at a time, and each finished line that add returns is collected.
        for (const char b : received) {
            if (const auto done = line.add(quint8(b)))
                made << *done;
        }
        QCOMPARE(made, lines);
    }

    void textLines_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QStringList>("lines");
        // CR LF yields a single line, not one line for CR and an empty one for LF.
        QTest::newRow("CR LF gives one line, once") << QByteArray("12.5 g\r\n") << QStringList{"12.5 g"};
        QTest::newRow("LF CR as well")
            << QByteArray("12.5 g\n\r13.0 g\n\r") << QStringList{"12.5 g", "13.0 g"};
        QTest::newRow("empty lines are not shown") << QByteArray("a\r\n\r\n\r\nb\r") << QStringList{"a", "b"};
        QTest::newRow("70 characters split after 60") << QByteArray(70, 'x') + "\r\n"
                                                      << QStringList{QString(60, u'x'), QString(10, u'x')};
        // Without a line end, the last 10 stay pending, so only the first 60 come out.
        QTest::newRow("70 characters without line end: only the first 60")
            << QByteArray(70, 'x') << QStringList{QString(60, u'x')};
        // A blank that follows 58 characters ends the line and stays in it, and "next" starts a
        // new line.
        QTest::newRow("a blank after 58 characters breaks the line")
            << QByteArray(58, 'y') + " next\r" << QStringList{QString(58, u'y') + u' ', "next"};
        // 57 y, a blank and "zz" add up to 60 characters, so the line comes out whole at 60 even
        // without a line end.
        QTest::newRow("a blank as 58th character does not")
            << QByteArray(57, 'y') + " zz" << QStringList{QString(57, u'y') + " zz"};
        // Tab, 0x01 and 0x0C are dropped, and the LF still ends the line.
        QTest::newRow("control bytes are left out") << QByteArray("a\tb\x01\x0C"
                                                                  "c\n")
                                                    << QStringList{"abc"};
        QTest::newRow("8-bit characters") << QByteArray("Gr\xFC\xDF"
                                                        "e\r")
                                          << QStringList{QString::fromUtf8("Grüße")};
    }

    void textLines()
    {
        QFETCH(QByteArray, received);
        QFETCH(QStringList, lines);
        TextLine line;
        QStringList made;
        for (const char b : received) {
            if (const auto done = line.add(quint8(b)))
                made << *done;
        }
        QCOMPARE(made, lines);
    }

    void settingsDefaultsWithoutFile()
    {
        // A missing file yields the defaults.
        const QuelboSettings s = QuelboSettings::load(QStringLiteral("/nonexistent/Quelbo2020.ini"));
        QCOMPARE(s.Comport, QStringLiteral("COM1"));
        QCOMPARE(s.Baud, QStringLiteral("9600"));
        QCOMPARE(s.Flags, 0u);
        QCOMPARE(s.Bits, 8);
        QCOMPARE(s.Parity, 'n');
        QCOMPARE(s.Dateiname, QString());
        QCOMPARE(s.Top, 0);
        QCOMPARE(s.Left, 0);
    }

    void settingsSectionsWithoutRegardToCase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QuelboSettings::fileName());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An upper-case section, keys in mixed case, CR LF line ends, Parity=odd and a negative
        // Left must all load.
        file.write("[COMPARAMETER]\r\ncomport=COM12\r\nBAUD=115200\r\nFlags=17\r\nBits=7\r\nParity=odd\r\n"
                   "Dateiname=/tmp/probe.bin\r\n[programmparameter]\r\nTop=40\r\nLeft=-20\r\n");
        file.close();
        const QuelboSettings s = QuelboSettings::load(path);
        QCOMPARE(s.Comport, QStringLiteral("COM12"));
        QCOMPARE(s.Baud, QStringLiteral("115200"));
        QCOMPARE(s.Flags, 17u);
        QCOMPARE(s.Bits, 7);
        QCOMPARE(s.Parity, 'o'); // the first character counts
        QCOMPARE(s.Dateiname, QStringLiteral("/tmp/probe.bin"));
        QCOMPARE(s.Top, 40);
        QCOMPARE(s.Left, -20);

        // Saving keeps the sections the file already has and the lines nobody knows.
        QuelboSettings changed = s;
        changed.Parity = 'e';
        QVERIFY(changed.save(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Counting "omparameter]" without regard to case finds one section, so save wrote into
        // [COMPARAMETER] instead of adding a second section.
        QCOMPARE(text.count(QStringLiteral("omparameter]"), Qt::CaseInsensitive), 1);
        QVERIFY(text.contains(QStringLiteral("Parity=e")));
        QCOMPARE(QuelboSettings::load(path).Parity, 'e');
    }

    void settingsSavedIntoMissingFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new/home/") + QuelboSettings::fileName());
        QuelboSettings s;
        s.Comport = QStringLiteral("COM3");
        s.Flags = 4113;
        // Save creates the missing folders "new/home" before writing, and the flags come back as
        // given.
        QVERIFY(s.save(path));
        const QuelboSettings back = QuelboSettings::load(path);
        QCOMPARE(back.Comport, QStringLiteral("COM3"));
        QCOMPARE(back.Flags, 4113u);
    }

    void startOpensOnTheEleventhTick()
    {
        PortFixture f;
        f.bind(5);
        TerminalLink link(f.ports());
        link.start(QStringLiteral("COM5"));
        // start only schedules the open: ten ticks leave status 0.
        tickTimes(link, 10);
        QCOMPARE(link.status(), 0);
        QCOMPARE(link.connectionText(), QStringLiteral("COM5 Keine Verbindung"));
        // After ten ticks the text reads "10 0", and after the open "0 3": the second number
        // follows the status, and the first is back at 0.
        QCOMPARE(link.tickText(), QStringLiteral("10 0"));
        QVERIFY(link.tick().portsRefreshed);
        QCOMPARE(link.status(), 3);
        QCOMPARE(link.connectionText(), QStringLiteral("Com5: verbunden"));
        QCOMPARE(link.statusText(), QStringLiteral("Status : 3"));
        QCOMPARE(link.tickText(), QStringLiteral("0 3"));
        // A working link is left alone.
        for (int i = 0; i < 30; ++i)
            QVERIFY(!link.tick().portsRefreshed);
    }

    void linkStatus_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // Status 3 goes with an open port, 2 with a listed port that another handle holds, and 0
        // with an unlisted name. "Port" has no digits and shows as COM0.
        QTest::newRow("listed and free") << "COM5" << false << 3 << "Com5: verbunden";
        // A bare number is read as the COM port of that number.
        QTest::newRow("bare number") << "5" << false << 3 << "Com5: verbunden";
        QTest::newRow("listed, in use by another program")
            << "COM5" << true << 2 << "Com5: existiert, kann aber nicht geöffnet werden";
        QTest::newRow("not listed") << "COM6" << false << 0 << "COM6 Keine Verbindung";
        QTest::newRow("no digits") << "Port" << false << 0 << "COM0 Keine Verbindung";
    }

    void linkStatus()
    {
        QFETCH(QString, port);
        QFETCH(bool, inUse);
        QFETCH(int, status);
        QFETCH(QString, text);
        PortFixture f;
        f.bind(5);
        // A second component on the same port holds it open for the "in use" row.
        Tsb_com other(&f.ports());
        other.setPort(5);
        if (inUse)
            QVERIFY(other.OpenCom());
        TerminalLink link(f.ports());
        link.selectPort(port);
        QCOMPARE(link.status(), status);
        // status & 1 ties the open state to the status: 3 is open, 2 and 0 are closed.
        QCOMPARE(link.com().isOpen(), bool(status & 1));
        QCOMPARE(link.connectionText(), text);
    }

    void retriesEveryElevenTicksUntilThePortWorks()
    {
        PortFixture f;
        // The link's own view of the system's list, read again only when the link looks.
        SerialPortList ports(f.filePath(QStringLiteral("comports.ini")), f.home());
        // The link gets this separate list, so a later bind becomes visible only when the link
        // itself reads the list again.
        TerminalLink link(ports);
        link.selectPort(QStringLiteral("COM5"));
        QCOMPARE(link.status(), 0);

        // The adapter is plugged in: the next retry finds it in the list.
        PtyPair& device = f.bind(5);
        int ticks = 0;
        while (link.status() != 3 && ticks < 20) {
            link.tick();
            ++ticks;
        }
        QCOMPARE(link.status(), 3);
        QCOMPARE(ticks, 11);

        // Another program holds the port while the link is reopened: listed, not opened, retried.
        Tsb_com other(&ports);
        other.setPort(5);
        // The link lets go of its handle first so that the other component can take the port.
        // reopen then finds the port listed but held, which is status 2.
        link.com().CloseCom();
        QVERIFY(other.OpenCom());
        link.reopen();
        QCOMPARE(link.status(), 2);
        // A full cycle of 11 ticks while the port is held leaves the status at 2.
        tickTimes(link, 11);
        QCOMPARE(link.status(), 2);
        other.CloseCom();
        // Once the other component releases it, the next cycle opens the port.
        tickTimes(link, 11);
        QCOMPARE(link.status(), 3);
        QVERIFY(link.sendText(QStringLiteral("up"), TerminalLink::LineEnd::None));
        QCOMPARE(device.readMaster(2), QByteArray("up"));
    }

    void receivesHexAndTextLines()
    {
        PortFixture f;
        PtyPair& device = f.bind(5);
        TerminalLink link(f.ports());
        link.selectPort(QStringLiteral("COM5"));
        // One write carries 17 letters and two line ends. The Q stays pending on the hex side,
        // while the text side yields two lines.
        QVERIFY(device.writeMaster("ABCDEFGHIJKLMNOPQ\r\n12.5 g\r\n"));
        const TickReport got = tickUntilLines(link, 1, 2);
        QCOMPARE(got.hexLines,
                 QStringList{"ABCDEFGH IJKLMNOP : 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50 "});
        QCOMPARE(got.textLines, QStringList({"ABCDEFGHIJKLMNOPQ", "12.5 g"}));
        // Far below the burst limit, nothing is reset.
        QVERIFY(!got.burstReset);
    }

    // A pty never reports more than its line discipline holds (4 KiB), so a FIFO stands in for a
    // driver that reports a flood.
    void burstAboveTenThousandBytesResetsTheLink_data()
    {
        QTest::addColumn<int>("waiting");
        QTest::addColumn<bool>("reset");
        QTest::newRow("10000 bytes are read") << 10000 << false;
        QTest::newRow("10001 bytes reset the link") << 10001 << true;
    }

    void burstAboveTenThousandBytesResetsTheLink()
    {
        QFETCH(int, waiting);
        QFETCH(bool, reset);
        PortFixture f;
        const QString fifo = f.filePath(QStringLiteral("flood"));
        // The FIFO is bound as COM5 in place of a pty.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        f.bindPath(5, fifo);
        // Holding the FIFO open keeps its bytes while the link closes and opens it again.
        const int device = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(device >= 0);
        TerminalLink link(f.ports());
        link.selectPort(QStringLiteral("COM5"));
        QCOMPARE(link.status(), 3);

        const QByteArray flood(waiting, 'F');
        QCOMPARE(::write(device, flood.constData(), size_t(flood.size())), ssize_t(waiting));
        const TickReport report = link.tick();
        // waiting is the byte count the tick saw before reading.
        QCOMPARE(report.waiting, waiting);
        QCOMPARE(report.burstReset, reset);
        // Without a reset, every 16 bytes become a hex line (10000 / 16 = 625); with a reset, none
        // do.
        QCOMPARE(report.hexLines.size(), reset ? 0 : waiting / 16);
        // In both cases the link is open again after the tick.
        QCOMPARE(link.status(), 3);

        if (reset) {
            // The count took the flood into the component, and the reset dropped it there: the
            // reopened link receives what comes next, and only that.
            QCOMPARE(::write(device, "ABCDEFGHIJKLMNOP", 16), ssize_t(16));
            QCOMPARE(link.tick().hexLines.size(), 1);
        }
        ::close(device);
    }

    void lostDeviceDropsTheLinkUntilTheNameHasADeviceAgain()
    {
        PortFixture f;
        PtyPair* device = &f.bind(5);
        TerminalLink link(f.ports());
        link.selectPort(QStringLiteral("COM5"));
        QCOMPARE(link.status(), 3);
        tickTimes(link, 20);

        device->closeMaster();
        // With the master closed, the very next tick reports the loss and drops the status to 0.
        const TickReport lost = link.tick();
        QVERIFY(lost.linkLost);
        QCOMPARE(link.status(), 0);
        QVERIFY(!link.com().isOpen());
        QCOMPARE(link.connectionText(), QStringLiteral("COM5 Keine Verbindung"));
        QCOMPARE(link.statusText(), QStringLiteral("Status : 0"));
        // Sending on the dropped link fails and says so in the status text.
        QVERIFY(!link.sendText(QStringLiteral("lost"), TerminalLink::LineEnd::CrLf));
        QCOMPARE(link.statusText(), QStringLiteral("Status : 0, nichts gesendet"));
        // The retries find nothing while the name has no device.
        tickTimes(link, 25);
        QCOMPARE(link.status(), 0);

        // A new pty under the same name, COM5.
        device = &f.bind(5);
        int ticks = 0;
        while (link.status() != 3 && ticks < 20) {
            link.tick();
            ++ticks;
        }
        QCOMPARE(link.status(), 3);
        // The retry count kept running since the loss, so the open can come before a full 11
        // ticks.
        QVERIFY(ticks <= 11);
        QCOMPARE(link.statusText(), QStringLiteral("Status : 3"));
        QVERIFY(link.sendText(QStringLiteral("back"), TerminalLink::LineEnd::None));
        QCOMPARE(device->readMaster(4), QByteArray("back"));
        QVERIFY(device->writeMaster("ABCDEFGHIJKLMNOP"));
        // Received bytes flow on the reopened link.
        QCOMPARE(tickUntilLines(link, 1, 0).hexLines.size(), 1);
    }

    // A device that sends faster than the window can show: each tick takes its budget and leaves the
    // rest waiting, and every byte arrives once, in order.
    void floodIsTakenInBoundedTicksWithNothingLost()
    {
        PortFixture f;
        PtyPair& device = f.bind(5);
        TerminalLink link(f.ports());
        // Each tick may take at most 1000 bytes.
        link.setTickBudget(1000);
        link.selectPort(QStringLiteral("COM5"));
        // The i*7 pattern places each byte value at known offsets, so a drop or repeat whose
        // length is not a multiple of 256 changes the received stream.
        QByteArray flood(48 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < flood.size(); ++i)
            flood[i] = char(i * 7 % 256);
        // The writer runs on its own thread, since the pty cannot take 48 KiB until the ticks
        // drain it.
        std::thread sender([&] { device.writeMaster(flood); });

        // A full line discipline waits before the first tick.
        QTRY_VERIFY(link.com().GetInCount() >= 4095);
        QByteArray received;
        QList<qint64> perTick;
        QDeadlineTimer deadline(20000);
        while (received.size() < flood.size() && !deadline.hasExpired()) {
            const TickReport report = link.tick();
            perTick << report.received;
            for (const QString& line : report.hexLines)
                received += bytesOfHexLine(line);
        }
        sender.join();
        // The first tick, with more than 1000 bytes waiting, takes exactly its budget, and no tick
        // takes more.
        QCOMPARE(perTick.first(), qint64(1000));
        QVERIFY(*std::max_element(perTick.begin(), perTick.end()) <= 1000);
        // Every received byte matches the flood in order, and the totals are equal.
        QCOMPARE(received, flood.left(received.size()));
        QCOMPARE(received.size(), flood.size());
        QCOMPARE(link.status(), 3);
    }

    // Every rate of the baud list reaches the line; one the line cannot run at is told.
    void baudListRatesReachTheLine()
    {
        PortFixture f;
        PtyPair& device = f.bind(5);
        TerminalLink link(f.ports());
        link.selectPort(QStringLiteral("COM5"));
        // 76800 reaches the slave's kernel rate.
        link.changeBaud(QStringLiteral("76800"));
        QCOMPARE(kernelOutputRate(device.slaveFd()), 76800u);
        QCOMPARE(link.connectionText(), QStringLiteral("Com5: verbunden"));

        // "Bd" has no digits and is read as rate 0. The link stays open at 76800 and tells so in
        // the connection text.
        link.changeBaud(QStringLiteral("Bd"));
        QCOMPARE(link.status(), 3);
        QCOMPARE(kernelOutputRate(device.slaveFd()), 76800u);
        QCOMPARE(link.connectionText(),
                 QStringLiteral("Com5: verbunden, Baudrate 0 nicht möglich, läuft mit 76800"));
    }

    void lineSettingsReachThePort_data()
    {
        QTest::addColumn<char>("parity");
        QTest::addColumn<int>("bits");
        QTest::addColumn<tcflag_t>("cflag");
        QTest::newRow("odd parity, 7 bits") << 'o' << 7 << tcflag_t(PARENB | PARODD | CS7);
        QTest::newRow("even parity, 8 bits") << 'e' << 8 << tcflag_t(PARENB | CS8);
        QTest::newRow("no parity, 8 bits") << 'n' << 8 << tcflag_t(CS8);
    }

    void lineSettingsReachThePort()
    {
        QFETCH(char, parity);
        QFETCH(int, bits);
        QFETCH(tcflag_t, cflag);
        PortFixture f;
        PtyPair& device = f.bind(5);
        TerminalLink link(f.ports());
        link.selectPort(QStringLiteral("COM5"));
        // The rate carries a unit, and it still reaches the line as B19200.
        link.changeBaud(QStringLiteral("19200 Bd"));
        link.changeParity(parity);
        link.changeBits(bits);
        QCOMPARE(link.status(), 3);
        // A pty keeps the rate and the odd flag but forces 8 bits without parity; what the component
        // made of its settings shows in full through the same mapping.
        const termios line = device.slaveAttributes();
        QCOMPARE(line.c_cflag & PARODD, cflag & PARODD);
        QCOMPARE(cfgetospeed(&line), speed_t(B19200));
        const Tsb_com& com = link.com();
        const LineSettings set = LineSettings::of(line, com.Baud(), com.Flags(), com.Parity(), com.Bit());
        QCOMPARE(set.attributes.c_cflag & (PARENB | PARODD | CSIZE), cflag);
    }

    void sendsTextWithItsLineEnd_data()
    {
        QTest::addColumn<TerminalLink::LineEnd>("end");
        QTest::addColumn<QByteArray>("bytes");
        // The expected bytes hold 0xE4 for ä, so the text goes out as Latin-1.
        QTest::newRow("Send") << TerminalLink::LineEnd::None << QByteArray("T\xE4r");
        QTest::newRow("<cr>") << TerminalLink::LineEnd::Cr << QByteArray("T\xE4r\r");
        QTest::newRow("<cr><lf>") << TerminalLink::LineEnd::CrLf << QByteArray("T\xE4r\r\n");
    }

    void sendsTextWithItsLineEnd()
    {
        QFETCH(TerminalLink::LineEnd, end);
        QFETCH(QByteArray, bytes);
        PortFixture f;
        PtyPair& device = f.bind(5);
        TerminalLink link(f.ports());
        // Before selectPort no port is open, and sending returns false.
        QVERIFY(!link.sendText(QStringLiteral("closed"), end));
        link.selectPort(QStringLiteral("COM5"));
        QVERIFY(link.sendText(QString::fromUtf8("Tär"), end));
        // One byte more than expected is asked for, so any extra byte fails the comparison.
        QCOMPARE(device.readMaster(bytes.size() + 1, 300), bytes);
    }

    void sendsAFileByteByByte()
    {
        PortFixture f;
        PtyPair& device = f.bind(5);
        const QString path = f.filePath(QStringLiteral("probe.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(allBytes(300));
        file.close();
        TerminalLink link(f.ports());
        link.selectPort(QStringLiteral("COM5"));
        const TerminalLink::FileResult result = link.sendFile(path);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.sent, qint64(300));
        // 301 bytes are asked for within 500 ms, and exactly the 300 of the file arrive.
        QCOMPARE(device.readMaster(301, 500), allBytes(300));
    }

    void fileThatCannotBeSentSendsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing file")
            << "missing.bin" << true << "kann nicht gelesen werden: sie existiert nicht.";
        QTest::newRow("a folder") << "folder" << true << "kann nicht gelesen werden: das ist ein Ordner.";
        // With the port closed, nothing of the 3-byte file goes out, and this is reported as 0 of
        // 3.
        QTest::newRow("port closed") << "probe.bin" << false << "Senden abgebrochen: 0 von 3 Bytes gesendet";
    }

    void fileThatCannotBeSentSendsNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, open);
        QFETCH(QString, error);
        PortFixture f;
        PtyPair& device = f.bind(5);
        // The "folder" row needs a directory at that path.
        QVERIFY(QDir(f.home()).mkdir(QStringLiteral("folder")));
        QFile file(f.filePath(QStringLiteral("probe.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc");
        file.close();
        TerminalLink link(f.ports());
        if (open)
            link.selectPort(QStringLiteral("COM5"));
        const TerminalLink::FileResult result = link.sendFile(f.filePath(name));
        // On failure the actual error text is printed.
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        QCOMPARE(result.sent, qint64(0));
        QCOMPARE(device.readMaster(1, 200), QByteArray());
    }
};

// No widgets are used, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestTerminal)
#include "test_terminal.moc"
