// The read-out window as the service technician uses it in debug mode, against the simulated scale
// on a pseudo-terminal.
#include "DialogResponder.h"
#include "SimulatedScale.h"
#include "TempProgramHome.h"
#include "data/Tdm.h"
#include "scale/ui/TfrmScale.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestReadoutWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bluetoothTestShowsTheFirstThreeBytesOfTheAnswer()
    {
        TempProgramHome home;
        SimulatedScale scale(home, {}, 7, SimulatedScale::Setting::BareNumber);
        QVERIFY(scale.start());
        DialogResponder dialogs;
        Tdm dm(home.home());
        TfrmScale window(dm);
        window.setDebugMode(true);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(window.flow().step(), 31, 20000);

        // Two characters typed into the test fields go out with the fifth test button; the scale
        // echoes the telegram, and its command letter is one of the three characters shown.
        QTest::keyClicks(window.findChild<QLineEdit*>("edTest1"), "x");
        QTest::keyClicks(window.findChild<QLineEdit*>("edTest2"), "y");
        dialogs.clear();
        QTest::mouseClick(window.findChild<QPushButton*>("btnTestTexts"), Qt::LeftButton);
        QTRY_COMPARE(dialogs.requests().size(), 1);
        QCOMPARE(scale.sim.received().last(), QByteArray("Axy\x01"));
        QCOMPARE(dialogs.requests()[0].kind, DialogRequest::Kind::Plain);
        QCOMPARE(dialogs.requests()[0].text, QString("A x y "));
        window.close();
    }
};

QTEST_MAIN(TestReadoutWindow)
#include "test_readout_window.moc"
