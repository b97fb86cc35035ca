#include "FlockFixture.h"
#include "core/AppFonts.h"
#include "core/Settings.h"
#include "core/WindowPlacement.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockDays.h"
#include "flocks/FlockRecords.h"
#include "flocks/FlockStore.h"
#include "flocks/HousesList.h"
#include "flocks/ui/FlockRecordsGrid.h"
#include "flocks/ui/TfrmHorde.h"
#include "flocks/ui/Tfrmhordecheckin.h"
#include "flocks/ui/Tfrmhouseslist.h"
#include "stats/SelectionState.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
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

// Opens the pop-up menu of a grid's row and picks entry `entry` (0 is the first) by keyboard.
void popupEntry(QTableView* grid, int row, int entry)
{
    const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    for (int i = 0; i <= entry; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
}

// Runs `step` on the modal window that opens next.
void onNextModal(std::function<void(QWidget&)> step)
{
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        step(*modal);
    });
}

// Clicks into row `row` of a grid.
void clickRow(QTableView* grid, int row, int column = 1)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Types `text` into the current cell of `grid` and ends with `key`. The first key starts editing,
// unless Tab has opened the cell's editor already: then the keys go to it as the focus would.
void typeIntoCell(QTableWidget* grid, const QString& text, Qt::Key key)
{
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    QString rest = text;
    if (!editor) {
        QTest::keyClick(grid, text.at(0).toLatin1());
        editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        rest = text.mid(1);
    }
    QVERIFY(editor);
    QTest::keyClicks(editor, rest);
    QTest::keyClick(editor, key);
    // The editor hands over what Enter ends in the next turn of the event loop.
    QCoreApplication::processEvents();
}

// The records of the only flock as "date dead/culled/removed/feed", one per day.
QStringList storedRecords(FlockFixture& f)
{
    QStringList lines;
    const int id = f.value("SELECT _id FROM flocks").toInt();
    const auto text = [](const auto& v) { return v ? QString::number(*v) : QString("-"); };
    for (const FlockRecord& r : FlockRecords(f.dm.con()).records(id))
        lines << r.date.toString("MM-dd") + ' ' + text(r.dead) + '/' + text(r.culled) + '/' +
                     text(r.removed) + '/' + text(r.feedKg);
    return lines;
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

    void houseDescriptionRefusesWhatIsNoName()
    {
        FlockFixture f;
        f.addSeries(2, QDateTime(QDate(2026, 3, 1), QTime(6, 0)), "1000");
        Tfrmhouseslist window(f.dm);
        window.show();
        click(window, "btnRefresh1");
        HousesList(f.dm).setDescription(1, "Alter Stall");
        f.responder.answerFor("house-edit", mrYes);
        f.responder.answerTextsFor("house-description", {"Stall\x1b[31m", "   ", " Neuer  Stall "});
        for (const char* refusal :
             {"Namen dürfen keine Steuerzeichen wie Zeilenumbruch, Tabulator oder Escape "
              "enthalten",
              "Namen dürfen nicht nur aus Leerzeichen bestehen"}) {
            f.responder.clear();
            clickRow(child<QTableView>(window, "dbhouseslist"), 0);
            click(window, "btnedit");
            QCOMPARE(f.responder.texts().last(), QString(refusal));
            QCOMPARE(HousesList(f.dm).entries()[0].description, QString("Alter Stall"));
        }
        clickRow(child<QTableView>(window, "dbhouseslist"), 0);
        click(window, "btnedit");
        QCOMPARE(HousesList(f.dm).entries()[0].description, QString(" Neuer  Stall "));
    }

    // "Hinzufügen" asks for the number, then the description, and shows the new house at once; a
    // number that is no house or is listed already is said before the description is asked for.
    void addingAHouseAsksNumberAndDescription_data()
    {
        QTest::addColumn<QStringList>("numbers");      // answers to the number box; none: cancelled
        QTest::addColumn<QStringList>("descriptions"); // answers to the description box
        QTest::addColumn<bool>("describe");            // whether the description box opens
        QTest::addColumn<QString>("message");          // what the window says at the end, if anything
        QTest::addColumn<int>("rows");                 // rows of the list afterwards
        const QString noNumber = "Die Stall-Nr muss eine ganze Zahl von 1 bis 4294967295 sein";
        QTest::newRow("new house") << QStringList{" 9 "} << QStringList{"Neubau Süd"} << true << "" << 2;
        QTest::newRow("without a description") << QStringList{"9"} << QStringList{""} << true << "" << 2;
        QTest::newRow("number cancelled") << QStringList{} << QStringList{"Neubau"} << false << "" << 1;
        QTest::newRow("description cancelled") << QStringList{"9"} << QStringList{} << true << "" << 1;
        QTest::newRow("no number") << QStringList{"neun"} << QStringList{"Neubau"} << false << noNumber << 1;
        QTest::newRow("house 0") << QStringList{"0"} << QStringList{"Neubau"} << false << noNumber << 1;
        QTest::newRow("listed already")
            << QStringList{"2"} << QStringList{"Neubau"} << false << "Den Stall 2 gibt es schon" << 1;
        QTest::newRow("description with a tab")
            << QStringList{"9"} << QStringList{"Neu\tbau"} << true
            << "Namen dürfen keine Steuerzeichen wie Zeilenumbruch, Tabulator oder Escape enthalten" << 1;
    }
    void addingAHouseAsksNumberAndDescription()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, descriptions);
        QFETCH(bool, describe);
        QFETCH(QString, message);
        QFETCH(int, rows);
        FlockFixture f;
        f.addSeries(2, QDateTime(QDate(2026, 3, 1), QTime(6, 0)), "1000", "AAAA-0001");
        HousesList(f.dm).updatehouseslist();
        Tfrmhouseslist window(f.dm);
        window.show();
        f.responder.answerTextsFor("house-add-number", numbers);
        f.responder.answerTextsFor("house-add-description", descriptions);
        click(window, "Button1");

        QCOMPARE(f.responder.requestsWithId("house-add-number").size(), 1);
        QCOMPARE(f.responder.requestsWithId("house-add-description").size(), describe ? 1 : 0);
        QCOMPARE(f.responder.requestsWithId({}).size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(f.responder.requestsWithId({})[0].text, message);
        auto* grid = child<QTableView>(window, "dbhouseslist");
        QCOMPARE(grid->model()->rowCount(), rows);
        QCOMPARE(HousesList(f.dm).entries().size(), rows);
        if (rows == 2) {
            const HousesList::Entry added = HousesList(f.dm).entries()[1];
            QCOMPARE(added.number, 9);
            QCOMPARE(added.dev_sn, QString(""));
            QCOMPARE(added.description, descriptions[0]);
            QCOMPARE(grid->model()->index(1, 1).data().toString(), QString("9"));
            QCOMPARE(child<QComboBox>(window, "cbhouse")->findText("9"), 1);
        }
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
        // Birds placed: "–" (not known) until typed.
        auto* placed = child<QSpinBox>(window, "e_placed");
        QCOMPARE(placed->text(), QString("–"));
        placed->setFocus();
        placed->selectAll();
        QTest::keyClicks(placed, "12500");
        auto* end = child<QDateEdit>(window, "dtpend");
        QVERIFY(!end->isVisible());
        click(window, "checkoutaktiv");
        QVERIFY(end->isVisible());
        // A pasted line break and escape sequence is refused; nothing is stored.
        auto* name = child<QLineEdit>(window, "e_name");
        QApplication::clipboard()->setText("\x1b[2J\n2026");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(name->text(), QString("Sommer\x1b[2J\n2026"));
        f.responder.clear();
        click(window, "btn_Speichern");
        QCOMPARE(f.responder.texts(),
                 QStringList{
                     "Namen dürfen keine Steuerzeichen wie Zeilenumbruch, Tabulator oder Escape enthalten"});
        QCOMPARE(f.count("SELECT count(*) FROM flocks"), 0);
        name->selectAll();
        QTest::keyClicks(name, "Sommer");
        f.responder.clear();
        click(window, "btn_Speichern");
        QCOMPARE(f.responder.texts(), QStringList{"Sie haben erfolgreich Ihre Herdenstammdaten gespeichert"});
        QCOMPARE(f.value("SELECT description FROM flocks WHERE number = 3").toString(), QString("Sommer"));
        QCOMPARE(f.value("SELECT check_out FROM flocks").toString(), today.toString("yyyy-MM-dd"));
        QCOMPARE(f.value("SELECT placed FROM flocks").toInt(), 12500);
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
    // Houses 2, 9 and 10 over two years: a header click sorts by that column as its values are meant,
    // the house box shows one house, and the window opens at the size it was closed at.
    void flockWindowSortsFiltersAndKeepsItsSize()
    {
        FlockFixture f;
        FlockStore flocks(f.dm.con());
        const auto add = [&](int house, const QString& name, const QDate& in, std::optional<QDate> out) {
            return flocks.insert(quint32(house), {name, "Nord", "Broiler", in.addDays(-1), in, out});
        };
        add(2, "A", QDate(2025, 1, 5), QDate(2025, 2, 14));
        add(2, "B", QDate(2025, 11, 20), std::nullopt);
        add(9, "C", QDate(2025, 3, 1), QDate(2025, 4, 10));
        add(10, "D", QDate(2024, 12, 1), QDate(2025, 1, 10));
        const int e = add(10, "E", QDate(2025, 10, 2), std::nullopt);

        SelectionState state;
        TfrmHorde window(f.dm, state);
        window.show();
        auto* grid = child<QTableView>(window, "dbhorde");
        const auto column = [&](int c) {
            QStringList values;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                values << grid->model()->index(r, c).data().toString();
            return values;
        };
        const auto clickHeader = [&](int c) {
            QHeaderView* header = grid->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                                     header->height() / 2));
        };
        // The program's order: open flocks first, then the newest check-in first.
        QCOMPARE(column(1), (QStringList{"B", "E", "C", "A", "D"}));
        clickHeader(2); // houses as numbers, not as texts ("10" < "2")
        QCOMPARE(column(2), (QStringList{"2", "2", "9", "10", "10"}));
        clickHeader(2);
        QCOMPARE(column(2), (QStringList{"10", "10", "9", "2", "2"}));
        // Check-out dates rising, the flocks still in their houses after them (in the order before).
        clickHeader(7);
        QCOMPARE(column(1), (QStringList{"D", "A", "C", "E", "B"}));
        clickHeader(3);
        QCOMPARE(column(3),
                 (QStringList{"2024-11-30", "2025-01-04", "2025-02-28", "2025-10-01", "2025-11-19"}));
        clickHeader(3);
        clickHeader(3); // a third click gives the program's order back
        QCOMPARE(column(1), (QStringList{"B", "E", "C", "A", "D"}));

        // The house box: every house by number, then one house; the chart follows its flocks.
        auto* houses = child<QComboBox>(window, "cbstall");
        QCOMPARE(houses->count(), 4);
        QCOMPARE(houses->itemText(3), QString("Stall 10"));
        houses->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(houses, Qt::Key_Down);
        QCOMPARE(column(1), (QStringList{"E", "D"}));
        QCOMPARE(window.selectedFlock()->name, QString("E"));
        clickRow(grid, 1);
        QCOMPARE(window.selectedFlock()->name, QString("D"));
        // Sorted and filtered at once, a pop-up entry still works on the flock clicked.
        clickHeader(1);
        QCOMPARE(column(1), (QStringList{"D", "E"}));
        clickRow(grid, 1);
        f.responder.answerFor("flock-delete", mrYes);
        popupEntry(grid, 1, 2);
        QVERIFY(!flockById(f.dm.con(), e));
        QCOMPARE(column(1), QStringList{"D"});
        QTest::keyClick(houses, Qt::Key_Home);
        QCOMPARE(grid->model()->rowCount(), 4);

        // Made smaller and closed, the window opens at that size again.
        window.resize(window.minimumWidth(), 600);
        window.hide();
        QCOMPARE(f.dm.settings().file().readString("Windows", "frmHorde"),
                 QString("%1x600").arg(window.minimumWidth()));
        TfrmHorde again(f.dm, state);
        again.show();
        QCOMPARE(again.size(), QSize(window.minimumWidth(), 600));
        QVERIFY(again.size() != TfrmHorde::DefaultSize);
    }

    void flockWindowOpensInsideTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("size");
        const QSize standard = TfrmHorde::DefaultSize;
        QTest::newRow("1280x720") << QRect(0, 0, 1280, 720) << QPoint(640, 360) << standard << standard;
        QTest::newRow("1280x720 under a panel")
            << QRect(0, 32, 1280, 688) << QPoint(640, 376) << standard << QSize(1255, 657);
        QTest::newRow("remembered larger than the screen")
            << QRect(0, 0, 1280, 720) << QPoint(640, 360) << QSize(1900, 1000) << QSize(1278, 689);
        QTest::newRow("main window near the edge")
            << QRect(0, 0, 1920, 1080) << QPoint(1900, 1060) << standard << standard;
        QTest::newRow("remembered below the minimum")
            << QRect(0, 0, 1920, 1080) << QPoint(960, 540) << QSize(300, 200) << QSize(1100, 520);
    }

    void flockWindowOpensInsideTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, centre);
        QFETCH(QSize, wanted);
        FlockFixture f;
        SelectionState state;
        TfrmHorde window(f.dm, state);
        const QMargins frame(1, 30, 1, 1); // a title bar and a thin border
        const QRect inner = WindowPlacement::placed(wanted, window.minimumSize(), frame, centre, available);
        QTEST(inner.size(), "size");
        QVERIFY(available.contains(inner.marginsAdded(frame)));
    }

    // House 1 with three past flocks and one in the house, house 2 with one: every flock is listed,
    // open ones first, and each shows its own days.
    void flockWindowListsTheHistoryAndShowsEachFlocksOwnDays()
    {
        FlockFixture f;
        FlockStore flocks(f.dm.con());
        const QDate start(2025, 6, 1);
        QList<int> ids;
        for (int i = 0; i < 4; ++i) {
            const QDate in = start.addDays(70 * i);
            f.addDays(1, in, 35 + i); // each flock weighed on its own days, one day more than the last
            const std::optional<QDate> out = i < 3 ? std::optional(in.addDays(42)) : std::nullopt;
            ids << flocks.insert(
                1, {QString("Durchgang %1").arg(i + 1), "Nord", "Broiler", in.addDays(-1), in, out});
        }
        f.addDays(2, start.addDays(100), 10);
        ids << flocks.insert(2, {"Stall 2", "Süd", "Pute", start.addDays(99), start.addDays(100), {}});

        SelectionState state;
        TfrmHorde window(f.dm, state);
        window.show();
        auto* grid = child<QTableView>(window, "dbhorde");
        const auto idAt = [&](int row) { return f.dm.fd_flocks.value(row, "_id").toInt(); };
        QCOMPARE(grid->model()->rowCount(), 5);
        // Open flocks first (newest check-in first), then the past ones, newest first.
        QCOMPARE((QList<int>{idAt(0), idAt(1), idAt(2), idAt(3), idAt(4)}),
                 (QList<int>{ids[3], ids[4], ids[2], ids[1], ids[0]}));

        auto* stats = child<QTableWidget>(window, "statistikgrid12");
        const auto shownCount = [&] { return stats->item(3, 1)->text(); };
        clickRow(grid, 0); // the open flock of house 1
        QCOMPARE(window.selectedFlock()->id, ids[3]);
        QCOMPARE(shownCount(), QString("5"));
        const QImage open = child<QLabel>(window, "imgdiagram")->pixmap().toImage();
        clickRow(grid, 4); // the first flock: its own 35 days, not the house's 146
        QCOMPARE(window.selectedFlock()->id, ids[0]);
        QCOMPARE(dayRows(f.dm.con(), ids[0]).size(), 35);
        QCOMPARE(child<QTableWidget>(window, "statistikgrid12")->item(1, 1)->text(),
                 QString("%1g").arg(40 + 50 * 34 + 12));
        QVERIFY(child<QLabel>(window, "imgdiagram")->pixmap().toImage() != open);

        // "Bearbeiten": the first flock left earlier than stored; its days after that go.
        onNextModal([&](QWidget& edit) {
            QCOMPARE(edit.objectName(), QString("frmFlockEdit"));
            QCOMPARE(child<QLineEdit>(edit, "e_name")->text(), QString("Durchgang 1"));
            QVERIFY(child<QCheckBox>(edit, "checkoutaktiv")->isChecked());
            auto* name = child<QLineEdit>(edit, "e_name");
            name->selectAll();
            QTest::keyClicks(name, "Sommer 25");
            child<QDateEdit>(edit, "dtpend")->setDate(start.addDays(19));
            click(edit, "btn_Speichern");
        });
        popupEntry(grid, 4, 1);
        const FlockRow first = *flockById(f.dm.con(), ids[0]);
        QCOMPARE(first.name, QString("Sommer 25"));
        QCOMPARE(first.checkout, start.addDays(19));
        QCOMPARE(dayRows(f.dm.con(), ids[0]).size(), 20);
        QCOMPARE(window.selectedFlock()->id, ids[0]); // still selected after the reload

        // "Bearbeiten" that would reopen it while later flocks exist is refused and stores nothing.
        onNextModal([&](QWidget& edit) {
            click(edit, "checkoutaktiv");
            click(edit, "btn_Speichern");
            QVERIFY(edit.isVisible());
            click(edit, "bnt_cancel");
        });
        popupEntry(grid, 4, 1);
        QVERIFY(!flockById(f.dm.con(), ids[0])->open());
        QVERIFY(f.responder.texts().last().contains("Durchgang 4"));

        // "Löschen": after the question the flock and its days go, its series stay.
        const int series = f.count("SELECT count(*) FROM testseries");
        f.responder.answerFor("flock-delete", mrYes);
        clickRow(grid, 2);
        const int deleted = window.selectedFlock()->id;
        popupEntry(grid, 2, 2);
        QVERIFY(!flockById(f.dm.con(), deleted));
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(f.count("SELECT count(*) FROM testseries"), series);
        QCOMPARE(dayRows(f.dm.con(), deleted).size(), 0);
        QVERIFY(f.responder.requestsWithId("flock-delete")
                    .first()
                    .text.startsWith("Wollen Sie die Herde wirklich löschen?"));
    }

    // The dialog names the house; with a flock in it, it shows that flock as stored and saving
    // corrects it; dates that cannot be are refused.
    // The records grid of a flock of 100 birds, 1 to 10 February, typed into like a spreadsheet.
    void recordsGridTakesTypingPasteAndDelete()
    {
        FlockFixture f;
        f.addDays(6, QDate(2026, 2, 1), 10);
        FlockCheckin(f.dm).store(
            6, {"Winter", "Nord", "Huhn", QDate(2026, 1, 31), QDate(2026, 2, 1), QDate(2026, 2, 10), 100});
        SelectionState state;
        TfrmHorde window(f.dm, state);
        window.show();
        auto* grid = child<FlockRecordsGrid>(window, "recordsgrid");
        QCOMPARE(grid->rowCount(), 10);
        QCOMPARE(grid->item(9, 0)->text(), QLocale().toString(QDate(2026, 2, 10), QLocale::ShortFormat));
        QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));

        // A value and Tab: stored, the next cell to the right; a value and Enter: the cell below.
        grid->setCurrentCell(0, 1);
        typeIntoCell(grid, "3", Qt::Key_Tab);
        QCOMPARE(storedRecords(f), QStringList{"02-01 3/-/-/-"});
        QCOMPARE(grid->currentColumn(), 2);
        typeIntoCell(grid, "2", Qt::Key_Return);
        QCOMPARE(storedRecords(f), QStringList{"02-01 3/2/-/-"});
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 2);
        grid->setCurrentCell(0, 5);
        typeIntoCell(grid, "12.5", Qt::Key_Return);
        QCOMPARE(storedRecords(f), QStringList{"02-01 3/2/-/12.5"});

        // A 3x3 block copied from a spreadsheet, pasted from the current cell on.
        QApplication::clipboard()->setText("1\t2\t0\n3\t\t4\n0\t1\t2\n");
        grid->setCurrentCell(2, 1);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        const QStringList pasted{"02-01 3/2/-/12.5", "02-03 1/2/0/-", "02-04 3/-/4/-", "02-05 0/1/2/-"};
        QCOMPARE(storedRecords(f), pasted);
        QCOMPARE(grid->item(3, 3)->text(), QString("4"));

        // Delete clears the selected cells; a day left without any value goes.
        grid->setCurrentCell(2, 1);
        grid->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 3), true);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(storedRecords(f), (QStringList{"02-01 3/2/-/12.5", "02-05 0/1/2/-"}));
        QCOMPARE(grid->item(3, 3)->text(), QString());

        // More birds out than placed: refused with a message, the cell shows the stored value.
        grid->setCurrentCell(4, 1);
        typeIntoCell(grid, "99", Qt::Key_Return);
        QCOMPARE(f.responder.texts().last(),
                 QString("Bis 5 Feb 2026 sind 107 Tiere tot, gemerzt oder ausgestallt, mehr als die 100 "
                         "eingestallten."));
        QCOMPARE(storedRecords(f), (QStringList{"02-01 3/2/-/12.5", "02-05 0/1/2/-"}));
        QCOMPARE(grid->item(4, 1)->text(), QString("0"));
        // A paste that would pass the birds placed stores none of its rows.
        QApplication::clipboard()->setText("5\n90\n");
        grid->setCurrentCell(5, 1);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(storedRecords(f), (QStringList{"02-01 3/2/-/12.5", "02-05 0/1/2/-"}));
        QCOMPARE(grid->item(5, 1)->text(), QString());
        // A text that is no value is refused before anything is stored.
        grid->setCurrentCell(6, 2);
        typeIntoCell(grid, "zwei", Qt::Key_Tab);
        QCOMPARE(f.responder.texts().last(), QString("„zwei“ ist keine gültige Angabe für Gemerzt."));
        QCOMPARE(grid->item(6, 2)->text(), QString());
    }

    // "CSV importieren…": a bad line is refused by its number and nothing is stored; a good file
    // fills the grid.
    void recordsImportFromCsv()
    {
        FlockFixture f;
        f.addDays(6, QDate(2026, 2, 1), 10);
        FlockCheckin(f.dm).store(
            6, {"Winter", "Nord", "Huhn", QDate(2026, 1, 31), QDate(2026, 2, 1), QDate(2026, 2, 10), 100});
        SelectionState state;
        TfrmHorde window(f.dm, state);
        window.show();
        auto* grid = child<FlockRecordsGrid>(window, "recordsgrid");
        const auto writeFile = [&](const QString& name, const QByteArray& text) {
            QFile file(f.home.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        const QByteArray header = "date,dead,culled,removed,removed_kg,feed_kg,water_l\n";
        writeFile("bad.csv", header + "2026-02-01,1,,,,20,\n2026-02-02,x,,,,21,\n");
        writeFile("good.csv", header + "2026-02-01,1,,,,20,\n2026-02-03,2,1,,,21.5,40\n");

        f.responder.answerFile(f.home.filePath("bad.csv"));
        click(window, "btnImportRecords");
        QVERIFY(f.responder.texts().last().startsWith("Zeile 3: "));
        QCOMPARE(storedRecords(f), QStringList());
        QCOMPARE(grid->item(0, 1)->text(), QString());

        f.responder.answerFile(f.home.filePath("good.csv"));
        click(window, "btnImportRecords");
        QCOMPARE(storedRecords(f), (QStringList{"02-01 1/-/-/20", "02-03 2/1/-/21.5"}));
        QCOMPARE(grid->item(2, 5)->text(), QString("21.5"));
        QCOMPARE(grid->item(2, 6)->text(), QString("40"));
    }

    void checkinDialogWorksOnTheFlockInTheHouse()
    {
        FlockFixture f;
        const QDate in(2026, 2, 1);
        f.addDays(6, in, 5);
        const int id = FlockStore(f.dm.con()).insert(6, {"Winter", "Nord", "Huhn", in.addDays(-1), in, {}});
        SelectionState state;
        state.DatenbankData.house = 6;
        Tfrmhordecheckin window(f.dm, state);
        window.show();
        QVERIFY(child<QLabel>(window, "lbl_house")->text().startsWith("Stall-Nr 6 - Herde Winter"));
        QCOMPARE(child<QLineEdit>(window, "e_name")->text(), QString("Winter"));
        QCOMPARE(child<QLineEdit>(window, "e_rasse")->text(), QString("Huhn"));
        QCOMPARE(child<QDateEdit>(window, "dtpStart")->date(), in);
        QCOMPARE(child<QDateEdit>(window, "dtpschlupf")->date(), in.addDays(-1));

        // A typo fixed: the flock is updated, its dates stay.
        auto* name = child<QLineEdit>(window, "e_name");
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, "er");
        f.responder.answerFor("flock-update", mrYes);
        click(window, "btn_Speichern");
        QCOMPARE(f.count("SELECT count(*) FROM flocks"), 1);
        const FlockRow stored = *flockById(f.dm.con(), id);
        QCOMPARE(stored.name, QString("Winterer"));
        QCOMPARE(stored.checkin, in);
        QCOMPARE(dayRows(f.dm.con(), id).size(), 5);

        // A check-out before the check-in is refused with a message.
        f.responder.clear();
        click(window, "checkoutaktiv");
        child<QDateEdit>(window, "dtpend")->setDate(in.addDays(-3));
        click(window, "btn_Speichern");
        QCOMPARE(f.responder.requests().size(), 1);
        QVERIFY(f.responder.texts().first().startsWith("Das Check-Out-Datum liegt vor dem Check-In-Datum"));
        QVERIFY(flockById(f.dm.con(), id)->open());

        // Checked out, the house takes a new flock: the dialog says so the next time.
        child<QDateEdit>(window, "dtpend")->setDate(in.addDays(10));
        click(window, "btn_Speichern");
        QVERIFY(!flockById(f.dm.con(), id)->open());
        window.hide();
        window.show();
        QVERIFY(child<QLabel>(window, "lbl_house")->text().endsWith("neue Herde"));
        QVERIFY(child<QLineEdit>(window, "e_name")->text().isEmpty());
        QCOMPARE(child<QDateEdit>(window, "dtpStart")->date(), QDate::currentDate());
    }

    // A new flock typed over the one shown while that one is still in the house: the window offers
    // to check it out first, on the day before the new check-in.
    void checkinDialogChecksTheOldFlockOutFirst()
    {
        FlockFixture f;
        const QDate in(2026, 11, 25), next(2026, 12, 15);
        f.addDays(2, in, 16);
        const int old = FlockStore(f.dm.con()).insert(2, {"S2 26/07", "Nord", "Huhn", in, in, {}});
        SelectionState state;
        state.DatenbankData.house = 2;
        Tfrmhordecheckin window(f.dm, state);
        window.show();
        auto* name = child<QLineEdit>(window, "e_name");
        name->selectAll();
        QTest::keyClicks(name, "S2 26/08");
        child<QDateEdit>(window, "dtpschlupf")->setDate(next.addDays(-1));
        child<QDateEdit>(window, "dtpStart")->setDate(next);
        f.responder.answerTextsFor("flock-checkout-first", {shortDate(next.addDays(-1))});
        click(window, "btn_Speichern");

        QVERIFY(f.responder.requestsWithId("flock-update").isEmpty());
        const QList<DialogRequest> offers = f.responder.requestsWithId("flock-checkout-first");
        QCOMPARE(offers.size(), 1);
        QVERIFY(offers[0].text.contains("\"S2 26/07\""));
        QVERIFY(offers[0].text.contains("\"S2 26/08\""));
        QCOMPARE(flockById(f.dm.con(), old)->checkout, next.addDays(-1));
        QCOMPARE(dayRows(f.dm.con(), old).size(), 16);
        const std::optional<FlockRow> now = openFlock(f.dm.con(), 2);
        QVERIFY(now);
        QCOMPARE(now->name, QString("S2 26/08"));
        QVERIFY(child<QLabel>(window, "lbl_house")->text().contains("Herde S2 26/08"));
    }
};

QTEST_MAIN(TestFlocksUi)
#include "test_flocks_ui.moc"
