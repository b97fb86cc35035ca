#include "GrowthFixture.h"
#include "app/ui/TfrmMain.h"
#include "core/AppFonts.h"
#include "core/Settings.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockStore.h"
#include "flocks/ui/TfrmHorde.h"
#include "growth/CurveStore.h"
#include "growth/ExampleCurves.h"
#include "growth/FlockTargets.h"
#include "growth/ui/GrowthFlockWindow.h"
#include "stats/SelectionState.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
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

// A flock of `house` hatched on `hatched`, weighed on the days of age `ages` on the example broiler
// curve, checked out on `checkout` when given.
int weighedFlock(FlockFixture& f, const QString& name, int house, const QDate& hatched,
                 const QList<int>& ages, std::optional<QDate> checkout = std::nullopt)
{
    const GrowthCurve curve = ExampleCurves::broilerCurve();
    for (const int age : ages) {
        const double target = *curve.targetAt(age);
        f.addSeries(house, QDateTime(hatched.addDays(age), QTime(7, 0)),
                    QString("%1 %2 %3")
                        .arg(std::lround(target * 0.97))
                        .arg(std::lround(target))
                        .arg(std::lround(target * 1.03)));
    }
    FlockCheckin checkin(f.dm);
    checkin.store(quint32(house), FlockMasterData{name, "Hatchery", "Broiler", hatched, hatched, checkout});
    return checkin.flockId();
}

// Runs `work` on the modal dialog that the next step opens.
void onDialog(const std::function<void(QWidget&)>& work)
{
    QTimer::singleShot(0, [work] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        work(*dialog);
    });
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
        QString difference, missing, alone;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto* table = child<QTableWidget>(*dialog, "differences");
            rows = table->rowCount();
            difference = table->item(0, 2)->text();
            missing = table->item(9, 1)->text();
            alone = table->item(9, 2)->text();
            QVERIFY(!child<QLabel>(*dialog, "compareChart")->pixmap().isNull());
            dialog->close();
        });
        child<QAction>(window, "Vergleichen")->trigger();
        QCOMPARE(rows, 12);                                          // days of age 1 to 12
        QVERIFY2(difference.contains("(-"), qPrintable(difference)); // the first flock is 8 % heavier
        // Day 10: the open flock was not weighed yet; the other keeps its value, without difference.
        QCOMPARE(missing, QString("–"));
        QVERIFY2(!alone.isEmpty() && !alone.contains('(') && alone != "–", qPrintable(alone));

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

    void reachSaysWhyNot_data()
    {
        QTest::addColumn<bool>("curve");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("line");
        QTest::newRow("past the curve's end")
            << true << "4000"
            << QString("4000 g erreicht: - (die Zielkurve endet an Tag 56 bei %1 g)")
                   .arg(fixedText(*ExampleCurves::broilerCurve().targetAt(56), 0));
        QTest::newRow("no curve, beyond 14 days")
            << false << "2500"
            << "2500 g erreicht: - (ohne Zielkurve keine Prognose über 14 Tage nach der letzten Wiegung)";
        QTest::newRow("no curve, within 14 days") << false << "150"
                                                  << "150 g erreicht: Tag ";
    }

    // A four-day-old flock: "Wann erreicht?" says when, or why it cannot say.
    void reachSaysWhyNot()
    {
        QFETCH(bool, curve);
        QFETCH(QString, weight);
        QFETCH(QString, line);
        FlockFixture f;
        const int flock = addBroilerFlock(f, 4);
        if (curve)
            follow(f, flock, "Beispiel Broiler");
        SelectionState state;
        TfrmHorde window(f.dm, state);
        window.setAddition(std::make_unique<GrowthFlockWindow>(window, f.dm, state));
        window.show();
        f.responder.answerTextsFor("flock-reach", {weight});
        child<QAction>(window, "WannErreicht")->trigger();
        const QString shown = child<QLabel>(window, "growthValues")->text().split('\n').last();
        QVERIFY2(shown.startsWith(line), qPrintable(shown));
    }

    // A house's flocks over the years: its last ones compared by one click, newest first.
    void lastFlocksOfTheHouseInOneClick()
    {
        FlockFixture f;
        QList<int> house1;
        for (int i = 0; i < 5; ++i) {
            const QDate hatched = QDate(2025, 1, 1).addDays(50 * i);
            house1 << weighedFlock(f, QString("H1-%1").arg(i + 1), 1, hatched, {7, 14, 21},
                                   i < 4 ? std::optional(hatched.addDays(30)) : std::nullopt);
        }
        weighedFlock(f, "H2", 2, QDate(2025, 2, 1), {7, 14});
        SelectionState state;
        TfrmHorde window(f.dm, state);
        window.setAddition(std::make_unique<GrowthFlockWindow>(window, f.dm, state));
        window.show();
        auto* count = child<QSpinBox>(window, "lastFlocks");
        QCOMPARE(count->value(), 4);
        QCOMPARE(count->minimum(), 2);
        QCOMPARE(count->maximum(), 6);
        count->setFocus();
        QTest::keyClick(count, Qt::Key_Down);

        // The first row is house 1's open flock; the flocks of any row of house 1 would do.
        QCOMPARE(window.selectedFlock()->id, house1[4]);
        QStringList titles;
        onDialog([&](QWidget& dialog) {
            auto* table = child<QTableWidget>(dialog, "differences");
            for (int c = 1; c < table->columnCount(); ++c)
                titles << table->horizontalHeaderItem(c)->text();
            dialog.close();
        });
        QTest::mouseClick(child<QPushButton>(window, "btnLetzteHerden"), Qt::LeftButton);
        QCOMPARE(titles, (QStringList{"H1-5 [g]", "H1-4 [g]", "H1-3 [g]"}));

        // A house with one flock has nothing to compare it with.
        auto* houses = child<QComboBox>(window, "cbstall");
        houses->setFocus();
        QTest::keyClick(houses, Qt::Key_End);
        QCOMPARE(window.selectedFlock()->name, QString("H2"));
        QTest::mouseClick(child<QPushButton>(window, "btnLetzteHerden"), Qt::LeftButton);
        QCOMPARE(f.responder.texts().last(), QString("Der Stall hat nur eine Herde"));
    }

    // "Alarmgrenzen": a weekly weigher ten days after its last weighing is stale; with more days
    // allowed it is not, as soon as the dialog closes.
    void alarmLimitsFromTheFlockWindow()
    {
        FlockFixture f;
        const QDate hatched = QDate::currentDate().addDays(-31);
        const int flock = weighedFlock(f, "Weekly", 3, hatched, {7, 14, 21});
        follow(f, flock, "Beispiel Broiler");
        SelectionState state;
        TfrmHorde window(f.dm, state);
        window.setAddition(std::make_unique<GrowthFlockWindow>(window, f.dm, state));
        window.show();
        auto* alarms = child<QLabel>(window, "flockAlarms");
        QVERIFY(alarms->isVisible());
        QVERIFY2(alarms->text().contains("keine Wiegung seit 10 Tagen"), qPrintable(alarms->text()));

        const auto edit = [&](int days, QDialogButtonBox::StandardButton button) {
            onDialog([=](QWidget& dialog) {
                auto* spin = child<QSpinBox>(dialog, "alarmdays");
                QCOMPARE(spin->maximum(), 3650);
                spin->selectAll();
                QTest::keyClicks(spin, QString::number(days));
                auto* uniformity = child<QDoubleSpinBox>(dialog, "alarmuniformity");
                QCOMPARE(uniformity->value(), 70.0);
                uniformity->selectAll();
                QTest::keyClicks(uniformity, "50");
                QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(window, "btnAlarmgrenzen"), Qt::LeftButton);
        };
        edit(5, QDialogButtonBox::Cancel);
        QVERIFY(!f.dm.settings().file().hasKey("Growth", "alarmdays"));
        QVERIFY(alarms->isVisible());
        edit(3, QDialogButtonBox::Ok);
        QCOMPARE(f.dm.settings().file().readString("Growth", "alarmdays"), QString("3"));
        QCOMPARE(f.dm.settings().file().readString("Growth", "alarmuniformity"), QString("50"));
        // Untouched limits stay out of settings.ini.
        QVERIFY(!f.dm.settings().file().hasKey("Growth", "alarmpercent"));
        QVERIFY(!alarms->isVisible());
    }
};

QTEST_MAIN(TestInsightUi)
#include "test_insight_ui.moc"
