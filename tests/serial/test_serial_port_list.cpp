/*
 * Tests SerialPortList by building a fake device tree under a temporary root, then checking which
 * COM numbers the list holds and which device path each one resolves to. buildTree writes the dev
 * nodes, the sysfs type files and the symlinks. An optional map file written by writeMap binds
 * numbers explicitly. listing turns the list back into "COMn=path" strings that can be compared
 * with the expected rows. A PtyPair checks that a port whose peer hangs up leaves the list after a
 * refresh, and portNumberOf is tested on its own for how it reads a number out of a name.
 */
#include "serial/SerialPortList.h"

#include "PtyPair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A fake machine under `root`. Each entry names a node under dev: "ttyS0:4" also gives the UART's
// sysfs type, "serial/by-id/x->../../ttyUSB0" is a symlink.
void buildTree(const QString& root, const QStringList& devices)
{
    // Every node, type file and link lands under root, so nothing outside the temporary directory
    // is touched.
    const QDir dev(QDir(root).filePath(QStringLiteral("dev")));
    for (const QString& entry : devices) {
        // The name is cut at ':' before '->', so "ttyS0:4" yields "ttyS0" and
        // "serial/by-id/x->../../ttyUSB0" yields "serial/by-id/x".
        const QString name = entry.section(QLatin1Char(':'), 0, 0).section(QStringLiteral("->"), 0, 0);
        // Creates the parents of nested names such as dev/serial/by-id before the node or link is
        // made.
        QDir().mkpath(QFileInfo(dev.filePath(name)).path());
        if (entry.contains(QStringLiteral("->"))) {
            // Everything after the first "->" is the link target; a relative target such as
            // "../../ttyUSB0" is resolved from the link's own folder and so points at dev/ttyUSB0.
            QVERIFY(QFile::link(entry.section(QStringLiteral("->"), 1), dev.filePath(name)));
            continue;
        }
        QFile node(dev.filePath(name));
        QVERIFY(node.open(QIODevice::WriteOnly));
        // Only entries with a type get a sys/class/tty file; "ttyS2" without one stays a bare
        // node, which the expected rows treat like a UART of type 0.
        if (entry.contains(QLatin1Char(':'))) {
            const QString sys = QDir(root).filePath(QStringLiteral("sys/class/tty/") + name);
            QDir().mkpath(sys);
            QFile type(sys + QStringLiteral("/type"));
            QVERIFY(type.open(QIODevice::WriteOnly));
            // "ttyS0:4" writes "4" and a newline into the type file.
            type.write(entry.section(QLatin1Char(':'), 1).toLatin1() + '\n');
        }
    }
}

// "COMn=<device relative to root>" in the order of names().
QStringList listing(const SerialPortList& list, const QString& root)
{
    QStringList entries;
    for (const QString& name : list.names()) {
        // Goes back from the name to its number, so "COM3" asks devicePath(3); the absolute result
        // is shown relative to root, as "dev/ttyUSB0".
        const QString device = list.devicePath(SerialPortList::portNumberOf(name));
        entries.append(name + QLatin1Char('=') + QDir(root).relativeFilePath(device));
    }
    return entries;
}

QString writeMap(const QString& folder, const QString& text)
{
    const QString path = QDir(folder).filePath(QStringLiteral("comports.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
    return path;
}
} // namespace

class SerialPortListTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // init runs before every test function and every data row, so each row builds its tree in
        // a new, empty root.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void discoveredDevicesAreNumberedByKindAndIndex_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("expected");

        // The rows follow slots by index: ttyS<n> at COM(n+1) if its type is not 0, ttyUSB<n> at
        // COM(n+3), ttyACM<n> at COM(n+20) and rfcomm<n> at COM(n+40).
        QTest::newRow("uarts only when the kernel found them")
            << QStringList{"ttyS0:4", "ttyS1:0", "ttyS2", "ttyS3:4"}
            << QStringList{"COM1=dev/ttyS0", "COM4=dev/ttyS3"};
        QTest::newRow("each kind at its own number")
            << QStringList{"ttyS0:4", "ttyUSB0", "ttyUSB1", "ttyACM0", "rfcomm0"}
            << QStringList{"COM1=dev/ttyS0", "COM20=dev/ttyACM0", "COM3=dev/ttyUSB0", "COM4=dev/ttyUSB1",
                           "COM40=dev/rfcomm0"};
        // ttyUSB0 wants COM3, held by ttyS2, and finds COM4 held as well, so it gets COM5; ttyUSB1
        // then skips 4 and 5 and gets COM6.
        QTest::newRow("a taken number moves upward")
            << QStringList{"ttyS0:4", "ttyS1:4", "ttyS2:4", "ttyS3:4", "ttyUSB0", "ttyUSB1"}
            << QStringList{"COM1=dev/ttyS0", "COM2=dev/ttyS1",   "COM3=dev/ttyS2",
                           "COM4=dev/ttyS3", "COM5=dev/ttyUSB0", "COM6=dev/ttyUSB1"};
        // ttyUSB17 takes COM20 before ttyACM0 can, which moves to 21; ttyACM20 takes COM40 and
        // pushes rfcomm0 to 41.
        QTest::newRow("earlier kinds win a contested number")
            << QStringList{"rfcomm0", "ttyACM20", "ttyACM0", "ttyUSB17"}
            << QStringList{"COM20=dev/ttyUSB17", "COM21=dev/ttyACM0", "COM40=dev/ttyACM20",
                           "COM41=dev/rfcomm0"};
        // ttyS11 takes COM12; ttyUSB9 then wants 12 and gets 13, and ttyUSB10 wants 13 and gets
        // 14, which only holds if USB9 is placed before USB10.
        QTest::newRow("indexes count as numbers, not as text")
            << QStringList{"ttyS11:4", "ttyUSB10", "ttyUSB9"}
            << QStringList{"COM12=dev/ttyS11", "COM13=dev/ttyUSB9", "COM14=dev/ttyUSB10"};
        QTest::newRow("names sort as text")
            << QStringList{"ttyS1:4", "ttyUSB7"} << QStringList{"COM10=dev/ttyUSB7", "COM2=dev/ttyS1"};
        // A kind without an index, letters or a suffix where the index should be, other prefixes
        // and an index too large for a number all give no port.
        QTest::newRow("other nodes are no ports")
            << QStringList{"ttyS",    "ttyUSBx", "ttyUSB0.old",      "tty0",
                           "ttyAMA0", "console", "ttyUSB99999999999"}
            << QStringList{};
    }

    void discoveredDevicesAreNumberedByKindAndIndex()
    {
        QFETCH(QStringList, devices);
        buildTree(m_dir->path(), devices);

        const SerialPortList list({}, m_dir->path());
        QTEST(listing(list, m_dir->path()), "expected");
    }

    void mapBindsNumbersExplicitly_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("map"); // "@" stands for the fake root
        QTest::addColumn<QStringList>("expected");

        // ttyUSB0 would be found at COM3; the map hands COM3 to pty5, and ttyUSB0 is dropped
        // rather than moved up.
        QTest::newRow("a mapped number replaces the device found there")
            << QStringList{"ttyUSB0", "pty5"} << "[Ports]\nCOM3=@/dev/pty5\n"
            << QStringList{"COM3=dev/pty5"};
        QTest::newRow("a map adds numbers") << QStringList{"ttyUSB0", "pty5"} << "[Ports]\nCOM7=@/dev/pty5\n"
                                            << QStringList{"COM3=dev/ttyUSB0", "COM7=dev/pty5"};
        // The key matches regardless of case and of spaces around '='; ttyUSB1 keeps its own slot
        // COM4 while ttyUSB0 leaves COM3.
        QTest::newRow("a mapped device is listed under its mapped number only")
            << QStringList{"ttyUSB0", "ttyUSB1"} << "[Ports]\nCom12 = @/dev/ttyUSB0\n"
            << QStringList{"COM12=dev/ttyUSB0", "COM4=dev/ttyUSB1"};
        // The link and ttyUSB0 count as one device, so ttyUSB0 does not appear again at COM3, and
        // the listed path is the link.
        QTest::newRow("also when mapped through a symlink")
            << QStringList{"ttyUSB0", "serial/by-id/usb-adapter->../../ttyUSB0"}
            << "[Ports]\nCOM12=@/dev/serial/by-id/usb-adapter\n"
            << QStringList{"COM12=dev/serial/by-id/usb-adapter"};
        // ttyUSB0 and ttyUSB1 sit at the mapped COM3 and COM4, so they are dropped although the
        // mapped devices are missing; only ttyUSB2 at COM5 is left.
        QTest::newRow("a mapped number whose device is gone is not listed")
            << QStringList{"ttyUSB0", "ttyUSB1", "ttyUSB2"}
            << "[Ports]\nCOM3=@/dev/pts/99\nCOM4=\nCOM30=@/dev/gone\n"
            << QStringList{"COM5=dev/ttyUSB2"};
        // Lines before any section and under [Other] are ignored, "[ ports ]" still counts, '#'
        // and ';' lines are skipped even when indented, COMX, COM0, LPT5 and a line without '='
        // are dropped, and of the two com6 lines the later one wins.
        QTest::newRow("only the Ports section, comments skipped, last line wins")
            << QStringList{"pty5", "pty6"}
            << "COM1=@/dev/pty5\n[Other]\nCOM2=@/dev/pty5\n[ ports ]\n# COM3=@/dev/pty5\n  ; "
               "COM4=@/dev/pty5\n"
               "COMX=@/dev/pty5\nCOM0=@/dev/pty5\nLPT5=@/dev/pty5\nCOM5\ncom6=@/dev/pty5\nCOM6=@/dev/pty6\n"
            << QStringList{"COM6=dev/pty6"};
    }

    void mapBindsNumbersExplicitly()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, map);
        buildTree(m_dir->path(), devices);

        // replace changes map in place, so the '@' markers hold the temporary root before the file
        // is written.
        const SerialPortList list(writeMap(m_dir->path(), map.replace(QLatin1Char('@'), m_dir->path())),
                                  m_dir->path());
        QTEST(listing(list, m_dir->path()), "expected");
    }

    // A simulated scale that hangs up leaves the list, which is how the read-out notices.
    void portLeavesTheListWhenItsDeviceHangsUp()
    {
        PtyPair scale;
        QVERIFY(scale.isValid());
        SerialPortList list(writeMap(m_dir->path(), "[Ports]\nCOM7=" + scale.slavePath() + "\n"),
                            m_dir->path());
        QCOMPARE(list.names(), QStringList{"COM7"});
        QCOMPARE(list.devicePath(7), scale.slavePath());

        // Closing the master hangs up the slave; the list notices this only on refresh, so the
        // checks come after it.
        scale.closeMaster();
        list.refresh();
        QCOMPARE(list.count(), 0);
        QVERIFY(!list.contains(7));
        QVERIFY(list.devicePath(7).isEmpty());
    }

    void portNumberKeepsTheDigits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");

        // Every digit in the name counts in order, so "x1y2" reads as 12, while a name without
        // digits or with more digits than a number holds gives 0.
        QTest::newRow("COM7") << "COM7" << 7;
        QTest::newRow("bare number") << "7" << 7;
        QTest::newRow("above 9") << "COM12" << 12;
        QTest::newRow("no digits") << "COM" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("scattered digits") << "x1y2" << 12;
        QTest::newRow("too many digits for a number") << "COM99999999999" << 0;
    }

    void portNumberKeepsTheDigits()
    {
        QFETCH(QString, name);
        QTEST(SerialPortList::portNumberOf(name), "number");
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs this test object with the given command line; qExec returns 0 when every test passed.
int runSerialPortListTest(int argc, char* argv[])
{
    SerialPortListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_serial_port_list.moc"
