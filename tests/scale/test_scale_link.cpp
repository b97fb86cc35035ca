// The link to the scale on real bytes: a pseudo-terminal stands in for the scale's adapter, which
// goes away while the port is open and comes back under the same name.
#include "PtyPair.h"
#include "i18n/TProtokoll.h"
#include "scale/ScaleLink.h"
#include "scale/Telegram.h"
#include "serial/SerialPortList.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestScaleLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portThatFailsIsDroppedAndOpenedAgain()
    {
        QTemporaryDir home;
        const QString mapFile = home.filePath(QStringLiteral("comports.ini"));
        auto adapter = std::make_unique<PtyPair>();
        adapter->bind(mapFile, 7);
        SerialPortList ports(mapFile, home.path());
        TProtokoll log(home.path());
        log.SetJedenTagNeueDatei(true); // one file a day, as the program keeps it
        ScaleLink link(ports, log);
        QSignalSpy telegrams(&link, &ScaleLink::telegram);
        QSignalSpy broken(&link, &ScaleLink::broken);
        const auto noWait = [](int) {};

        QVERIFY(link.opencomport(QStringLiteral("COM7"), noWait));
        link.startTicks();
        link.portWatchdog = ScaleLink::WatchdogAfterByte;
        QVERIFY(adapter->writeMaster(Telegram::frame("V1.9.2")));
        QTRY_COMPARE(telegrams.size(), 1);
        QCOMPARE(link.status(), ScaleLink::PortListed | ScaleLink::PortOpen | ScaleLink::TelegramReceived);

        // Pulled: the link breaks at once, not when a reply times out 5 s later or the port list
        // is looked at again.
        adapter->closeMaster();
        QTRY_COMPARE_WITH_TIMEOUT(broken.size(), 1, 1000);
        QCOMPARE(link.status(), 0);
        QVERIFY(!link.com().isOpen());
        QVERIFY(!link.opencomport(QStringLiteral("COM7"), noWait));

        // Plugged in again under the same name.
        adapter = std::make_unique<PtyPair>();
        adapter->bind(mapFile, 7);
        ports.refresh();
        QVERIFY(link.opencomport(QStringLiteral("COM7"), noWait));
        link.send_command(QByteArray("S\0", 2));
        QCOMPARE(adapter->readMaster(5), Telegram::frame(QByteArray("S\0", 2)));
        QVERIFY(adapter->writeMaster(Telegram::frame(QByteArray("S\0\4ABCD", 7))));
        QTRY_COMPARE(telegrams.size(), 2);
        QCOMPARE(telegrams.last().first().toByteArray(), QByteArray("S\0\4ABCD", 7));
        QCOMPARE(broken.size(), 1);

        QFile logFile(home.filePath(QStringLiteral("Protokoll/P") +
                                    QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                    QStringLiteral(".txt")));
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(logFile.readAll()).contains(QStringLiteral("Comport getrennt COM7")));
    }

    // A read-out that was killed leaves the scale's last answer on the line; the next program opens
    // the port into it.
    void answerLeftOnTheLineDoesNotFailTheOpening()
    {
        QTemporaryDir home;
        const QString mapFile = home.filePath(QStringLiteral("comports.ini"));
        PtyPair adapter;
        adapter.bind(mapFile, 7);
        SerialPortList ports(mapFile, home.path());
        TProtokoll log(home.path());
        ScaleLink link(ports, log);
        QSignalSpy telegrams(&link, &ScaleLink::telegram);
        link.startTicks();
        QVERIFY(adapter.writeMaster(Telegram::frame(QByteArray("i\0\x36\0", 4) + QByteArray(128, '\x8a'))));
        // The opening waits as the read-out does, receiving meanwhile.
        QVERIFY(link.opencomport(QStringLiteral("COM7"), [](int ms) { QTest::qWait(ms); }));
        QCOMPARE(telegrams.size(), 1);
        QVERIFY(link.has(ScaleLink::TelegramReceived));
    }
};

QTEST_GUILESS_MAIN(TestScaleLink)
#include "test_scale_link.moc"
