#include "GrowthFixture.h"
#include "app/ui/TfrmMain.h"
#include "core/AppFonts.h"
#include "core/Settings.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockStore.h"
#include "flocks/ui/TfrmHorde.h"
#include "growth/CurveStore.h"
#include "growth/FlockTargets.h"
#include "growth/ui/GrowthFlockWindow.h"
#include "stats/SelectionState.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

template <typename T> T* child(QWidget& window, const QString& name)
{
    T* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no widget %s", qPrintable(name));
    return widget;
}

void follow(FlockFixture& f, int flock, const QString& curve)
{
    FlockTargets::set(f.dm.con(), flock, FlockTarget{CurveStore(f.dm.con()).load(curve)->id, 42, false, 1});
}

// Selects the grid's rows `rows` as Ctrl and the mouse do.
void selectRows(TfrmHorde& window, const QList<int>& rows)
{
    auto* grid = child<QTableView>(window, "dbhorde");
    grid->selectionModel()->clearSelection();
    for (const int r : rows)
        grid->selectionModel()->select(grid->model()->index(r, 1),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

class TestInsightUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
    }

    void alarmsInTheFlockWindowAndTheStatusBar()
    {
        FlockFixture f;
        // Last weighed on 2026-03-21, long before today.
        const int flock = addBroilerFlock(f, 20, 1.0, QDate(2026, 3, 1));
        const qint64 old = QDate(2026, 3, 21).daysTo(QDate::currentDate());
        // The main window speaks English, the language of a fresh home.
        const QString expected = QString("not weighed for %1 days").arg(old);
        SelectionState state;
        TfrmMain main(f.dm, state);
        main.show();
        auto* panel = child<QLabel>(*main.statusBar(), "StatusPanel1");
        // Neither a curve nor a limit: the status bar is as it always was.
        QTRY_VERIFY(!child<QLabel>(*main.statusBar(), "StatusPanel0")->text().isEmpty());
        QCOMPARE(panel->text(), QString());

        // A limit set: every open flock is watched. (The fixture's birds at ±10 % may fall
        // out of the band by a gram; 50 % keeps the uniformity out of this test.)
        Settings settings = f.dm.settings();
        settings.file().writeString("Growth", "alarmuniformity", "50");
        main.FormActivate();
        QCOMPARE(panel->text(), "Flock Broiler 12: " + expected);

        TfrmHorde window(f.dm, state);
        window.setAddition(std::make_unique<GrowthFlockWindow>(window, f.dm, state));
        window.show();
        auto* alarms = child<QLabel>(window, "flockAlarms");
        QVERIFY(alarms->isVisible());
        QCOMPARE(alarms->text(), expected);

        // Checked out, the flock raises nothing, here or in the status bar.
        FlockStore(f.dm.con()).update(flock, [&] {
            FlockMasterData data = masterDataOf(*flockById(f.dm.con(), flock));
            data.checkout = QDate(2026, 3, 22);
            return data;
        }());
        window.dbhordeCellClick();
        QVERIFY(!alarms->isVisible());
        main.FormActivate();
        QCOMPARE(panel->text(), QString());
    }

    void compareReachAndReportFromTheGrid()
    {
        FlockFixture f;
        const int a = addBroilerFlock(f, 12, 1.0, QDate(2026, 1, 1));
        FlockStore(f.dm.con()).update(a, [&] {
            FlockMasterData data = masterDataOf(*flockById(f.dm.con(), a));
            data.checkout = QDate(2026, 1, 20);
            return data;
        }());
        const int b = addBroilerFlock(f, 9, 1.08, QDate(2026, 2, 1));
        follow(f, b, "Beispiel Broiler");
        SelectionState state;
        TfrmHorde window(f.dm, state);
        auto growth = std::make_unique<GrowthFlockWindow>(window, f.dm, state);
        GrowthFlockWindow& insight = *growth;
        int reported = 0;
        insight.setReport([&](const FlockRow& flock) { reported = flock.id; });
        window.setAddition(std::move(growth));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // One flock is no comparison.
        selectRows(window, {0});
        child<QAction>(window, "Vergleichen")->trigger();
        QCOMPARE(f.responder.texts().last(), QString("Wählen Sie zwei bis sechs Herden zum Vergleichen"));

        // The open flock first in the grid: it is the one the others are measured against.
        selectRows(window, {0, 1});
        int rows = 0;
        QString difference;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto* table = child<QTableWidget>(*dialog, "differences");
            rows = table->rowCount();
            difference = table->item(0, 2)->text();
            QVERIFY(!child<QLabel>(*dialog, "compareChart")->pixmap().isNull());
            dialog->close();
        });
        child<QAction>(window, "Vergleichen")->trigger();
        QCOMPARE(rows, 9);                                           // days of age 1 to 9
        QVERIFY2(difference.contains("(-"), qPrintable(difference)); // the first flock is 8 % heavier

        // "Wann erreicht?" for 1000 g, then "Bericht" of the selected flock.
        window.flocksGrid().setCurrentIndex(window.flocksGrid().model()->index(0, 1));
        window.dbhordeCellClick();
        f.responder.answerTextsFor("flock-reach", {"1000"});
        child<QAction>(window, "WannErreicht")->trigger();
        const QStringList lines = child<QLabel>(window, "growthValues")->text().split('\n');
        QVERIFY2(lines.last().startsWith("1000 g erreicht: Tag "), qPrintable(lines.last()));
        child<QAction>(window, "Bericht")->trigger();
        QCOMPARE(reported, b);
    }
};

QTEST_MAIN(TestInsightUi)
#include "test_insight_ui.moc"
