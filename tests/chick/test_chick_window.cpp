// The chick weighing window as the operator uses it: keys and clicks on the window, a simulated
// balance on a pseudo-terminal, a real database file.
#include "BalanceSimulator.h"
#include "DialogResponder.h"
#include "TempProgramHome.h"
#include "app/ui/TfrmMain.h"
#include "chick/ui/TfrmEinstellung.h"
#include "chick/ui/TfrmKucken.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "stats/SelectionState.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using ScaleSim::BalanceSimulator;

namespace {

// Port under which the simulator is listed and which the settings name for every rig.
constexpr int BalancePort = 5;

// Builds a home, the balance settings, a streaming simulator and the chick window on a real
// database. Tests reach the widgets through their object names.
struct WindowRig
{
    // Stability and mode are written to the settings exactly as given. The language is fixed to
    // German, and the tests compare German texts.
    explicit WindowRig(const QString& stability = QStringLiteral("0"),
                       const QString& mode = QStringLiteral("0"))
    {
        sim.setRate(40);
        sim.setSettleLines(4);
        sim.setPortMap(home.filePath("comports.ini"), BalancePort);
        IniFile ini = home.settings().file();
        ini.writeString("kern", "comport", QString::number(BalancePort));
        ini.writeString("kern", "stabilkonst", stability);
        ini.writeString("kern", "mode", mode);
        ini.writeString("General", "lang", "de");
        // The window is shown only when the simulator started. weighAndStoreASeries checks
        // isRunning for that reason.
        if (sim.start()) {
            frm.show();
            frm.activateWindow();
        }
    }

    // findChild returns null for an unknown name, and the helpers below dereference it without a
    // check.
    template <typename T> T* child(const QString& name) { return frm.findChild<T*>(name); }
    QString status() { return child<QLabel>("lblStatus")->text(); }
    QString log() { return child<QPlainTextEdit>("memLog")->toPlainText(); }
    // Types into the tare and house fields key by key, as the operator does.
    void fill(const QString& tare, const QString& house)
    {
        QTest::keyClicks(child<QLineEdit>("edTara"), tare);
        QTest::keyClicks(child<QLineEdit>("edHerde"), house);
    }
    // The weights of the stored series in grid row `row`, as the weights grid shows them.
    QStringList weightsOfRow(int row)
    {
        auto* series = child<QTableView>("grdSeries");
        const QModelIndex cell = series->model()->index(row, 1);
        QTest::mouseClick(series->viewport(), Qt::LeftButton, {}, series->visualRect(cell).center());
        const QAbstractItemModel* m = child<QTableView>("grdWeights")->model();
        // The weight column is found by its German header. If no header matches, column ends at
        // columnCount and each entry reads as an empty string.
        int column = 0;
        while (column < m->columnCount() &&
               m->headerData(column, Qt::Horizontal).toString() != QStringLiteral("Gewicht"))
            ++column;
        QStringList weights;
        for (int r = 0; r < m->rowCount(); ++r)
            weights << m->data(m->index(r, column)).toString();
        return weights;
    }
    void click(const QString& button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    // frm is built last, from dm. sim.start() and show() run only in the constructor body, after
    // all members exist.
    TempProgramHome home;
    DialogResponder responder;
    BalanceSimulator sim;
    Tdm dm{home.home()};
    TfrmKucken frm{dm};
};

} // namespace

class ChickWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void weighAndStoreASeries();
    void entriesThatAreNoNumbersAreRefused();
    void modeButtonCycles();
    void languageMenuTranslates();
    void taraAsksFirst();
    void debugKeyShowsTestData();
    void configurationFindsTheBalance();
    void configurationSaves();
    void closingKeepsTheWeights();
    void openedFromTheMainMenu();
    void boxMethodOnATaredBalance();
    void lidRecordsNothingAndAFailedStoreIsShownOnce();
    void seriesNewestFirstWithTheirTime();
    void weightsHeadersFollowTheLanguage();
    void silentBalanceShowsNoWeight();
};

void ChickWindowTest::weighAndStoreASeries()
{
    WindowRig rig;
    QVERIFY(rig.sim.isRunning());
    QVERIFY(rig.responder.requests().isEmpty());
    QTest::keyClicks(rig.child<QLineEdit>("edTara"), "0");
    QTest::keyClicks(rig.child<QLineEdit>("edHerde"), "4");
    // Entering both fields leads to the prompt to lift an animal. The status is polled for up to 8
    // s.
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(),
                              QStringLiteral("Bitte heben Sie ein Tier an um die Wiegung zu starten"), 8000);
    auto* log = rig.child<QPlainTextEdit>("memLog");
    // Each pair is a placed weight and the log line expected for it, e.g. 41.5 gives "1. 41.50".
    for (const auto& [grams, line] : {std::pair{41.5, "1. 41.50"}, std::pair{39.25, "2. 39.25"}}) {
        rig.sim.place(grams);
        QTRY_VERIFY_WITH_TIMEOUT(log->toPlainText().endsWith(QLatin1String(line)), 8000);
        // The live label shows the placed weight with two decimals and a g, e.g. 39.25 as
        // "39.25g".
        QTRY_COMPARE(rig.child<QLabel>("lblGewicht")->text(), QString::number(grams, 'f', 2) + "g");
        rig.sim.lift();
        QTRY_COMPARE_WITH_TIMEOUT(
            rig.status(), QStringLiteral("Bitte heben Sie ein Tier an, um die Wiegung fortzusetzen"), 8000);
    }
    QVERIFY(log->toPlainText().startsWith(QStringLiteral("Startdatum: ")));

    // Finishing stores the series, and the series grid must then hold one row with the device
    // serial and house 4.
    rig.click("btnAbschliessen");
    auto* series = rig.child<QTableView>("grdSeries");
    QCOMPARE(series->model()->rowCount(), 1);
    const QAbstractItemModel* m = series->model();
    QStringList row;
    for (int c = 0; c < m->columnCount(); ++c)
        row << m->data(m->index(0, c)).toString();
    QVERIFY2(row.contains("Kern440") && row.contains("4"), qPrintable(row.join('|')));

    series->setFocus();
    // Clicking row 0 fills the weights grid. Row 1 holds the second chick.
    QTest::mouseClick(series->viewport(), Qt::LeftButton, {}, series->visualRect(m->index(0, 1)).center());
    const QAbstractItemModel* weights = rig.child<QTableView>("grdWeights")->model();
    QCOMPARE(weights->rowCount(), 2);
    QStringList shown;
    for (int c = 0; c < weights->columnCount(); ++c)
        shown << weights->data(weights->index(1, c)).toString();
    QVERIFY2(shown.contains("39.25"), qPrintable(shown.join('|'))); // grams with their decimals

    // "Button6" spreads the columns over the grid.
    rig.click("Button6");
    // Columns from 1 on must share one width and together fill the viewport within one pixel per
    // column. With 5 columns and a 500 px viewport, the total must be 496 to 500.
    int total = 0;
    for (int c = 1; c < m->columnCount(); ++c) {
        QCOMPARE(series->columnWidth(c), series->columnWidth(1));
        total += series->columnWidth(c);
    }
    QVERIFY(total <= series->viewport()->width());
    QVERIFY(total > series->viewport()->width() - m->columnCount());
}

void ChickWindowTest::entriesThatAreNoNumbersAreRefused()
{
    WindowRig rig;
    auto* tara = rig.child<QLineEdit>("edTara");
    // A number confirmed with Return must raise no dialog. texts() shows any question asked in the
    // failure message.
    QTest::keyClicks(tara, "150");
    QTest::keyClick(tara, Qt::Key_Return);
    QVERIFY2(rig.responder.requests().isEmpty(), qPrintable(rig.responder.texts().join('|')));
    // Typing g makes the field "150g". Return must then refuse it with one message and restore
    // "150" both in the field and in the weighing.
    QTest::keyClicks(tara, "g");
    QTest::keyClick(tara, Qt::Key_Return);
    QCOMPARE(rig.responder.texts(), QStringList{"Bitte geben Sie eine Zahl ein"});
    QCOMPARE(tara->text(), QStringLiteral("150"));
    QCOMPARE(rig.frm.session().weighing().tareText(), QStringLiteral("150"));
}

void ChickWindowTest::modeButtonCycles()
{
    // Starting from mode 1, each click steps 1 → 2 → 0 → 1. Each step goes to the button, to the
    // settings file and to the weighing.
    WindowRig rig(QStringLiteral("0"), QStringLiteral("1"));
    auto* mode = rig.child<QPushButton>("btnMode");
    QCOMPARE(mode->text(), QStringLiteral("1"));
    for (const QString expected : {"2", "0", "1"}) {
        QTest::mouseClick(mode, Qt::LeftButton);
        QCOMPARE(mode->text(), expected);
        QCOMPARE(rig.home.settings().file().readString("kern", "mode"), expected);
        QCOMPARE(rig.frm.session().weighing().mode(), expected.toInt());
    }
}

void ChickWindowTest::languageMenuTranslates()
{
    WindowRig rig;
    // Sprache2 switches to English. Button text and window title change at once, and "en" is saved
    // in the settings.
    auto* english = rig.frm.findChild<QAction*>("Sprache2");
    QVERIFY(english);
    english->trigger();
    QCOMPARE(rig.child<QPushButton>("btnAbschliessen")->text(), QStringLiteral("Finish"));
    QCOMPARE(rig.frm.windowTitle(), QStringLiteral("Chick weighing"));
    QCOMPARE(rig.home.settings().language(), QStringLiteral("en"));
}

void ChickWindowTest::taraAsksFirst()
{
    WindowRig rig;
    // The port must be open before the tare question, or a yes would have nowhere to send the
    // byte.
    QTRY_VERIFY_WITH_TIMEOUT(rig.frm.session().com().isOpen(), 5000);
    // The cancel answer is queued before the click, so the question is answered as soon as it is
    // asked.
    rig.responder.answer(mrCancel);
    rig.click("btnTara");
    QCOMPARE(rig.responder.requests().last().text, QStringLiteral("Wollen Sie die Waage tarieren?"));
    QCOMPARE(rig.responder.requests().last().buttonCaptions(), (QStringList{"Ja", "Abbrechen"}));
    rig.responder.answer(mrYes);
    rig.click("btnTara");
    QTRY_COMPARE(rig.sim.taresReceived(), 1);
    // The 300 ms wait gives any late byte time to arrive, so the count still being 1 shows that
    // the cancelled question sent nothing.
    QTest::qWait(300);
    QCOMPARE(rig.sim.taresReceived(), 1); // the cancelled question sent nothing
}

void ChickWindowTest::debugKeyShowsTestData()
{
    WindowRig rig;
    // Key events only reach the window once it is active.
    QVERIFY(QTest::qWaitForWindowActive(&rig.frm));
    auto* testData = rig.child<QPushButton>("btnTestdaten");
    QVERIFY(!testData->isVisible());
    // Ctrl+Shift+F10 shows the test data button and the state label; the same keys hide them
    // again.
    QTest::keyClick(&rig.frm, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(testData->isVisible());
    QVERIFY(rig.child<QLabel>("lblState")->isVisible());
    // Answers the dialog with id chick.testdata with "3", which must create three series whose
    // last column numbers them 1, 2 and 3.
    rig.responder.answerTextsFor("chick.testdata", {"3"});
    QTest::mouseClick(testData, Qt::LeftButton);
    const QAbstractItemModel* m = rig.child<QTableView>("grdSeries")->model();
    QCOMPARE(m->rowCount(), 3);
    QSet<int> numbers;
    for (int r = 0; r < 3; ++r)
        numbers.insert(m->data(m->index(r, m->columnCount() - 1)).toInt());
    QCOMPARE(numbers, (QSet<int>{1, 2, 3}));
    QTest::keyClick(&rig.frm, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!testData->isVisible());
}

void ChickWindowTest::configurationFindsTheBalance()
{
    WindowRig rig(QStringLiteral("40"));
    rig.home.settings().file().writeString("kern", "comport", "9"); // the balance is elsewhere
    QString field;
    QString found;
    QString stored;
    // trigger() runs the settings dialog modally and does not return until it closes. The single
    // shot therefore acts from inside the dialog's event loop and cancels the dialog at the end.
    QTimer::singleShot(0, [&] {
        auto* dialog = rig.frm.findChild<TfrmEinstellung*>();
        QVERIFY(dialog);
        auto* stability = dialog->findChild<QLineEdit*>("editstabilspeed");
        field = stability->text();
        stability->selectAll();
        // With the field selected, "x-5" is typed over it and only the digit is kept.
        QTest::keyClicks(stability, "x-5");
        QCOMPARE(stability->text(), QStringLiteral("5")); // only digits get in
        auto* ports = dialog->findChild<QComboBox*>("cbPorts");
        const int balance = ports->findText(QStringLiteral("COM%1").arg(BalancePort));
        QVERIFY(balance >= 0);
        // The keyboard picks the balance's port, as the operator would with the list closed.
        ports->setFocus();
        // Arrow keys step one entry at a time, so the loop moves down or up until it reaches the
        // balance's port.
        while (ports->currentIndex() != balance)
            QTest::keyClick(ports, ports->currentIndex() < balance ? Qt::Key_Down : Qt::Key_Up);
        found = dialog->findChild<QLabel*>("lblSuche")->text();
        stored = rig.home.settings().file().readString("kern", "comport");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnAbbrechen"), Qt::LeftButton);
    });
    rig.frm.findChild<QAction*>("Konfiguration1")->trigger();
    QCOMPARE(field, QStringLiteral("10")); // 40 is out of range
    QCOMPARE(found, QStringLiteral("Comport: richtig"));
    QCOMPARE(stored, QString::number(BalancePort));
    // Written at once: "Abbrechen" does not take it back.
    QCOMPARE(rig.home.settings().file().readString("kern", "comport"), QString::number(BalancePort));
    // Cancel leaves the stored stability at 40 even though the dialog showed 10.
    QCOMPARE(rig.home.settings().file().readString("kern", "stabilkonst"), QStringLiteral("40"));
}

void ChickWindowTest::configurationSaves()
{
    WindowRig rig(QStringLiteral("10"));
    // One line must have been received before the dialog opens, so that it shows 5 as the last
    // correct port.
    QTRY_VERIFY_WITH_TIMEOUT(rig.frm.session().receiver().linesSinceOpen() > 0, 5000);
    QTimer::singleShot(0, [&] {
        auto* dialog = rig.frm.findChild<TfrmEinstellung*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>("lblLetzter")->text(),
                 QStringLiteral("Letzer richtiger Comport: 5"));
        // A picture for the frame; it is shown, not saved.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(rig.home.filePath("logo.png")));
        // The file dialog opened by btnOeffnen is answered with this path. The Logo label must
        // then show the green picture.
        rig.responder.answerFile(rig.home.filePath("logo.png"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnOeffnen"), Qt::LeftButton);
        QCOMPARE(dialog->findChild<QLabel*>("Logo")->pixmap().toImage().pixel(5, 5),
                 QColor(Qt::darkGreen).rgb());

        auto* stability = dialog->findChild<QLineEdit*>("editstabilspeed");
        stability->selectAll();
        QTest::keyClicks(stability, "3");
        // Saving must write stability 3, keep the port, pass 3 to the weighing and reopen the
        // port.
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnSpeichern"), Qt::LeftButton);
    });
    rig.frm.findChild<QAction*>("Konfiguration1")->trigger();
    QCOMPARE(rig.home.settings().file().readString("kern", "stabilkonst"), QStringLiteral("3"));
    QCOMPARE(rig.home.settings().file().readString("kern", "comport"), QString::number(BalancePort));
    QCOMPARE(rig.frm.session().weighing().stability(), 3);
    // The reopened port delivers again.
    QTRY_VERIFY_WITH_TIMEOUT(rig.frm.session().receiver().linesSinceOpen() > 0, 5000);
}

void ChickWindowTest::closingKeepsTheWeights()
{
    WindowRig rig;
    QTest::keyClicks(rig.child<QLineEdit>("edTara"), "0");
    QTest::keyClicks(rig.child<QLineEdit>("edHerde"), "2");
    // The weighing must reach state 3 before the chick goes on, so that the placement is recorded.
    QTRY_COMPARE_WITH_TIMEOUT(rig.frm.session().weighing().state(), 3, 8000);
    rig.sim.place(40.5);
    QTRY_COMPARE_WITH_TIMEOUT(rig.frm.session().weighing().series().weights.size(), 1, 8000);

    // Cancelling the quit question keeps the window open. Answering yes closes it, closes the port
    // and stores the one weight.
    rig.responder.answerFor("chick.quit", mrCancel);
    rig.click("btnBeenden");
    QVERIFY(rig.frm.isVisible());
    rig.responder.answerFor("chick.quit", mrYes);
    rig.click("btnBeenden");
    QCOMPARE(rig.responder.requests().last().text,
             QStringLiteral("Sind Sie sicher, das Sie das Programm beenden wollen?"));
    QVERIFY(!rig.frm.isVisible());
    QVERIFY(!rig.frm.session().com().isOpen());
    QCOMPARE(rig.dm.fd_testkern.rowCount(), 1); // stored on the way out

    // Showing the window again starts clean: status "Start", an empty log and series number 1.
    rig.frm.show();
    QCOMPARE(rig.status(), QStringLiteral("Start"));
    QVERIFY(rig.child<QPlainTextEdit>("memLog")->toPlainText().isEmpty());
    QCOMPARE(rig.frm.session().weighing().seriesNumber(), 1);
}

void ChickWindowTest::openedFromTheMainMenu()
{
    // No simulator is started, so the chick window opens here with no balance connected.
    TempProgramHome home;
    DialogResponder responder;
    Tdm dm(home.home());
    SelectionState state;
    TfrmMain main(dm, state);
    main.show();
    QString title;
    bool modal = false;
    // The menu action opens the chick window and returns only once it is closed, so it is
    // inspected and closed from this single shot.
    QTimer::singleShot(0, [&] {
        auto* chick = main.findChild<TfrmKucken*>();
        QVERIFY(chick);
        title = chick->windowTitle();
        modal = chick->isModal() || chick->windowModality() != Qt::NonModal;
        chick->session().weighing().finish(); // an empty series, to see the main window reload
        chick->close();
    });
    main.findChild<QAction*>("Kkenwiegung1")->trigger();
    QCOMPARE(title, QStringLiteral("Chick weighing")); // the language of settings.ini, English here
    QVERIFY(modal);
    QVERIFY(!main.findChild<TfrmKucken*>()->isVisible());
    QCOMPARE(dm.fd_testseries.rowCount(), 1); // the main window shows the new series
}

void ChickWindowTest::boxMethodOnATaredBalance()
{
    // The box is on the pan before the balance was tared: the operator follows "Tara überprüfen".
    WindowRig rig(QStringLiteral("0"), QStringLiteral("1"));
    rig.fill("150", "4");
    rig.sim.placeBox(150, {40, 42, 44, 38});
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(), QStringLiteral("Warten. Tara überprüfen"), 8000);
    // The tare question is answered yes for this click.
    rig.responder.answerFor("chick.tare", mrYes);
    rig.click("btnTara");
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(),
                              QStringLiteral("Bitte heben Sie ein Tier an um die Wiegung zu starten"), 8000);
    QCOMPARE(rig.child<QLabel>("lblBruttoWert")->text(), QStringLiteral(": 314.0g"));

    // takeFromBox removes the chicks in the order given, and the log records each removal as one
    // weight.
    for (const char* line : {"1. 40.00", "2. 42.00", "3. 44.00"}) {
        QVERIFY(rig.sim.takeFromBox());
        QTRY_VERIFY_WITH_TIMEOUT(rig.log().endsWith(QLatin1String(line)), 8000);
    }
    // After 40 + 42 + 44 g are taken out, the balance reads -126.00 g.
    QCOMPARE(rig.child<QLabel>("lblGewicht")->text(), QStringLiteral("-126.00g"));
    QVERIFY(rig.sim.liftBox());
    // Lifting the box stores the series with the three weights taken out. The 38 g still inside is
    // not among them.
    QTRY_COMPARE_WITH_TIMEOUT(rig.child<QTableView>("grdSeries")->model()->rowCount(), 1, 3000);
    QCOMPARE(rig.weightsOfRow(0), (QStringList{"40.00", "42.00", "44.00"}));
    // The balance still counts from the box: the next box wants a tare first.
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(), QStringLiteral("Warten. Tara überprüfen"), 3000);
    QVERIFY(rig.responder.requestsWithId("chick.tare").size() == 1);
    // Only the one tare question is asked in the whole run.
    QCOMPARE(rig.responder.requests().size(), 1);
}

void ChickWindowTest::lidRecordsNothingAndAFailedStoreIsShownOnce()
{
    WindowRig rig(QStringLiteral("0"), QStringLiteral("1"));
    // The box here weighs 150 + 40 + 42 = 232 g gross.
    rig.fill("150", "4");
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(),
                              QStringLiteral("Bitte heben Sie ein Tier an um die Wiegung zu starten"), 8000);
    auto* brutto = rig.child<QLabel>("lblBruttoWert");
    rig.sim.placeBox(150, {40, 42});
    QTRY_COMPARE_WITH_TIMEOUT(brutto->text(), QStringLiteral(": 232.0g"), 8000);
    // A 30 g lid put on and taken off raises the gross to 262 and back to 232. It must leave no
    // 30.00 in the log.
    rig.sim.place(30); // the lid
    QTRY_COMPARE_WITH_TIMEOUT(brutto->text(), QStringLiteral(": 262.0g"), 8000);
    QVERIFY(rig.sim.lift(30));
    QTRY_COMPARE_WITH_TIMEOUT(brutto->text(), QStringLiteral(": 232.0g"), 8000);
    QVERIFY(rig.sim.takeFromBox());
    QTRY_VERIFY_WITH_TIMEOUT(rig.log().endsWith(QLatin1String("1. 40.00")), 8000);
    QVERIFY(!rig.log().contains(QLatin1String("30.00")));

    // Renaming the table makes the store that liftBox triggers fail.
    runSql(rig.dm.con(), {QStringLiteral("ALTER TABLE measurements RENAME TO measurements_away")});
    QVERIFY(rig.sim.liftBox());
    // The failure is reported in exactly one dialog. It is not asked again over the next 1.5 s of
    // readings, and the series grid stays empty.
    QTRY_COMPARE_WITH_TIMEOUT(rig.responder.requests().size(), 1, 3000);
    QTest::qWait(1500); // some fifty readings later
    QCOMPARE(rig.responder.requests().size(), 1);
    QVERIFY(rig.responder.requests()[0].text.contains(QStringLiteral("measurements")));
    QTRY_COMPARE_WITH_TIMEOUT(
        rig.status(),
        QStringLiteral("Die Messreihe wurde nicht gespeichert. Bitte drücken Sie „Abschließen“."), 5000);
    QCOMPARE(rig.child<QTableView>("grdSeries")->model()->rowCount(), 0);

    // With the table back, Abschließen stores the held weight 40.00 and the weighing returns to
    // its start prompt.
    runSql(rig.dm.con(), {QStringLiteral("ALTER TABLE measurements_away RENAME TO measurements")});
    rig.click("btnAbschliessen");
    QCOMPARE(rig.child<QTableView>("grdSeries")->model()->rowCount(), 1);
    QCOMPARE(rig.weightsOfRow(0), QStringList{"40.00"});
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(),
                              QStringLiteral("Bitte heben Sie ein Tier an um die Wiegung zu starten"), 8000);
}

void ChickWindowTest::seriesNewestFirstWithTheirTime()
{
    WindowRig rig;
    // Two empty series more than a second apart, so their timestamps differ even at whole seconds.
    rig.click("btnAbschliessen");
    QTest::qWait(1100);
    rig.click("btnAbschliessen");
    auto* grid = rig.child<QTableView>("grdSeries");
    const QAbstractItemModel* m = grid->model();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Datum"));
    const QString newest = m->data(m->index(0, 1)).toString();
    const QString older = m->data(m->index(1, 1)).toString();
    QVERIFY2(QDateTime::fromString(newest, QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid(),
             qPrintable(newest));
    // Fixed-width yyyy-MM-dd hh:mm:ss timestamps sort the same as strings and as times, so newest
    // > older shows newest-first order.
    QVERIFY2(newest > older, qPrintable(newest + " " + older));
    // The last column numbers the series: 2 in the top row, 1 below it.
    QCOMPARE(m->data(m->index(0, m->columnCount() - 1)).toInt(), 2);
    QCOMPARE(m->data(m->index(1, m->columnCount() - 1)).toInt(), 1);
    // All columns in sight, once the layout has given the grid its new width.
    QTRY_COMPARE(grid->horizontalScrollBar()->maximum(), 0);
}

void ChickWindowTest::weightsHeadersFollowTheLanguage()
{
    WindowRig rig;
    rig.click("btnAbschliessen");
    // Selecting row 0 gives the weights grid its model. titles() lists only the headers of visible
    // columns.
    rig.weightsOfRow(0);
    const QAbstractItemModel* weights = rig.child<QTableView>("grdWeights")->model();
    const auto titles = [&] {
        QStringList shown;
        for (int c = 0; c < weights->columnCount(); ++c)
            if (!rig.child<QTableView>("grdWeights")->isColumnHidden(c))
                shown << weights->headerData(c, Qt::Horizontal).toString();
        return shown;
    };
    QCOMPARE(titles(), (QStringList{"Zeitstempel", "Gewicht", "Nr."}));
    // The headers follow a language switch to English and back to German.
    rig.frm.findChild<QAction*>("Sprache2")->trigger();
    QCOMPARE(titles(), (QStringList{"Timestamp", "Weight", "No."}));
    rig.frm.findChild<QAction*>("Sprache1")->trigger();
    QCOMPARE(titles(), (QStringList{"Zeitstempel", "Gewicht", "Nr."}));
}

void ChickWindowTest::silentBalanceShowsNoWeight()
{
    WindowRig rig;
    auto* weight = rig.child<QLabel>("lblGewicht");
    rig.sim.place(41.5);
    // The placed 41.5 g must reach the label as "41.50g" before the balance is stopped.
    QTRY_COMPARE_WITH_TIMEOUT(weight->text(), QStringLiteral("41.50g"), 8000);
    rig.sim.stop();
    // With the balance gone, the label shows the padded no-weight text.
    QTRY_COMPARE_WITH_TIMEOUT(weight->text(), QStringLiteral("    keinGewicht"), 8000);
    // Both missing-port and silent-balance statuses end with "nicht gefunden", so either one is
    // accepted.
    QVERIFY(rig.status().endsWith(QLatin1String("nicht gefunden")));
}

QTEST_MAIN(ChickWindowTest)
#include "test_chick_window.moc"
