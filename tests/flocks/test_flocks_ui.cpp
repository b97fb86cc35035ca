#include "FlockFixture.h"
#include "core/AppFonts.h"
#include "flocks/FlockCheckin.h"
#include "flocks/HousesList.h"
#include "flocks/ui/TfrmHorde.h"
#include "flocks/ui/Tfrmhordecheckin.h"
#include "flocks/ui/Tfrmhouseslist.h"
#include "stats/SelectionState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

template <typename T> T* child(QWidget& window, const QString& name)
{
    T* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no widget %s", qPrintable(name));
    return widget;
}

void click(QWidget& window, const QString& name)
{
    QTest::mouseClick(child<QAbstractButton>(window, name), Qt::LeftButton);
}

// Clicks into row `row` of a grid.
void clickRow(QTableView* grid, int row, int column = 1)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class TestFlocksUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
    }

    void housesListLearnsFiltersAndEdits()
    {
        FlockFixture f;
        f.addSeries(2, QDateTime(QDate(2026, 3, 1), QTime(6, 0)), "1000", "AAAA-0001");
        f.addSeries(5, QDateTime(QDate(2026, 3, 1), QTime(6, 0)), "1000", "BBBB-0002");
        Tfrmhouseslist window(f.dm);
        window.show();
        auto* grid = child<QTableView>(window, "dbhouseslist");
        auto* houses = child<QComboBox>(window, "cbhouse");
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(houses->count(), 2);
        QCOMPARE(houses->currentText(), QString("5"));
        QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QString("Farmbeschreibung"));

        click(window, "btnRefresh1");
        QCOMPARE(grid->model()->rowCount(), 2);
        houses->setFocus();
        QTest::keyClick(houses, Qt::Key_Up); // house 2
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QString("AAAA-0001"));

        // "Bearbeiten" without a row does nothing; with a row it asks, then takes the text.
        HousesList(f.dm).setDescription(1, "Alter Stall");
        f.responder.answerFor("house-edit", mrYes);
        f.responder.answerTextsFor("house-description", {""});
        clickRow(grid, 0);
        click(window, "btnedit");
        QCOMPARE(f.responder.requests().size(), 2);
        QCOMPARE(f.responder.requests()[0].text, QString("Wollen Sie die Stallbeschreibung bearbeiten?"));
        QCOMPARE(f.responder.requests()[1].inputText, QString());
        QCOMPARE(HousesList(f.dm).entries()[0].description, QString());
        QCOMPARE(grid->model()->rowCount(), 2); // the full list again
    }

    void editAsksOnlyForARowAndNeinKeepsTheText()
    {
        FlockFixture f;
        Tfrmhouseslist window(f.dm);
        window.show();
        click(window, "btnedit");
        QVERIFY(f.responder.requests().isEmpty());

        f.addSeries(2, QDateTime(QDate(2026, 3, 1), QTime(6, 0)), "1000");
        click(window, "btnRefresh1");
        HousesList(f.dm).setDescription(1, "Alter Stall");
        f.responder.answerFor("house-edit", mrNo);
        clickRow(child<QTableView>(window, "dbhouseslist"), 0);
        click(window, "btnedit");
        QCOMPARE(f.responder.requests().size(), 1);
        QCOMPARE(HousesList(f.dm).entries()[0].description, QString("Alter Stall"));
        QCOMPARE(child<QTableView>(window, "dbhouseslist")->model()->index(0, 3).data().toString(),
                 QString("Alter Stall")); // reloaded
    }

    void checkinStoresWhatWasTyped()
    {
        FlockFixture f;
        const QDate today = QDate::currentDate();
        f.addSeries(3, QDateTime(today, QTime(0, 30)), "1000 1100");
        SelectionState state;
        Tfrmhordecheckin window(f.dm, state);
        window.show();
        QCOMPARE(child<QDateEdit>(window, "dtpschlupf")->date(), today.addDays(-14));

        click(window, "btn_Speichern");
        QVERIFY(child<QLabel>(window, "lbl_nohouse")->isVisible());
        QCOMPARE(f.responder.texts(), QStringList{"Es befinden sich keine keine Daten"});

        state.DatenbankData.house = 3;
        QTest::keyClicks(child<QLineEdit>(window, "e_name"), "Sommer");
        QTest::keyClicks(child<QLineEdit>(window, "e_herrkunft"), "Nord");
        QTest::keyClicks(child<QLineEdit>(window, "e_rasse"), "Pute");
        auto* end = child<QDateEdit>(window, "dtpend");
        QVERIFY(!end->isVisible());
        click(window, "checkoutaktiv");
        QVERIFY(end->isVisible());
        f.responder.clear();
        click(window, "btn_Speichern");
        QCOMPARE(f.responder.texts(), QStringList{"Sie haben erfolgreich Ihre Herdenstammdaten gespeichert"});
        QCOMPARE(f.value("SELECT description FROM flocks WHERE number = 3").toString(), QString("Sommer"));
        QCOMPARE(f.value("SELECT check_out FROM flocks").toString(), today.toString("yyyy-MM-dd"));
        QCOMPARE(f.count("SELECT scount FROM statistic WHERE houeses_id = 3"), 2);
    }

    void flockWindowShowsTheNewestDayAndChecksOut()
    {
        FlockFixture f;
        f.addDays(6, QDate(2026, 2, 1), 30);
        FlockCheckin(f.dm).store(6, {"Winter", "Nord", "Huhn", QDate(2026, 1, 31), QDate(2026, 2, 1), {}});
        SelectionState state;
        state.ScaleName = "Waage";
        TfrmHorde window(f.dm, state);
        window.show();
        QCOMPARE(window.size(), QSize(1255, 520));
        auto* grid = child<QTableView>(window, "dbhorde");
        QVERIFY(grid->isColumnHidden(0));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QString("Bezeichnung"));
        auto* stats = child<QTableWidget>(window, "statistikgrid12");
        QCOMPARE(stats->item(1, 0)->text(), QString("Max"));
        QCOMPARE(stats->item(1, 1)->text(), QString("1502g")); // day 30: 40 + 50·29 + 12
        QCOMPARE(child<QWidget>(window, "gbstatistic")->property("title").toString(),
                 QString("Waage - Statistik der letzten Messreihe"));
        const QImage chart = child<QLabel>(window, "imgdiagram")->pixmap().toImage();
        QCOMPARE(chart.size(), QSize(765, 317));
        QCOMPARE(chart.pixelColor(50, 317 - 30), QColor(Qt::black));

        // Pop-up menu on the grid, "Checkout", a date typed in the box.
        const QDate out(2026, 3, 15);
        f.responder.answerTextsFor("flock-checkout", {QLocale().toString(out, QLocale::ShortFormat)});
        clickRow(grid, 0);
        const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(f.value("SELECT check_out FROM flocks").toString(), QString("2026-03-15"));
        QCOMPARE(f.responder.requestsWithId("flock-checkout").first().text,
                 QString("Geben Sie das Check-out Datum ein, um den Stall freizugeben."));

        // A text that is no date changes nothing.
        f.responder.answerTextsFor("flock-checkout", {"gestern"});
        QApplication::sendEvent(grid->viewport(), &event);
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(f.value("SELECT check_out FROM flocks").toString(), QString("2026-03-15"));
    }
};

QTEST_MAIN(TestFlocksUi)
#include "test_flocks_ui.moc"
