/*
 * Drives the main window through the test-series grid, its buttons and a hidden menu action, and
 * checks which modal windows open and what they write and show. onNextModal arms a zero-delay
 * timer that acts on whatever modal widget is active when it fires. Each test arms that timer
 * before the click that opens the modal, so the step runs inside the modal's own event loop. The
 * herd test nests a second arm inside the first, so the check-in window opens the flock window in
 * turn. Results are gathered into locals and compared only after the outer click returns.
 */
#include "FlockFixture.h"
#include "app/ui/TfrmMain.h"
#include "core/AppFonts.h"
#include "stats/SelectionState.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

namespace {

// Runs `step` on the modal window that opens next.
void onNextModal(std::function<void(QWidget&)> step)
{
    // The zero delay defers the step until an event loop runs, which is the modal's loop once the
    // following click has opened it.
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        // Inside the lambda a failing QVERIFY only returns from the lambda, so the test itself
        // goes on to its later comparisons.
        QVERIFY(modal);
        step(*modal);
    });
}

void click(QWidget& window, const char* name)
{
    auto* button = window.findChild<QPushButton*>(name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// The flock windows as the main window opens them.
class TestFlocksMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The C locale keeps '.' as the decimal separator expected in "1664.75g ø".
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
    }

    void herdeChecksInTheSelectedHouseAndFormularShowsTheFlock()
    {
        // 3331 g weighed for two birds at once: both windows show one average, 6659 g / 4 birds.
        FlockFixture f;
        f.addSeries(4, QDateTime(QDate::currentDate(), QTime(0, 10)), "3331x2 1663 1665");
        SelectionState state;
        TfrmMain window(f.dm, state);
        window.show();
        auto* series = window.findChild<QTableView*>("dbtestseries");
        QTRY_COMPARE(series->model()->rowCount(), 1);
        // Clicking the centre of column 2 selects the only series row, which the herd button then
        // acts on.
        QTest::mouseClick(series->viewport(), Qt::LeftButton, {},
                          series->visualRect(series->model()->index(0, 2)).center());

        QStringList opened;
        QString flockAverage;
        onNextModal([&](QWidget& checkin) {
            opened << checkin.objectName();
            QTest::keyClicks(checkin.findChild<QLineEdit*>("e_name"), "Herbst");
            QTest::keyClicks(checkin.findChild<QLineEdit*>("e_herrkunft"), "Nord");
            QTest::keyClicks(checkin.findChild<QLineEdit*>("e_rasse"), "Pute");
            click(checkin, "btn_Speichern");
            // Armed before btnformular is clicked so it catches the flock window opened from
            // within the check-in window.
            onNextModal([&](QWidget& flocks) {
                opened << flocks.objectName();
                const QTableWidgetItem* average =
                    flocks.findChild<QTableWidget*>("statistikgrid12")->item(2, 1);
                // A missing cell leaves the string empty, so the comparison below fails instead of
                // dereferencing null; 3331 + 1663 + 1665 = 6659 g.
                flockAverage = average ? average->text() : QString();
                flocks.close();
            });
            click(checkin, "btnformular");
        });
        click(window, "bnthorde");

        QCOMPARE(opened, (QStringList{"frmhordecheckin", "frmHorde"}));
        QCOMPARE(f.value("SELECT description FROM flocks WHERE number = 4").toString(), QString("Herbst"));
        QCOMPARE(f.count("SELECT scount FROM statistic WHERE houeses_id = 4"), 4);
        QCOMPARE(flockAverage, QString("1664.75g ø"));
        QCOMPARE(window.findChild<QTableWidget*>("statistikgrid1")->item(1, 1)->text(), flockAverage);
        // The series grid shows the flock's name now.
        QTRY_COMPARE(window.findChild<QTableView*>("dbtestseries")->model()->index(0, 1).data().toString(),
                     QString("Herbst"));
    }

    void stallbezeichnungOpensTheHousesList()
    {
        FlockFixture f;
        SelectionState state;
        TfrmMain window(f.dm, state);
        window.show();
        QAction* entry = window.findChild<QAction*>("Stallbezeichnung1");
        QVERIFY(entry);
        // A hidden action can still be triggered directly.
        QVERIFY(!entry->isVisible()); // a service entry
        QString opened;
        onNextModal([&](QWidget& houses) {
            opened = houses.objectName();
            houses.close();
        });
        entry->trigger();
        QCOMPARE(opened, QString("frmhouseslist"));
    }
};

QTEST_MAIN(TestFlocksMain)
#include "test_flocks_main.moc"
