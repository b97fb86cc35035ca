/*
 * Drives the flock window with its growth addition on screen. Helpers find widgets by object name,
 * open the flocks grid's pop-up menu, act on modal dialogs from a queued timer, and read grid
 * columns and chart pixmaps. The tests check that without a curve the window matches the plain
 * window pixel for pixel, and that choosing and dropping a curve changes and restores the chart
 * and the value lines. They also check the day table and its CSV, the performance figures beside
 * the statistics and in sortable grid columns, and a curve imported in the dialog. File and text
 * prompts are answered ahead of time through the fixture's responder, in the order they will be
 * asked.
 */
#include "GrowthFixture.h"
#include "core/AppFonts.h"
#include "data/SqlRunner.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockRecords.h"
#include "flocks/ui/FlockRecordsGrid.h"
#include "flocks/ui/TfrmHorde.h"
#include "growth/ExampleCurves.h"
#include "growth/FlockKpi.h"
#include "growth/ui/GrowthFlockWindow.h"
#include "stats/SelectionState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Finds a named child of the given type and aborts the run with qFatal when it is missing, so a
// renamed widget fails at once instead of through a null pointer.
template <typename T> T* child(QWidget& window, const QString& name)
{
    T* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no widget %s", qPrintable(name));
    return widget;
}

// Opens the grid's pop-up menu on the first flock and picks the entry `name` with the keyboard.
void popupEntry(TfrmHorde& window, const QString& name)
{
    // Clicking row 0, column 1 first makes the first flock the current one, so the menu acts on
    // it.
    auto* grid = child<QTableView>(window, "dbhorde");
    const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // sendEvent delivers the context-menu event at once, as a right click would, and the menu it
    // opens is then found as the active popup.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // QVERIFY here returns only from this helper; the failure is still recorded for the running
    // test.
    QVERIFY(menu);
    // Where the menu opens decides which entry the mouse rests on, so the entry is chosen by name.
    QAction* entry = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            entry = action;
    }
    QVERIFY(entry);
    menu->setActiveAction(entry);
    // Return triggers the chosen entry; any modal dialog it opens is handled by work queued
    // earlier with onDialog.
    QTest::keyClick(menu, Qt::Key_Return);
}

// Runs `work` on the modal dialog that the next step opens.
void onDialog(const std::function<void(QWidget&)>& work)
{
    // A zero-delay timer fires once an event loop runs, which here is the dialog's own modal loop.
    // So this must be queued before the step that opens the dialog, and work should close the
    // dialog, since that step waits until it is closed.
    QTimer::singleShot(0, [work] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        work(*dialog);
    });
}

QImage chartOf(TfrmHorde& window)
{
    // The chart is read from the pixmap of the imgdiagram label, so comparisons are pixel for
    // pixel.
    return child<QLabel>(window, "imgdiagram")->pixmap().toImage();
}

// The texts of column `caption` of the flocks grid, top down.
QStringList columnTexts(QTableView* grid, const QString& caption)
{
    QStringList texts;
    int column = -1;
    // The last column whose header equals caption is used; with no such column the list stays
    // empty.
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == caption)
            column = c;
    }
    for (int r = 0; column >= 0 && r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, column).data().toString();
    return texts;
}

// Sorts the flocks grid by the column `caption` in `order` with clicks on its header.
void sortBy(QTableView* grid, const QString& caption, Qt::SortOrder order)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->model()->headerData(c, Qt::Horizontal).toString() != caption)
            continue;
        QHeaderView* header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                        header->height() / 2);
        // Each header click moves the sort order on. Up to three clicks are made until the
        // indicator shows this column in this order, and the checks below fail if it never does.
        for (int i = 0;
             i < 3 && !(header->sortIndicatorSection() == c && header->sortIndicatorOrder() == order); ++i)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(header->sortIndicatorSection(), c);
        QCOMPARE(header->sortIndicatorOrder(), order);
    }
}

} // namespace

class TestGrowthUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The C locale fixes decimal points and short dates in the expected strings, and the
        // application fonts are installed before any window is drawn.
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
    }

    // Compares the window with and without the growth addition, then chooses the example broiler
    // curve, shows the day table with its CSV export, and returns to no curve.
    void windowWithoutCurveIsUnchangedAndCurveIsChosen()
    {
        FlockFixture f;
        // 41 days of weighings at 95 % of the example broiler curve.
        const int flock = addBroilerFlock(f, 41, 0.95);
        SelectionState state;
        state.ScaleName = "Waage";
        // The window as it is without growth, then with it: both alone on the screen.
        QImage plainChart, plainStatistics;
        {
            // The reference images come from a window with no addition set.
            TfrmHorde plain(f.dm, state);
            plain.show();
            QVERIFY(QTest::qWaitForWindowExposed(&plain));
            plainChart = chartOf(plain);
            plainStatistics = plain.statisticsBox().grab().toImage();
        }
        TfrmHorde window(f.dm, state);
        window.setAddition(std::make_unique<GrowthFlockWindow>(window, f.dm, state));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Without a curve the chart and the statistics read pixel for pixel as without growth; the
        // row above the grid has the buttons of growth.
        QCOMPARE(chartOf(window), plainChart);
        QCOMPARE(window.statisticsBox().grab().toImage(), plainStatistics);
        QVERIFY(!child<QLabel>(window, "growthValues")->isVisible());

        // Pop-up "Zielkurve": the broiler example, projection for day 40.
        onDialog([](QWidget& dialog) {
            auto* curve = child<QComboBox>(dialog, "curve");
            curve->setCurrentIndex(curve->findText("Beispiel Broiler"));
            child<QSpinBox>(dialog, "targetAge")->setValue(40);
            QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        // The dialog work is queued above, so picking the entry opens the dialog and the work
        // answers it. Afterwards one flock_targets row holds target age 40.
        popupEntry(window, "Zielkurve");
        QCOMPARE(f.count(QString("SELECT count(*) FROM flock_targets WHERE flock_id = %1 AND target_age = 40")
                             .arg(flock)),
                 1);
        const QImage lined = chartOf(window);
        QVERIFY(lined != plainChart);
        // Counts pixels in the target line's colour (0, 102, 204), more than 200 of them, to show
        // the line was drawn.
        int linePixels = 0;
        for (int y = 0; y < lined.height(); ++y) {
            for (int x = 0; x < lined.width(); ++x)
                linePixels += lined.pixelColor(x, y) == QColor(0, 102, 204);
        }
        QVERIFY(linePixels > 200);
        auto* values = child<QLabel>(window, "growthValues");
        QVERIFY(values->isVisible());
        const QStringList lines = values->text().split('\n');
        // Five lines: the curve, percent at the latest day, gain, the projection for the target
        // age, and when the target weight is reached.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QString("Zielkurve: Beispiel Broiler"));
        QVERIFY2(lines[1].startsWith("Tag 41: 95.0 % vom Ziel"), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith("Zunahme: "), qPrintable(lines[2]));
        const double projected = *ExampleCurves::broilerCurve().targetAt(40) * 0.95;
        QVERIFY2(lines[3].startsWith("Prognose Tag 40: ") && lines[3].endsWith(" g"), qPrintable(lines[3]));
        // The number lies between the 17 characters of "Prognose Tag 40: " and the trailing " g",
        // and must be within 2 g of 95 % of the curve at day 40.
        QVERIFY(std::abs(lines[3].mid(17).chopped(2).toDouble() - projected) <= 2);
        // At 95 % the flock reaches the curve's weight of day 40 two days later.
        const QString reach = QString::number(*ExampleCurves::broilerCurve().targetAt(40)) +
                              " g erreicht: Tag 42, " +
                              QLocale().toString(QDate(2026, 4, 12), QLocale::ShortFormat);
        QCOMPARE(lines[4], reach);

        // Pop-up "Tage als Tabelle" and its CSV export.
        const QString csv = f.home.filePath("flock.csv");
        // The next file prompt is answered with this path, so the export writes there without a
        // file dialog.
        f.responder.answerFile(csv);
        int rows = 0;
        onDialog([&](QWidget& dialog) {
            auto* table = child<QTableWidget>(dialog, "days");
            rows = table->rowCount();
            // Row 40 is the 41st day: age 41 in column 1 and 95.0 % of target in column 7.
            QCOMPARE(table->item(40, 1)->text(), QString("41"));
            QCOMPARE(table->item(40, 7)->text(), QString("95.0"));
            QTest::mouseClick(child<QPushButton>(dialog, "exportCsv"), Qt::LeftButton);
            // Accepting closes the dialog so the menu step can return; rows reaches the check
            // below through the reference capture.
            static_cast<QDialog&>(dialog).accept();
        });
        popupEntry(window, "TageAlsTabelle");
        QCOMPARE(rows, 41);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // 41 day lines plus the header give 42 line ends.
        QCOMPARE(QString::fromUtf8(file.readAll()).count('\n'), 42);

        // Back to "Keine": the window is as without growth again.
        onDialog([](QWidget& dialog) {
            // Index 0 of the curve list is Keine, no curve.
            child<QComboBox>(dialog, "curve")->setCurrentIndex(0);
            QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        popupEntry(window, "Zielkurve");
        // With the curve dropped, the chart equals the plain one again and the value lines are
        // hidden.
        QCOMPARE(chartOf(window), plainChart);
        QVERIFY(!values->isVisible());
    }

    // The box "Leistung" beside the statistics and the columns of the flocks grid: three flocks, one
    // with 1,000 birds placed, 40 dead, feed and weighings; one with 500 placed and nothing else;
    // one with nothing. What cannot be computed reads "–" and sorts last in either order.
    void figuresBesideTheStatisticsAndInTheGrid()
    {
        FlockFixture f;
        const int broiler = addBroilerFlock(f, 37, 0.95, QDate(2026, 3, 1));
        // The broiler flock gets 1,000 placed birds directly in the flocks table.
        f.value(QString("UPDATE flocks SET placed = 1000 WHERE _id = %1").arg(broiler));
        FlockRecords records(f.dm.con());
        FlockRecord day;
        day.date = QDate(2026, 3, 5);
        day.dead = 40;
        day.feedKg = 3000;
        // 40 dead and 3,000 kg of feed on 2026-03-05; set is expected to return a false value
        // here.
        QVERIFY(!records.set(broiler, day, allRecordFields));
        // Two more flocks: one with 500 placed and no records, one with no placed count at all.
        FlockCheckin(f.dm).store(6, {"Nur gezählt", "Nord", "Broiler", QDate(2025, 12, 31), QDate(2026, 1, 1),
                                     QDate(2026, 2, 1), 500});
        FlockCheckin(f.dm).store(7, {"Ohne alles",
                                     "Nord",
                                     "Broiler",
                                     QDate(2025, 11, 30),
                                     QDate(2025, 12, 1),
                                     QDate(2026, 1, 1),
                                     {}});
        // The expected figures come from FlockKpi with default PerformanceSettings, and the box
        // and grid columns are compared against them.
        const FlockFigures expected =
            FlockKpi::figures(f.dm.con(), *flockById(f.dm.con(), broiler), PerformanceSettings{});
        QVERIFY(expected.fcr && expected.epef);

        SelectionState state;
        TfrmHorde window(f.dm, state);
        window.setAddition(std::make_unique<GrowthFlockWindow>(window, f.dm, state));
        window.show();
        auto* grid = child<QTableView>(window, "dbhorde");
        QCOMPARE(columnTexts(grid, "Bezeichnung"), (QStringList{"Broiler 12", "Nur gezählt", "Ohne alles"}));
        const QString fcr = QString::number(*expected.fcr, 'f', 3);
        QCOMPARE(columnTexts(grid, "Eingestallt"), (QStringList{"1000", "500", "–"}));
        // Viability is 960 of 1,000 = 96.00 %; with no dead, the second flock is at 100.00 %.
        QCOMPARE(columnTexts(grid, "Lebensfähigkeit %"), (QStringList{"96.00", "100.00", "–"}));
        QCOMPARE(columnTexts(grid, "FCR"), (QStringList{fcr, "–", "–"}));
        QCOMPARE(columnTexts(grid, "EPEF"), (QStringList{QString::number(*expected.epef), "–", "–"}));

        // The selected broiler flock: its figures beside the statistics.
        auto* box = child<QGroupBox>(window, "gbfigures");
        QVERIFY(box->isVisible());
        QCOMPARE(box->title(), QString("Leistung"));
        const QString figures = child<QLabel>(window, "flockFigures")->text();
        for (const QString& value :
             {QString("1000"), QString("960"), QString("96.00"), QString("37"), fcr,
              QString::number(*expected.cfcr, 'f', 3), QString::number(*expected.epef)})
            QVERIFY2(figures.contains(">&nbsp;&nbsp;" + value + "<"), qPrintable(value + " in " + figures));

        // Sorted as numbers, "–" last both ways.
        sortBy(grid, "Eingestallt", Qt::AscendingOrder);
        QCOMPARE(columnTexts(grid, "Eingestallt"), (QStringList{"500", "1000", "–"}));
        sortBy(grid, "Eingestallt", Qt::DescendingOrder);
        QCOMPARE(columnTexts(grid, "Eingestallt"), (QStringList{"1000", "500", "–"}));
        sortBy(grid, "Lebensfähigkeit %", Qt::DescendingOrder);
        QCOMPARE(columnTexts(grid, "Lebensfähigkeit %"), (QStringList{"100.00", "96.00", "–"}));
        sortBy(grid, "FCR", Qt::AscendingOrder);
        QCOMPARE(columnTexts(grid, "FCR"), (QStringList{fcr, "–", "–"}));

        // Ten more dead typed into the records grid: the box and the grid follow at once.
        QCOMPARE(columnTexts(grid, "Bezeichnung").first(), QString("Broiler 12"));
        // Selecting the broiler row and calling dbhordeCellClick loads its records, as a click
        // would.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        window.dbhordeCellClick();
        auto* recordsGrid = child<FlockRecordsGrid>(window, "recordsgrid");
        // Row 4 is 2026-03-06, counted from 2026-03-02 in the records grid. Typing 1 opens the
        // cell editor, and 0 then Tab commits 10 dead.
        recordsGrid->setCurrentCell(int(QDate(2026, 3, 2).daysTo(QDate(2026, 3, 6))), 1);
        QTest::keyClick(recordsGrid, Qt::Key_1);
        auto* editor = qobject_cast<QLineEdit*>(recordsGrid->indexWidget(recordsGrid->currentIndex()));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_0);
        QTest::keyClick(editor, Qt::Key_Tab);
        // 50 dead of 1,000 leave 95.00 % viability, both in the box and in the grid column.
        QVERIFY(child<QLabel>(window, "flockFigures")->text().contains(">&nbsp;&nbsp;95.00<"));
        QVERIFY(columnTexts(grid, "Lebensfähigkeit %").contains("95.00"));

        // A flock without anything shows no box.
        grid->setCurrentIndex(
            grid->model()->index(int(columnTexts(grid, "Bezeichnung").indexOf("Ohne alles")), 1));
        window.dbhordeCellClick();
        QVERIFY(!box->isVisible());
    }

    // Imports a refused and then an accepted two-column curve from the target curve dialog, and
    // follows the accepted curve on its second column.
    void curveImportedInTheDialog()
    {
        FlockFixture f;
        const int flock = addBroilerFlock(f, 10);
        SelectionState state;
        TfrmHorde window(f.dm, state);
        window.setAddition(std::make_unique<GrowthFlockWindow>(window, f.dm, state));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QFile bad(f.home.filePath("bad.csv"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("day;hen;cock\n0;40;42\n5;x;90\n");
        bad.close();
        QFile good(f.home.filePath("Hatchery.csv"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        // Two points, day 0 and day 20, in two weight columns.
        good.write("day;hen;cock\n0;40;42\n20;800;900\n");
        good.close();
        // Prompts are answered in order: first the bad file named Bad, then the good file named
        // Hatchery.
        f.responder.answerFile(bad.fileName());
        f.responder.answerFile(good.fileName());
        f.responder.answerTextsFor("curve-name", {"Bad", "Hatchery"});
        onDialog([&](QWidget& dialog) {
            auto* curve = child<QComboBox>(dialog, "curve");
            auto* column = child<QComboBox>(dialog, "column");
            const int before = curve->count();
            QTest::mouseClick(child<QPushButton>(dialog, "importCurve"), Qt::LeftButton);
            // The failed import adds no curve, reports the line through the responder's texts, and
            // leaves the column choice disabled.
            QCOMPARE(curve->count(), before);
            QVERIFY(f.responder.texts().join('\n').contains("line 3: \"x\" is not a weight in grams"));
            QVERIFY(!column->isEnabled());
            QTest::mouseClick(child<QPushButton>(dialog, "importCurve"), Qt::LeftButton);
            // The accepted import adds one entry, selects it and enables the column choice.
            QCOMPARE(curve->count(), before + 1);
            QCOMPARE(curve->currentText(), QString("Hatchery"));
            QVERIFY(column->isEnabled());
            // Index 1 is the second weight column, stored as weight_column 2.
            column->setCurrentIndex(1);
            QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        popupEntry(window, "Zielkurve");
        QCOMPARE(f.value(QString("SELECT weight_column FROM flock_targets WHERE flock_id = %1").arg(flock))
                     .toInt(),
                 2);
        // Day 10 of the second column is 42 + (900 − 42)·10/20 = 471 g.
        QVERIFY2(child<QLabel>(window, "growthValues")->text().contains("471 g"),
                 qPrintable(child<QLabel>(window, "growthValues")->text()));
    }
};

QTEST_MAIN(TestGrowthUi)
#include "test_growth_ui.moc"
