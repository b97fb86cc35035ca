/*
 * Drives the whole desktop program through its main window and its start-up: each test builds a
 * fresh program home, seeds series with SeriesFixture or a SimulatedScale, opens the window
 * through MainWindowFixture and checks widgets found by object name. Dialogs go to a responder
 * that records requests and returns preset answers by id, so no box blocks; the log of the day and
 * the settings file are read back to check side effects. Some tests start the built executable as
 * a separate process.
 */
#include "DialogResponder.h"
#include "MainWindowFixture.h"
#include "ReadOnlyFolder.h"
#include "SeriesFixture.h"
#include "SimulatedScale.h"
#include "TempProgramHome.h"
#include "app/ProgramStart.h"
#include "app/SingleInstanceGuard.h"
#include "app/ui/TfrmMain.h"
#include "core/AppFonts.h"
#include "core/Branding.h"
#include "core/ui/InputTextDialog.h"
#include "core/ui/QtDialogService.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "print/ui/TDruckVorschau.h"
#include "scale/ui/TfrmScale.h"
#include "scale/ui/TfrmSettings.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Reads today's log file from the home's Protokoll folder, named P plus the date as yyyyMMdd; an
// absent or unreadable file gives an empty string.
QString logOfToday(const TempProgramHome& home)
{
    QFile file(home.filePath("Protokoll/P" + QDate::currentDate().toString("yyyyMMdd") + ".txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Collects a combo box's item texts in display order.
QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}
} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The C locale keeps number texts such as "1150.00g ø" with a dot, whatever locale the
        // machine has.
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
    }

    // Two series in different houses; the one with the later date is listed first and selected at
    // start.
    void startShowsNewestSeriesWithItsStatistics()
    {
        TempProgramHome home;
        home.settings().file().writeString("General", "lang", "de");
        {
            SeriesFixture fx(home.filePath("korva.db"));
            fx.add({.sn = "1111-2222",
                    .house = 4,
                    .number = 1,
                    .date = QDateTime(QDate(2026, 3, 1), QTime(6, 0)),
                    .weighings = {{1000}, {1100}, {1200}, {1300}}});
            fx.add({.sn = "3333-4444",
                    .house = 2,
                    .number = 9,
                    .date = QDateTime(QDate(2026, 3, 2), QTime(6, 0)),
                    .weighings = {{1000}, {3300, 3}}});
        }
        MainWindowFixture f(home);
        // No dialog request may appear during start-up; the joined texts become the failure
        // message.
        QVERIFY2(f.dialogs.requests().isEmpty(), qPrintable(f.dialogs.texts().join('\n')));
        QCOMPARE(f.window.windowTitle().isEmpty(), false);

        // Newest first; its statistics show, with the multi-bird note.
        auto* series = f.child<QTableView>("dbtestseries");
        QCOMPARE(series->model()->rowCount(), 2);
        QCOMPARE(series->currentIndex().row(), 0);
        QVERIFY(f.child<QWidget>("Pnlstat")->isVisible());
        // The newer series has one single weighing and one counted as three birds, so four birds.
        QCOMPARE(f.stat(4, 1), QString("4")); // three birds + one
        QVERIFY(f.child<QLabel>("lblmulti")->isVisible());
        QCOMPARE(f.child<QLabel>("lblmulti")->text(), QString("Multitier erkannt"));

        // Selecting the older series.
        series->setCurrentIndex(series->model()->index(1, 0));
        QCOMPARE(f.stat(0, 0), QString("Min"));
        QCOMPARE(f.stat(1, 0), QString("1000g"));
        // The mean of 1000, 1100, 1200 and 1300 is 1150.
        QCOMPARE(f.stat(1, 1), QString("1150.00g ø"));
        // 129.10 is the sample standard deviation: squared deviations 22500 + 2500 + 2500 + 22500
        // = 50000, divided by 3, square root ≈ 129.10.
        QCOMPARE(f.stat(1, 2), QString("129.10g"));
        // 11.23% is that deviation over the mean, 129.10 / 1150.
        QCOMPARE(f.stat(4, 2), QString("11.23%"));
        QCOMPARE(f.stat(1, 3), QString("50.00%"));
        QVERIFY(!f.child<QLabel>("lblmulti")->isVisible());
        QCOMPARE(f.child<QLabel>("lbldate")->text(), QString("Datum 01.03.2026"));
        QCOMPARE(f.child<QLabel>("lblMaxTime")->text(), QString("-06:03:00"));
        QCOMPARE(f.child<QTableView>("dbmeasurements")->model()->rowCount(), 4);
        QCOMPARE(f.state.DatenbankData.Anzahl, 4);

        // Filters list each value once, after "Alle".
        QCOMPARE(items(f.child<QComboBox>("cbfilterbox")), QStringList({"Alle", "1111-2222", "3333-4444"}));
        // House numbers appear once each and sorted after Alle, though the series were added as
        // house 4 and then house 2.
        QCOMPARE(items(f.child<QComboBox>("cbfilterboxstall")), QStringList({"Alle", "2", "4"}));
        auto* house = f.child<QComboBox>("cbfilterboxstall");
        // Index 2 is house 4; emitting activated applies the filter, since setCurrentIndex alone
        // does not emit that signal.
        house->setCurrentIndex(2);
        Q_EMIT house->activated(2);
        QCOMPARE(series->model()->rowCount(), 1);
        QCOMPARE(f.stat(4, 1), QString("4"));
        QCOMPARE(f.state.statistics.average, 1150.0);

        // Start and end are logged.
        QVERIFY(logOfToday(home).contains(": Start des Programms"));
        // Closing the window writes the end entry.
        f.window.close();
        QVERIFY(logOfToday(home).contains(": Programm beendet"));
    }

    void unitSwitchWritesTheSettingAndShowsPounds()
    {
        TempProgramHome home;
        {
            SeriesFixture fx(home.filePath("korva.db"));
            fx.add({.weighings = {{1000}, {1100}, {1200}, {1300}}});
        }
        MainWindowFixture f(home);
        auto* lbs = f.child<QAction>("lbs1");
        lbs->trigger();
        // Triggering the action writes the unit to the settings at once.
        QCOMPARE(home.settings().unit(), QString("lbs"));
        QVERIFY(lbs->isChecked());
        QVERIFY(!f.child<QAction>("Gramm1")->isChecked());
        // 1150 g / 453.59237 g per pound ≈ 2.535; 1000 g gives 2.205.
        QCOMPARE(f.stat(1, 1), QString("2.535lbs ø"));
        QCOMPARE(f.stat(1, 0), QString("2.205lbs"));
        f.child<QAction>("Gramm1")->trigger();
        QCOMPARE(home.settings().unit(), QString("g"));
        QCOMPARE(f.stat(1, 1), QString("1150.00g ø"));
    }

    // A fresh home without series: the filter boxes hold only Alle and all three panels are
    // hidden.
    void emptyDatabaseHidesThePanels()
    {
        TempProgramHome home;
        home.settings().file().writeString("General", "lang", "xx");
        home.settings().file().writeString("General", "getcloud", "1");
        MainWindowFixture f(home);
        QCOMPARE(items(f.child<QComboBox>("cbfilterbox")).size(), 1);
        QCOMPARE(items(f.child<QComboBox>("cbfilterboxstall")).size(), 1);
        QVERIFY(!f.child<QWidget>("Pnlstat")->isVisible());
        QVERIFY(!f.child<QWidget>("Pnl_Grafik_Anzeige")->isVisible());
        QVERIFY(!f.child<QWidget>("pnlMeasurements")->isVisible());
        // An unknown language code selects the first language; getcloud "1" shows the upload menu.
        QCOMPARE(f.state.LanguageIndex, 0);
        QCOMPARE(f.dm.Translator1.selectedIndex(), 0);
        QVERIFY(f.child<QMenu>("Websitemenu")->menuAction()->isVisible());
    }

    // A series added while the window is open shows only after an activation; showModalWindow with
    // a dialog that closes itself at once runs that path, and FormActivate repeats it.
    void everyActivationRefreshesAndKeepsOneLanguageEntryEach()
    {
        TempProgramHome home;
        MainWindowFixture f(home);
        QVERIFY(!f.child<QMenu>("Websitemenu")->menuAction()->isVisible());
        {
            SeriesFixture fx(home.filePath("korva.db"));
            fx.add({.weighings = {{900}}});
        }
        QWidget dialog;
        QTimer::singleShot(0, &dialog, &QWidget::close);
        f.window.showModalWindow(dialog);
        f.window.FormActivate();
        QCOMPARE(f.child<QTableView>("dbtestseries")->model()->rowCount(), 1);
        // Repeated activations must not add language entries again: one per language, five in all.
        QCOMPARE(f.child<QMenu>("Sprache1")->actions().size(), f.dm.Translator1.languages().size());
        QCOMPARE(f.child<QMenu>("Sprache1")->actions().size(), 5);
        // English by default, with English captions.
        QCOMPARE(f.child<QPushButton>("scale_wage")->text(), QString("Read scale"));
        QVERIFY(!f.child<QWidget>("FastEnglish")->isVisible());
    }

    // Every text the translator was asked for, including those shown after switching to pounds,
    // must have a row in the Deutsch table, compared case-insensitively.
    void everyShownTextHasItsTranslations()
    {
        TempProgramHome home;
        {
            SeriesFixture fx(home.filePath("korva.db"));
            fx.add({.weighings = {{1000}, {3300, 3}}});
        }
        MainWindowFixture f(home);
        f.child<QAction>("lbs1")->trigger();
        QSet<QString> known;
        {
            // The handle and query end with this block before removeDatabase, which Qt needs to
            // drop the named connection cleanly.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "language");
            db.setDatabaseName(home.filePath("Translator.sqlite"));
            QVERIFY(db.open());
            QSqlQuery q("SELECT Bezeichnung FROM Deutsch", db);
            while (q.next())
                known.insert(q.value(0).toString().toLower());
        }
        QSqlDatabase::removeDatabase("language");
        QStringList missing;
        for (const TSprache& entry : f.dm.Translator1.liste()) {
            if (!known.contains(entry.key.toLower()))
                missing << entry.Original;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
    }

    // Without Translator.sqlite the captions stay German, one error names the language file, and
    // the failed open does not leave a new file in its place.
    void missingLanguageFileLeavesGermanTexts()
    {
        TempProgramHome home;
        QFile::remove(home.filePath("Translator.sqlite"));
        MainWindowFixture f(home);
        QCOMPARE(f.child<QPushButton>("scale_wage")->text(), QString("Waage einlesen"));
        QCOMPARE(f.dialogs.requests().size(), 1); // the driver's error, once
        // Named as the language file: "unable to open database file" alone reads as the weighings'.
        QVERIFY2(
            f.dialogs.texts()[0].startsWith("Language file " + home.filePath("Translator.sqlite") + ": "),
            qPrintable(f.dialogs.texts()[0]));
        QVERIFY(!QFile::exists(home.filePath("Translator.sqlite")));
    }

    // The configured database lies in a folder that does not exist.
    void databaseThatCannotBeOpenedSaysSoOncePerActivation()
    {
        TempProgramHome home;
        const QString missing = home.filePath("gone/korva.db");
        home.settings().file().writeString("DB", "path", missing);
        MainWindowFixture f(home);
        // Waits for the first two messages, then a little longer, so any further message from the
        // same activation would be counted.
        QTRY_VERIFY(f.dialogs.texts().size() >= 2);
        QTest::qWait(50); // the activation's other steps
        const QStringList atStart = f.dialogs.texts();
        // The driver's text from opening, then what every later step runs into, once.
        QCOMPARE(atStart.size(), 2);
        QVERIFY2(atStart[0].contains(missing), qPrintable(atStart[0]));
        QVERIFY2(!atStart[0].startsWith("database not open"), qPrintable(atStart[0]));
        QCOMPARE(atStart[1], "database not open: " + missing);

        // Every activation (after any window opened from here) says it once more.
        for (int i = 0; i < 2; ++i) {
            f.dialogs.clear();
            QWidget dialog;
            QTimer::singleShot(0, &dialog, &QWidget::close);
            f.window.showModalWindow(dialog);
            QCOMPARE(f.dialogs.texts(), QStringList{"database not open: " + missing});
        }
    }

    // Here the real Qt dialog service shows a QMessageBox; the click blocks, so a 20 ms poll finds
    // the box as the active modal widget, records its captions and its escape and default buttons,
    // and presses Escape.
    void deleteQuestionShowsItsButtonsInOrder()
    {
        TempProgramHome home;
        home.settings().file().writeString("General", "lang", "de");
        {
            SeriesFixture fx(home.filePath("korva.db"));
            fx.add({.weighings = {{1000}}});
        }
        MainWindowFixture f(home);
        QtDialogService real;
        // install returns the previous service, which is put back after the click.
        DialogService* responder = DialogService::install(&real);
        QStringList shown;
        QString escapeCaption;
        QString defaultCaption;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, &f.window, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            QList<QAbstractButton*> buttons = box->buttons();
            // Sorting by x makes the list follow the order on screen, not the order the buttons
            // were added.
            std::sort(buttons.begin(), buttons.end(),
                      [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
            for (QAbstractButton* b : buttons)
                shown << b->text();
            escapeCaption = box->escapeButton() ? box->escapeButton()->text() : QString();
            defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Escape); // declines
        });
        poll.start();
        f.child<QPushButton>("btdelete")->click();
        DialogService::install(responder);
        const auto tr = [&](const char* text) { return f.dm.Translator1.Uebersetzen(text); };
        QCOMPARE(shown, QStringList({tr("Ja"), tr("Nein"), tr("Ja Alle")}));
        QCOMPARE(escapeCaption, tr("Nein"));
        QCOMPARE(defaultCaption, tr("Nein")); // Enter keeps the series
        QCOMPARE(f.child<QTableView>("dbtestseries")->model()->rowCount(), 1);
    }

    // Print, Esc in the preview, Delete: the refresh on reactivation keeps the selected series, the
    // question names it, Enter keeps it, and Yes deletes that one and no other.
    void deleteAfterAnotherWindowNamesAndDeletesTheSelectedSeries()
    {
        // Three series: i = 0, 1, 2 give houses 2 to 4, numbers 11 to 13 and single weights 1000
        // to 1200, each plus a weighing of three birds.
        TempProgramHome home;
        home.settings().file().writeString("General", "lang", "de");
        QList<int> ids;
        {
            SeriesFixture fx(home.filePath("korva.db"));
            for (int i = 0; i < 3; ++i)
                ids << fx.add({.house = 2 + i,
                               .number = 11 + i,
                               .date = QDateTime(QDate(2026, 12, 13 + i), QTime(6, 30)),
                               .weighings = {{1000 + 100 * i}, {3300, 3}}});
        }
        MainWindowFixture f(home);
        auto* grid = f.child<QTableView>("dbtestseries");
        const auto selectedId = [&] {
            return f.dm.fd_testseries.value(grid->currentIndex().row(), "_id").toInt();
        };
        // Rows run newest first, so row 0 is ids[2] and row 1, clicked next, is ids[1].
        QCOMPARE(selectedId(), ids[2]); // the newest first
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 1)).center());
        QCOMPARE(selectedId(), ids[1]);
        QCOMPARE(f.stat(4, 1), QString("4")); // its birds: one and a weighing of three

        // The preview is modal; this timer runs inside its loop, checks that it is shown and
        // closes it with Escape.
        QTimer::singleShot(0, &f.window, [&] {
            QVERIFY(f.window.DruckVorschau().isVisible());
            QTest::keyClick(&f.window.DruckVorschau(), Qt::Key_Escape);
        });
        f.child<QPushButton>("btnprint")->click();
        QVERIFY(!f.window.DruckVorschau().isVisible());
        QCOMPARE(selectedId(), ids[1]);
        // The refresh on reactivation keeps row 1 selected.
        QCOMPARE(grid->selectionModel()->selectedRows().value(0).row(), 1);

        const auto tr = [&](const char* text) { return f.dm.Translator1.Uebersetzen(text); };
        f.dialogs.clear();
        f.child<QPushButton>("btdelete")->click(); // unanswered: Enter, the default
        const QList<DialogRequest> asked = f.dialogs.requestsWithId("deleteSeries");
        QCOMPARE(asked.size(), 1);
        // Row 1 is i = 1: number 12, house 3 and four birds.
        QCOMPARE(asked[0].text,
                 tr("Wollen Sie die ausgewählte Messreihe wirklich löschen? Sie können auch ALLE Messreihen "
                    "aus der Datenbank löschen!") +
                     "\n" + tr("Messreihen-Nr") + " 12, 14.12.2026, " + tr("Stall-Nr") + " 3, " +
                     tr("Anzahl") + " 4");
        QCOMPARE(asked[0].buttons[asked[0].defaultIndex()].caption, tr("Nein"));
        // Nein as the default leaves all three series and the selection on ids[1].
        QCOMPARE(f.seriesRows(), 3);
        QCOMPARE(selectedId(), ids[1]);

        // Deleting takes two Yes answers, the question and the confirmation.
        f.dialogs.answerFor("deleteSeries", mrYes);
        f.dialogs.answerFor("deleteSeriesSure", mrYes);
        f.child<QPushButton>("btdelete")->click();
        QCOMPARE(f.seriesRows(), 2);
        QList<int> left;
        for (int row = 0; row < f.seriesRows(); ++row)
            left << f.dm.fd_testseries.value(row, "_id").toInt();
        // Only ids[1] is gone; the other two keep newest-first order.
        QCOMPARE(left, (QList<int>{ids[2], ids[0]}));
    }

    // A series read under house 0: the series grid's pop-up entry asks for its house (naming it)
    // and moves it, and it counts in the flock of that house at once.
    void aSeriesMovesToAnotherHouseFromThePopupEntry()
    {
        TempProgramHome home;
        home.settings().file().writeString("General", "lang", "de");
        int id = 0;
        {
            SeriesFixture fx(home.filePath("korva.db"));
            id = fx.add({.house = 0,
                         .number = 5,
                         .date = QDateTime(QDate(2026, 12, 14), QTime(6, 30)),
                         .weighings = {{1000}, {1200}}});
        }
        MainWindowFixture f(home);
        // A flock with number 2 is added, so moving the series to house 2 links it to that flock.
        runSql(f.dm.con(),
               {QStringLiteral("INSERT INTO flocks (number, hatchdate, race, origin, check_in, "
                               "description) VALUES (2, '2026-11-30', 'B', 'N', '2026-12-01', 'S2')")});
        auto* grid = f.child<QTableView>("dbtestseries");
        QAction* move = nullptr;
        for (QAction* a : grid->actions())
            if (a->objectName() == "verschieben")
                move = a;
        QVERIFY(move);
        QCOMPARE(move->text(), f.dm.Translator1.Uebersetzen("In anderen Stall verschieben") + "…");
        QVERIFY(move->isEnabled());

        // The two input requests get "x" and then "2" in turn.
        f.dialogs.answerTextsFor("series-move", {"x", "2"});
        move->trigger(); // "x" is no house
        QCOMPARE(f.dialogs.texts().last(),
                 f.dm.Translator1.Uebersetzen("Die Stall-Nr muss eine ganze Zahl ab 1 sein") + ": \"x\"");
        move->trigger();
        const QList<DialogRequest> asked = f.dialogs.requestsWithId("series-move");
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[1].text.contains(f.dm.Translator1.Uebersetzen("Messreihen-Nr") + " 5, 14.12.2026"));
        // The second prompt is prefilled with the current house 0.
        QCOMPARE(asked[1].inputText, QString("0"));
        QSqlQuery q = runSql(f.dm.con(),
                             {QStringLiteral("SELECT t.houses_id, t.flocks_id IS NOT NULL, "
                                             "(SELECT count(*) FROM statistic) FROM testseries t "
                                             "WHERE t._id = :t")},
                             {{QStringLiteral(":t"), id}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QVERIFY(q.value(1).toBool());
        // The third column counts all statistic rows; one exists after the move.
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(f.dm.fd_testseries.value(0, "houses_id").toInt(), 2); // the grid shows it
    }

    // A question of two lines in the input box: the edit sits below all of it and the box is as
    // wide as its longest line; a one-line prompt keeps the classic size.
    void theInputBoxShowsTheWholeQuestion()
    {
        // The long line is the same sentence twice, wider than the one-line prompt's box.
        const QString longLine =
            QString("Herde \"S2 26/07\" an diesem Tag auschecken und Herde \"S2 26/08\" ab "
                    "15.12.26 einchecken? ")
                .repeated(2);
        InputTextDialog one("Check-Out", "Datum", "14.12.26", 255, "OK", "Abbrechen", nullptr);
        InputTextDialog two("Check-Out", "Stall 2 hat noch eine Herde\n" + longLine, "14.12.26", 255, "OK",
                            "Abbrechen", nullptr);
        for (InputTextDialog* box : {&one, &two}) {
            const QLabel* label = box->findChild<QLabel*>();
            const QLineEdit* edit = box->findChild<QLineEdit*>();
            // For both boxes: the edit lies below the label, the box is at least as wide as the
            // label and the buttons lie below the edit.
            QVERIFY(edit->geometry().top() >= label->geometry().bottom());
            QVERIFY(box->width() >= label->geometry().right());
            for (const QPushButton* b : box->findChildren<QPushButton*>())
                QVERIFY(b->geometry().top() >= edit->geometry().bottom());
        }
        QVERIFY(two.height() > one.height());
        QVERIFY(two.width() > one.width());
    }

    void windowsAskForTahoma()
    {
        TempProgramHome home;
        MainWindowFixture f(home);
        // QFontInfo reports the family actually resolved, which relies on the fonts installed in
        // initTestCase.
        QCOMPARE(QFontInfo(f.child<QTableWidget>("statistikgrid1")->font()).family(), QString("Tahoma"));
    }

    void readingTheScaleFillsTheMainWindow()
    {
        TempProgramHome home;
        ScaleSim::ScaleState scale;
        scale.serial = "7777-0001";
        const qint64 start = QDateTime(QDate(2026, 4, 2), QTime(5, 0), QTimeZone::utc()).toSecsSinceEpoch();
        // One series with weighings of 1000, 1100 and 1200 g, whose mean 1100 shows once it is
        // stored.
        scale.series = {{3, start, 2, 5, {{start, 1000, 1}, {start + 10, 1100, 1}, {start + 20, 1200, 1}}}};
        SimulatedScale simulated(home, scale);
        QVERIFY(simulated.start());
        MainWindowFixture f(home);
        // The question with id newScale gets mrAll preset before the read-out starts.
        f.dialogs.answerFor("newScale", mrAll);
        QVERIFY(!f.child<QWidget>("Pnlstat")->isVisible());

        f.child<QPushButton>("scale_wage")->click(); // runs the read-out window until it closes
        QVERIFY(!f.window.frmScale().isVisible());
        QCOMPARE(f.dialogs.requestsWithId("stored").size(), 1);
        QCOMPARE(f.child<QTableView>("dbtestseries")->model()->rowCount(), 1);
        QVERIFY(f.child<QWidget>("Pnlstat")->isVisible());
        QCOMPARE(f.stat(1, 1), QString("1100.00g ø"));
        const QString log = logOfToday(home);
        // In the log, the entry Waage Einlesen stands after Daten eingespeichert.
        QVERIFY(log.indexOf("Waage Einlesen") > log.indexOf("Daten eingespeichert"));
    }

    // The log of the day cannot be written (the disk is full): the read-out stores its series as
    // ever, no box interrupts it, and the status bar says why the log is missing until it works again.
    void readingTheScaleGoesOnWhenTheLogCannotBeWritten()
    {
        // /dev/full fails every write with no space left on device; today's log file is made a
        // link to it.
        if (!QFile::exists("/dev/full"))
            QSKIP("this system has no /dev/full");
        TempProgramHome home;
        const QString day = home.filePath("Protokoll/P" + QDate::currentDate().toString("yyyyMMdd") + ".txt");
        QVERIFY(QDir().mkpath(home.filePath("Protokoll")));
        QVERIFY(QFile::link("/dev/full", day));
        ScaleSim::ScaleState scale;
        scale.serial = "7777-0002";
        const qint64 start = QDateTime(QDate(2026, 4, 2), QTime(5, 0), QTimeZone::utc()).toSecsSinceEpoch();
        scale.series = {{3, start, 2, 5, {{start, 1000, 1}, {start + 10, 1100, 1}}}};
        SimulatedScale simulated(home, scale);
        QVERIFY(simulated.start());
        MainWindowFixture f(home);
        f.dialogs.answerFor("newScale", mrAll);
        const QLabel* status = f.window.statusBar()->findChild<QLabel*>("StatusPanel1");
        const QString warning =
            "The daily log is not being written: " + home.filePath("Protokoll") + ": No space left on device";
        // The warning reaches the status bar during start-up, not through a dialog.
        QTRY_VERIFY2(status->text().contains(warning), qPrintable(status->text()));

        f.child<QPushButton>("scale_wage")->click();
        QCOMPARE(f.child<QTableView>("dbtestseries")->model()->rowCount(), 1);
        QCOMPARE(f.dialogs.requestsWithId("stored").size(), 1);
        for (const DialogRequest& request : f.dialogs.requests())
            QVERIFY2(request.type != MsgType::Error, qPrintable(request.text));
        // Repeated failed writes during the read-out leave exactly one copy of the warning.
        QCOMPARE(status->text().count(warning), 1);

        // The next line that reaches the file ends the warning.
        QVERIFY(QFile::remove(day));
        QWidget dialog;
        QTimer::singleShot(0, &dialog, &QWidget::close);
        // With the link removed, the next log line, from this activation, writes a real file,
        // which clears the warning.
        f.window.showModalWindow(dialog);
        QVERIFY2(!status->text().contains("daily log"), qPrintable(status->text()));
        QVERIFY(logOfToday(home).contains("Start des Programms"));
    }

    // The read-out window on its own, with its own Tdm, in debug mode.
    void debugModeKeepsTheReadoutWindowOpenAndReachesTheParameters()
    {
        TempProgramHome home;
        ScaleSim::ScaleState scale;
        scale.parameters.deviation = 7;
        scale.parameters.minimumWeight = 250;
        const qint64 start = QDateTime(QDate(2026, 4, 2), QTime(5, 0), QTimeZone::utc()).toSecsSinceEpoch();
        scale.series = {{3, start, 2, 5, {{start, 1000, 1}}},
                        {4, start + 3600, 2, 6, {{start + 3600, 1300, 2}}}};
        SimulatedScale simulated(home, scale, 7, SimulatedScale::Setting::BareNumber);
        QVERIFY(simulated.start());
        DialogResponder dialogs;
        Tdm dm(home.home());
        TfrmScale window(dm);
        window.setDebugMode(true);
        window.show();
        // Waits up to 20 seconds for the flow to reach step 31, with the window still open.
        QTRY_COMPARE_WITH_TIMEOUT(window.flow().step(), 31, 20000);
        QVERIFY(window.isVisible());
        // Both series of the simulated scale are listed.
        QCOMPARE(window.findChild<QTableView*>("grdIDs")->model()->rowCount(), 2);
        QVERIFY(window.findChild<QWidget*>("pnlDebug")->isVisible());
        if (qEnvironmentVariableIsSet("KORVA_SCREENSHOTS"))
            window.grab().save(qEnvironmentVariable("KORVA_SCREENSHOTS") + "/readout-debug.png");

        // Reading one series by hand shows its weighings without storing them.
        window.flow().GetMessdaten(1);
        QTRY_COMPARE(window.findChild<QTableView*>("grdTestseries")->model()->rowCount(), 1);
        // A second Tdm on the same home reads the database afresh and finds no serial number
        // stored.
        Tdm check(home.home());
        QCOMPARE(check.serialNumbers().size(), 0);

        QVERIFY(window.flow().session().readParameters());
        TfrmSettings settings(window.flow(), window.link());
        settings.load(window.flow().session().parameters());
        QCOMPARE(settings.edited().abweichung, 7);
        QCOMPARE(settings.edited().mindestgewicht, 250);
        ScaleParameters unknownDeviation = window.flow().session().parameters();
        unknownDeviation.abweichung = 25; // not in the list: the selection stays
        settings.load(unknownDeviation);
        QCOMPARE(settings.edited().abweichung, 7);
        settings.sendParameters();
        QTRY_COMPARE(dialogs.requestsWithId("parametersSent").size(), 1);
        // The last command the simulated scale received is exactly the parameter-write command for
        // the edited values.
        QCOMPARE(simulated.sim.received().last(), ScaleCommand::writeParameters(settings.edited()));
        window.close();
        QTRY_VERIFY(!window.isVisible());
    }

    void ctrlYSwitchesDebugModeOnAndTheReadoutWindowKeepsItsBranding()
    {
        TempProgramHome home;
        ScaleSim::ScaleState scale;
        const qint64 start = QDateTime(QDate(2026, 4, 2), QTime(5, 0), QTimeZone::utc()).toSecsSinceEpoch();
        scale.series = {{3, start, 2, 5, {{start, 1000, 1}}}};
        SimulatedScale simulated(home, scale);
        QVERIFY(simulated.start());
        MainWindowFixture f(home);
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        auto* debugEntry = f.child<QAction>("HelloWorld1");
        auto* translatorEntry = f.child<QAction>("translator2");
        QVERIFY(!translatorEntry->isVisible());

        // Ctrl+Y on the active window turns debug mode on: debug panel, translator button and menu
        // entry appear, while the HelloWorld1 entry that carries the shortcut stays hidden.
        QTest::keyClick(&f.window, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(f.child<QWidget>("pnldebug")->isVisible());
        QCOMPARE(f.child<QLabel>("lbldebug")->text(), f.dm.Translator1.Uebersetzen("Debug (Bewegbar)"));
        QVERIFY(f.child<QWidget>("btntranslator")->isVisible());
        QVERIFY(translatorEntry->isVisible());
        QVERIFY(f.window.menuBar()->actions().contains(translatorEntry));
        QVERIFY(!debugEntry->isVisible()); // the entry itself stays hidden

        // "Waage einlesen" now opens the read-out window with its debug panel; in debug mode the
        // window stays open after the read-out. Its caption is the branded one, not its name.
        bool debugPanelShown = false;
        QString caption;
        QTimer poll;
        poll.setInterval(50);
        // scale_wage's click blocks while the read-out runs; the poll waits for step 31, records
        // the debug panel and caption, and closes the window so the click returns.
        connect(&poll, &QTimer::timeout, &f.window, [&] {
            TfrmScale& readout = f.window.frmScale();
            if (!readout.isVisible() || readout.flow().step() != 31)
                return;
            poll.stop();
            debugPanelShown = readout.findChild<QWidget*>("pnlDebug")->isVisible();
            caption = readout.windowTitle();
            if (qEnvironmentVariableIsSet("KORVA_SCREENSHOTS"))
                readout.grab().save(qEnvironmentVariable("KORVA_SCREENSHOTS") + "/readout-ctrl-y.png");
            readout.close();
        });
        poll.start();
        f.child<QPushButton>("scale_wage")->click();
        QVERIFY(debugPanelShown);
        QVERIFY2(caption.startsWith("KORVA - "), qPrintable(caption));
        QVERIFY2(caption.contains("Vondral Tech GmbH  Tel. "), qPrintable(caption));

        // The same key switches it off again.
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // Switching off must also reset the read-out flow's debug flag.
        QTest::keyClick(&f.window, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!f.child<QWidget>("pnldebug")->isVisible());
        QVERIFY(!translatorEntry->isVisible());
        QVERIFY(!f.window.frmScale().flow().debugMode);
        const QString log = logOfToday(home);
        // The switch-on log entry precedes the switch-off one.
        QVERIFY(log.indexOf("Debugmodus aktiviert") < log.indexOf("Debugmodus Deaktiviert"));
    }

    void debugModeOnAndOffRestoresEveryControl()
    {
        TempProgramHome home;
        MainWindowFixture f(home);
        // Maps window/objectName to visibility for every named widget of the main and read-out
        // windows, plus each named action, so any control left changed shows as a difference.
        const auto visibility = [&] {
            QMap<QString, bool> shown;
            QList<QWidget*> widgets = f.window.findChildren<QWidget*>();
            widgets += f.window.frmScale().findChildren<QWidget*>();
            for (QWidget* w : widgets) {
                if (!w->objectName().isEmpty())
                    shown.insert(w->window()->objectName() + "/" + w->objectName(),
                                 w->isVisibleTo(w->window()));
            }
            for (QAction* a : f.window.findChildren<QAction*>())
                if (!a->objectName().isEmpty())
                    shown.insert("action/" + a->objectName(), a->isVisible());
            return shown;
        };
        const auto before = visibility();
        auto* debugEntry = f.child<QAction>("HelloWorld1");
        QCOMPARE(debugEntry->shortcut(), QKeySequence("Ctrl+Y"));
        debugEntry->trigger();
        QVERIFY(f.child<QWidget>("pnldebug")->isVisible());
        QVERIFY(f.child<QAction>("translator2")->isVisible());
        QVERIFY(f.child<QWidget>("btnTestData")->isVisibleTo(&f.window));
        QVERIFY(f.window.frmScale().findChild<QWidget*>("pnlDebug")->isVisibleTo(&f.window.frmScale()));
        QVERIFY(f.window.frmScale().flow().debugMode);
        QVERIFY(visibility() != before);
        // The debugg button switches debug mode off again.
        f.child<QPushButton>("debugg")->click();
        QCOMPARE(visibility(), before);
        QVERIFY(!f.window.frmScale().flow().debugMode);
        const QString log = logOfToday(home);
        QVERIFY(log.indexOf("Debugmodus aktiviert") < log.indexOf("Debugmodus Deaktiviert"));
    }

    void languageMenuSwitchesAndRemembers()
    {
        TempProgramHome home;
        MainWindowFixture f(home);
        QMenu* menu = f.child<QMenu>("Sprache1");
        const auto checked = [&] {
            QList<int> entries;
            for (int i = 0; i < menu->actions().size(); ++i)
                if (menu->actions()[i]->isChecked())
                    entries << i;
            return entries;
        };
        // Index 2, the English entry, is checked at start.
        QCOMPARE(checked(), QList<int>{2});
        QVERIFY(!f.child<QWidget>("FastEnglish")->isVisible());

        QAction* german = menu->actions()[1];  // "Sprache1" also names the submenu itself
        // With an ampersand added, the entry must still be matched to German.
        german->setText("&" + german->text()); // as a menu may show it
        german->trigger();
        QCOMPARE(home.settings().language(), QString("de"));
        QCOMPARE(checked(), QList<int>{1});
        QCOMPARE(f.child<QPushButton>("scale_wage")->text(), QString("Waage einlesen"));
        QVERIFY(f.child<QWidget>("FastEnglish")->isVisible());
        QVERIFY(logOfToday(home).contains("Sprache: 1"));

        menu->actions()[3]->trigger();
        QCOMPARE(home.settings().language(), QString("ru"));
        // Russian uses smaller fonts, 14 for the button and 13 for the series header, against 18
        // in English.
        QCOMPARE(f.child<QPushButton>("scale_wage")->font().pointSize(), 14);
        QCOMPARE(f.child<QTableView>("dbtestseries")->horizontalHeader()->font().pointSize(), 13);
        QVERIFY(f.child<QPushButton>("scale_wage")->text() != QString("Waage einlesen"));

        // FastEnglish, shown only while the language is not English, switches back to en.
        qobject_cast<QToolButton*>(f.child<QWidget>("FastEnglish"))->click();
        QCOMPARE(home.settings().language(), QString("en"));
        QCOMPARE(checked(), QList<int>{2});
        QVERIFY(!f.child<QWidget>("FastEnglish")->isVisible());
        QCOMPARE(f.child<QPushButton>("scale_wage")->text(), QString("Read scale"));
        QCOMPARE(f.child<QPushButton>("scale_wage")->font().pointSize(), 18);
    }

    void histogramRangeFollowsTheArrows()
    {
        TempProgramHome home;
        {
            SeriesFixture fx(home.filePath("korva.db"));
            fx.add({.weighings = {{400}, {1500}, {45000}}}); // beyond both ends of every range
        }
        MainWindowFixture f(home);
        auto* histo = f.child<QLabel>("I_Histo");
        // Screen y of the histogram in window coordinates, after pending layout has run.
        const auto histoTop = [&] {
            QCoreApplication::processEvents(); // pending layout requests
            return histo->mapTo(&f.window, QPoint()).y();
        };
        const int top = histoTop();
        auto* range = f.child<QComboBox>("tenkg");
        QCOMPARE(range->count(), 9);
        QCOMPARE(range->currentIndex(), 2);
        QCOMPARE(range->itemText(2), QString("1000g-2000g"));
        QVERIFY(!f.child<QLabel>("I_Histo")->pixmap().isNull());
        auto* right = f.child<QToolButton>("pnlpfeilRgerade");
        auto* left = f.child<QToolButton>("pnlpfeilLhoch");
        QVERIFY(right->isVisible());
        QVERIFY(left->isVisible());
        // Eight clicks from index 2 would pass the last index 8; the box stops there and hides the
        // right arrow.
        for (int i = 0; i < 8; ++i)
            right->click();
        QCOMPARE(range->currentIndex(), 8);
        QVERIFY(!right->isVisible()); // nothing beyond the last range
        QVERIFY(left->isVisible());
        QCOMPARE(histoTop(), top);
        // Nine clicks left from 8 also stop at 0, which hides the left arrow.
        for (int i = 0; i < 9; ++i)
            f.child<QToolButton>("pnlpfeilLgerade")->click();
        QCOMPARE(range->currentIndex(), 0);
        QVERIFY(!left->isVisible());
        QCOMPARE(histoTop(), top);
        range->setCurrentIndex(4);
        Q_EMIT range->activated(4);
        // Range 4 covers 2000 to 6000 g.
        QCOMPARE(f.window.histogram().lo(), 2000);
        QCOMPARE(f.window.histogram().hi(), 6000);

        // An older series inside the range: no arrow at all, and the chart still stays put.
        {
            SeriesFixture fx(home.filePath("korva.db"));
            // This older series has only 2500 and 3000 g, both inside range 4, so no arrow shows.
            fx.add({.date = QDateTime(QDate(2026, 1, 5), QTime(6, 0)), .weighings = {{2500}, {3000}}});
        }
        f.window.reload();
        auto* series = f.child<QTableView>("dbtestseries");
        series->setCurrentIndex(series->model()->index(1, 0));
        range->setCurrentIndex(4);
        Q_EMIT range->activated(4);
        for (const char* arrow : {"pnlpfeilLgerade", "pnlpfeilLhoch", "pnlpfeilRgerade", "pnlpfeilRhoch"})
            QVERIFY(!f.child<QWidget>(arrow)->isVisible());
        QCOMPARE(histoTop(), top);
    }

    void printButtonShowsTheReportInThePreview()
    {
        TempProgramHome home;
        {
            SeriesFixture fx(home.filePath("korva.db"));
            QList<Weighing> birds;
            // 120 weighings of 1000 to 1119 g.
            for (int i = 0; i < 120; ++i)
                birds.append(Weighing{1000 + i});
            fx.add({.weighings = birds});
        }
        MainWindowFixture f(home);
        bool shown = false;
        QString firstPage;
        int max = 0;
        QTimer::singleShot(0, &f.window, [&] {
            auto* preview = &f.window.DruckVorschau();
            shown = preview->isVisible();
            // filled("<max>") renders the page-count placeholder, which must read 2.
            firstPage = preview->renderer().filled("<max>");
            max = preview->renderer().max;
            if (qEnvironmentVariableIsSet("KORVA_SCREENSHOTS")) {
                preview->resize(1200, 900);
                preview->grab().save(qEnvironmentVariable("KORVA_SCREENSHOTS") + "/preview.png");
            }
            // done(0) ends the modal preview so the click returns.
            preview->done(0);
        });
        f.child<QPushButton>("btnprint")->click();
        QVERIFY(shown);
        QCOMPARE(max, 2); // 100 weighings on page 1, the rest on page 2
        QCOMPARE(firstPage, QString("2"));
        QVERIFY(logOfToday(home).contains(": Done "));
    }

    void windowSystemGetsExactlyTheBrandedCaption()
    {
        // The real program on a virtual X display, its caption read back as the window system
        // holds it: nothing may be appended to what the branding set.
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
        QVERIFY2(!xvfb.isEmpty() && !xwininfo.isEmpty(), "scripts/setup.sh installs Xvfb and xwininfo");
        QProcess server;
        // -displayfd 1 makes Xvfb write its display number to standard output once ready;
        // -nolisten tcp keeps it local.
        server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 20000);
        const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();

        TempProgramHome home;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
        program.setProcessEnvironment(env);
        program.start(SCALE_EXECUTABLE, {"--home", home.path()});
        QVERIFY(program.waitForStarted());
        const auto windowNames = [&] {
            QProcess tree;
            tree.start(xwininfo, {"-root", "-tree", "-display", display});
            tree.waitForFinished(10000);
            QStringList names;
            // Matches xwininfo tree lines of the form 0x… "name": ( and captures the name.
            const QRegularExpression named(R"re(^\s*0x[0-9a-f]+ "(.*)": \()re");
            for (const QString& line : QString::fromUtf8(tree.readAllStandardOutput()).split('\n')) {
                const QRegularExpressionMatch m = named.match(line);
                if (m.hasMatch())
                    names << m.captured(1);
            }
            return names;
        };
        const QDate programDate = QFileInfo(SCALE_EXECUTABLE).lastModified().date();
        // The caption expected for the first distributor and the executable's modification date.
        const QString expected = brandedCaption(*distributorAt(0), programDate);
        QStringList names;
        QTRY_VERIFY2_WITH_TIMEOUT((names = windowNames()).contains(expected), qPrintable(names.join(" | ")),
                                  20000);
        for (const QString& name : std::as_const(names))
            QVERIFY2(!name.contains(QString::fromUtf8(" \u2014 ")), qPrintable(name));
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        server.terminate();
        server.waitForFinished(10000);
    }

    // The guard holds the home while it lives and releases it when destroyed; then a second real
    // process on a held home exits normally with code 0 and logs no second start.
    void secondStartEndsSilently()
    {
        TempProgramHome home;
        {
            SingleInstanceGuard first(home.path());
            QVERIFY(!first.alreadyRunning());
            QVERIFY(first.problem().isEmpty());
            QVERIFY(SingleInstanceGuard(home.path()).alreadyRunning());
        }
        QVERIFY(!SingleInstanceGuard(home.path()).alreadyRunning()); // released with the first

        QProcess first;
        first.start(SCALE_EXECUTABLE, {"--home", home.path()});
        QVERIFY(first.waitForStarted());
        // The first process counts as started once its start line is logged.
        QTRY_VERIFY_WITH_TIMEOUT(logOfToday(home).contains("Start des Programms"), 20000);
        QProcess second;
        second.start(SCALE_EXECUTABLE, {"--home", home.path()});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(logOfToday(home).count("Start des Programms"), 1);
        first.terminate();
        first.waitForFinished(10000);
    }

    // Only another copy on the home ends the start without a word; a home the program cannot use
    // is named with the reason, and the start ends with a status that says it failed.
    void startRefusesAHomeItCannotUse_data()
    {
        // Each row gives the home argument, what blocks it, the expected exit status and the
        // expected part of the message.
        QTest::addColumn<QString>("home"); // "<temp>" stands for a seeded home
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // "<temp>" as above; empty for no message at all
        QTest::newRow("another copy holds the home") << "<temp>"
                                                     << "running copy" << 0 << "";
        QTest::newRow("--home empty") << ""
                                      << "" << 2 << "--home needs a folder";
        QTest::newRow("--home with a line break") << "<temp>/a\nb"
                                                  << "" << 2 << "line break";
        QTest::newRow("--home with a tab") << "<temp>/a\tb"
                                           << "" << 2 << "control character";
        QTest::newRow("home is a file") << "<temp>/file"
                                        << "file" << 1 << "Cannot create <temp>/file: Not a directory";
        QTest::newRow("home may not be written")
            << "<temp>"
            << "read-only" << 1 << "The program home cannot be used: <temp>: Operation not permitted";
    }
    // Sets up the row's obstacle, starts ProgramStart on the home and checks readiness, exit
    // status and messages.
    void startRefusesAHomeItCannotUse()
    {
        QFETCH(QString, home);
        QFETCH(QString, obstacle);
        QFETCH(int, status);
        QFETCH(QString, message);
        TempProgramHome seeded;
        home.replace("<temp>", seeded.path());
        message.replace("<temp>", seeded.path());
        std::optional<SingleInstanceGuard> running;
        std::optional<ReadOnlyFolder> readOnly;
        if (obstacle == "running copy") {
            running.emplace(seeded.path());
        } else if (obstacle == "file") {
            QFile file(home);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (obstacle == "read-only") {
            readOnly.emplace(seeded.path());
            if (!readOnly->readOnly())
                QSKIP("the file system does not take the immutable flag here");
        }
        const QStringList before = QDir(seeded.path()).entryList(QDir::AllEntries | QDir::Hidden);

        DialogResponder dialogs;
        const ProgramStart start(home);
        QVERIFY(!start.ready());
        QCOMPARE(start.exitStatus(), status);
        if (message.isEmpty()) {
            QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('\n')));
        } else {
            QCOMPARE(dialogs.requests().size(), 1);
            QCOMPARE(dialogs.requests()[0].type, MsgType::Error);
            QVERIFY2(dialogs.texts()[0].contains(message), qPrintable(dialogs.texts()[0]));
        }
        // The failed start leaves the seeded home's entries, hidden ones included, as they were.
        QCOMPARE(QDir(seeded.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    // The desktop program makes an older home's database path relative before its first window, so
    // the home can be copied or moved from then on.
    void startNamesTheDatabaseFromTheHome()
    {
        // The settings hold an absolute path into the home; after start they read korva.db, and
        // databasePath still resolves it to the same file.
        TempProgramHome home;
        QVERIFY(home.settings().file().writeString("DB", "path", home.filePath("korva.db")));
        DialogResponder dialogs;
        {
            const ProgramStart start(home.path());
            QVERIFY(start.ready());
        }
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('\n')));
        QCOMPARE(home.settings().file().readString("DB", "path"), QString("korva.db"));
        QCOMPARE(home.settings().databasePath(), home.filePath("korva.db"));
    }

    // A ready start holds the home's single-instance guard until ProgramStart is destroyed.
    void startOnAUsableHomeHoldsItForTheRun()
    {
        TempProgramHome home;
        DialogResponder dialogs;
        {
            const ProgramStart start(home.path());
            QVERIFY(start.ready());
            QCOMPARE(start.home().folder(), home.path());
            QVERIFY(SingleInstanceGuard(home.path()).alreadyRunning());
            QVERIFY(dialogs.requests().isEmpty());
        }
        QVERIFY(!SingleInstanceGuard(home.path()).alreadyRunning());
    }
};

QTEST_MAIN(TestApp)
#include "test_app.moc"
