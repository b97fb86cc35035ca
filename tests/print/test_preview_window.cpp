/*
 * Drives the print preview dialog TDruckVorschau through its widgets, which it looks up by object
 * name. The tests cover page turning by wheel and keys, ruler and status-bar tracking, PDF export,
 * printing a page range, saving, loading and mailing report files, the user-name prompt and the
 * template designer. Before each test, init writes a three-page report to a fresh temporary
 * program home and opens a ScriptedPreview on it. DialogResponder answers message and file
 * dialogs, and askPrinter answers the print dialog, so no run waits for a person. PDF output is
 * read back through the external pdfinfo and pdftotext tools.
 */
#include "DialogResponder.h"
#include "FileSizeLimit.h"
#include "print/PageRecords.h"
#include "print/PageStore.h"
#include "print/PicturePool.h"
#include "print/ReportFile.h"
#include "print/ui/PageView.h"
#include "print/ui/TDruckVorschau.h"

#include <QAction>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <optional>

namespace {

// fillPages indexes this table with p - 1, so it can fill at most three pages; shownColour results
// are compared against these entries.
const QColor pageColours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};

// Each page has a large rectangle in its own colour and names itself.
void fillPages(PageStore& store, int pages)
{
    for (int p = 1; p <= pages; ++p) {
        // Clearing first makes a refill, such as the second fillPages on m_source in
        // saveAndLoadButtons, replace the page's records instead of adding to them.
        store.clearPage(p);
        // The rectangle covers pixel (300, 250), which shownColour samples, so that one pixel
        // tells which page the view shows.
        store.PrintRectangle(p, 100, 100, 600, 400, pageColours[p - 1], Qt::black, 1);
        store.Printtext(p, 100, 450, 12, 0, "Arial", QString("Seite %1").arg(p), "L", Qt::black);
    }
}

// Pages of a PDF and its text, as poppler reads them.
int pdfPages(const QString& file)
{
    QProcess info;
    // Blocks until the tool exits, so the count reflects the finished file.
    info.start("pdfinfo", {file});
    info.waitForFinished();
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(out);
    // Returns -1 when no "Pages:" line appears, for example when the tool or the file is missing,
    // so any QCOMPARE against a real count fails.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfText(const QString& file)
{
    QProcess text;
    // The "-" output argument makes pdftotext write the text to standard output, which is read
    // back here.
    text.start("pdftotext", {file, "-"});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The print dialog answered without a person: a PDF printer with a page range, or cancelled.
class ScriptedPreview : public TDruckVorschau
{
public:
    using TDruckVorschau::TDruckVorschau;
    // An empty printFile makes askPrinter report a cancelled dialog; otherwise it names the PDF
    // that printing writes.
    QString printFile;
    int from = 0, to = 0;
    QPointF factorsWhilePrinting;

protected:
    // Replaces the print dialog: it returns false when printFile is empty, else it sets the
    // printer to write a PDF to printFile over pages from..to and returns true.
    bool askPrinter(QPrinter& printer) override
    {
        if (printFile.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
        return true;
    }
};

} // namespace

// Each test gets fresh state from init and cleanup, so the fields below never carry a report or
// dialog answers over from one test to the next.
class TestPreviewWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // Queued answers and recorded requests of every dialog the preview raises; tests read
    // requests(), texts() and requestsWithId() from it.
    std::unique_ptr<DialogResponder> m_dialogs;
    PageStore m_source; // the report written to the file named on the command line
    PageStore m_store;  // the preview's own
    PicturePool m_pictures;
    // Created last in init because it takes the store, the pool, the home and the report path.
    std::unique_ptr<ScriptedPreview> m_preview;
    // ReportFile::save is given "drei" and the preview then shows "drei.vrb", so the returned path
    // carries the extension.
    QString m_report;

    // Stops the whole run with qFatal when no child has that name, so a renamed widget fails
    // loudly instead of leading to a null dereference.
    template <typename T = QWidget> T* child(const QString& name)
    {
        T* found = m_preview->findChild<T*>(name);
        if (!found)
            qFatal("no child %s", qPrintable(name));
        return found;
    }
    QString text(const QString& label) { return child<QLabel>(label)->text(); }
    // The labels for current page and page count, each with a trailing space; page 2 of 3 reads
    // {"2 ", "3 "}.
    QStringList pageFields() { return {text("StaticText1"), text("StaticText2")}; }
    // The PageView lives inside the "DruckForm" scroll area, so it is found there rather than by
    // its own name.
    PageView* view() { return child<QScrollArea>("DruckForm")->findChild<PageView*>(); }
    QColor shownColour() { return view()->page().pixelColor(300, 250); }
    // The folder the preview uses for report files, beneath the temporary home and named after the
    // user Benutzer() returns.
    QString reportFolder() { return m_home->filePath(m_preview->Benutzer() + "/DruckVorschau"); }

    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        QWidget* viewport = child<QScrollArea>("DruckForm")->viewport();
        // The angle delta goes on the vertical axis; one notch is 120, and a negative value turns
        // the wheel down.
        QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        // sendEvent delivers the event synchronously, so callers can check the scroll bar or the
        // page fields right after.
        QApplication::sendEvent(viewport, &event);
    }
    void writeStub(const QString& folder)
    {
        QFile stub(QDir(folder).filePath("xdg-email"));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        // The script writes each argument it gets on its own line into a file named after itself
        // plus ".args", where mailHandsTheReportToTheMailProgram reads them back.
        stub.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        stub.close();
        // The owner-execute bit lets the shell run the stub once its folder is on PATH.
        stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
    }

private Q_SLOTS:
    // The C locale keeps the number formats in the labels, such as the dot in " X: 14.84 cm",
    // independent of the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<DialogResponder>();
        m_store = PageStore();
        fillPages(m_source, 3);
        // The report must exist on disk before the preview is built, because the preview takes its
        // path as the command-line report.
        m_report = ReportFile::save(m_home->filePath("drei"), m_source, 3);
        const ProgramHome home(m_home->path());
        m_preview = std::make_unique<ScriptedPreview>(m_store, m_pictures, home, m_report);
    }

    void cleanup()
    {
        m_preview.reset();
        m_dialogs.reset();
    }

    // The report named at construction is read again on every show, so changing the file between
    // shows changes what is displayed.
    void commandLineReportIsLoadedEachTimeTheWindowOpens()
    {
        m_preview->show();
        QCOMPARE(m_preview->windowTitle(), QString("Preview (v1.07)"));
        QCOMPARE(pageFields(), QStringList({"1 ", "3 "}));
        QCOMPARE(text("LabelDateiname"), QString("drei.vrb"));
        // On page 1 of 3, SpeedButton2 (back) is off, while SpeedButton3 (forward) and
        // SpeedButton1 (print) are on.
        QVERIFY(!child("SpeedButton2")->isEnabled());
        QVERIFY(child("SpeedButton3")->isEnabled());
        QVERIFY(child("SpeedButton1")->isEnabled());
        QCOMPARE(shownColour(), pageColours[0]);
        QVERIFY(!child("SpeedButton4")->isVisible() && !child("SpeedButton6")->isVisible());

        m_preview->hide();
        // Rewrites the same file with only two pages while the window is hidden; the next show
        // must pick up the new count.
        ReportFile::save(m_report, m_source, 2);
        m_preview->show();
        QCOMPARE(pageFields(), QStringList({"1 ", "2 "}));

        m_preview->hide();
        QFile file(m_report);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four bytes that are not a report file, so the next show must reject the file.
        file.write("PK\3\4");
        file.close();
        m_preview->show();
        QCOMPARE(m_dialogs->texts(), QStringList{"Keine gültige \"Preview (v1.07)\" -Datei!"});
        // A rejected file leaves one empty white page and an error box.
        QCOMPARE(pageFields(), QStringList({"1 ", "1 "}));
        QCOMPARE(shownColour(), QColor(Qt::white));
    }

    void wheelWithCtrlTurnsPagesWithoutItScrolls()
    {
        m_preview->show();
        // Ctrl with one notch down goes forward one page, from 1 to 2, and enables the back
        // button.
        wheel(-120, Qt::ControlModifier);
        QCOMPARE(pageFields(), QStringList({"2 ", "3 "}));
        QCOMPARE(shownColour(), pageColours[1]);
        QVERIFY(child("SpeedButton2")->isEnabled());
        wheel(-120, Qt::ControlModifier);
        // Page 3 is reached by the second notch; the third notch is ignored.
        wheel(-120, Qt::ControlModifier); // the next-page button is disabled on the last page
        QCOMPARE(pageFields(), QStringList({"3 ", "3 "}));
        QVERIFY(!child("SpeedButton3")->isEnabled());
        wheel(120, Qt::ControlModifier);
        QCOMPARE(pageFields(), QStringList({"2 ", "3 "}));

        QScrollBar* bar = child<QScrollArea>("DruckForm")->verticalScrollBar();
        // The range must exceed the values checked below, so that none of them is clamped at the
        // maximum.
        QVERIFY(bar->maximum() > 100);
        wheel(-120, Qt::NoModifier);
        // Without Ctrl, each notch scrolls by 50: -120 gives 50, -240 adds 100 for 150, and +120
        // brings it back to 100.
        QCOMPARE(bar->value(), 50);
        wheel(-240, Qt::NoModifier);
        QCOMPARE(bar->value(), 150);
        wheel(120, Qt::NoModifier);
        QCOMPARE(bar->value(), 100);
        wheel(-120, Qt::ControlModifier | Qt::ShiftModifier); // not Ctrl alone: scrolls
        QCOMPARE(bar->value(), 150);
        QCOMPARE(pageFields(), QStringList({"2 ", "3 "}));
    }

    // The key clicks go to the active window, so the test waits until the preview is active before
    // sending them.
    void pageKeysTurnPages()
    {
        m_preview->show();
        QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
        QTest::keyClick(m_preview.get(), Qt::Key_PageDown);
        QCOMPARE(pageFields(), QStringList({"2 ", "3 "}));
        QTest::keyClick(m_preview.get(), Qt::Key_PageUp);
        // Two PageUp presses from page 2 end on page 1; the second one is ignored.
        QTest::keyClick(m_preview.get(), Qt::Key_PageUp);
        QCOMPARE(pageFields(), QStringList({"1 ", "3 "}));
        QCOMPARE(shownColour(), pageColours[0]);
    }

    void mouseShowsItsPositionOnRulersAndStatusBar()
    {
        m_preview->show();
        // Mouse moves only reach a widget that is mapped, so the test waits until the window is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_preview.get()));
        QTest::mouseMove(view(), QPoint(491, 300));
        // The view's pixel position is shown in centimetres: x 491 reads 14.84 cm and y 300 reads
        // 9.06 cm.
        QCOMPARE(text("StatusPanel0"), QString(" X: 14.84 cm"));
        QCOMPARE(text("StatusPanel1"), QString(" Y: 9.06 cm"));
        const QImage top = child<QLabel>("LinealOben")->pixmap().toImage();
        // The top ruler marks the mouse column in white over a grey ruler, checked at x 491
        // against x 480.
        QCOMPARE(top.pixelColor(491, 2), QColor(Qt::white)); // the marker
        QCOMPARE(top.pixelColor(480, 2), QColor(128, 128, 128));

        // Clicking Panel14 switches the units from cm to pix, after which the readouts equal the
        // mouse position in the view.
        QTest::mouseClick(child("Panel14"), Qt::LeftButton);
        QCOMPARE(child<QToolButton>("Panel14")->text(), QString("pix"));
        QTest::mouseMove(view(), QPoint(250, 40));
        QCOMPARE(text("StatusPanel0"), QString(" X: 250 Pixel"));
        QCOMPARE(text("StatusPanel1"), QString(" Y: 40 Pixel"));
    }

    void emptyPreviewThenTheBuiltReport()
    {
        // Built without a report path, so the preview has no pages: counters read 0, the view is
        // hidden and the print, PDF and paging buttons are off.
        m_preview = std::make_unique<ScriptedPreview>(m_store, m_pictures, ProgramHome(m_home->path()));
        m_preview->show();
        QCOMPARE(pageFields(), QStringList({"0 ", "0 "}));
        QVERIFY(!view()->isVisible());
        for (const char* button : {"SpeedButton1", "PdfButton", "SpeedButton2", "SpeedButton3"})
            QVERIFY2(!child(button)->isEnabled(), button);
        m_preview->hide();

        fillPages(m_store, 2);
        // "Hoch" gives a portrait page of 695 by 983; saveAndLoadButtons shows that "Quer" swaps
        // these numbers.
        m_store.ausrichtung = "Hoch";
        QStringList fields;
        QColor colour;
        // showReport runs modally, so this zero-delay timer fires inside its event loop; it
        // samples the page state, then ends the loop with Accepted, which becomes showReport's
        // return value.
        QTimer::singleShot(0, m_preview.get(), [&] {
            fields = pageFields();
            colour = shownColour();
            m_preview->done(QDialog::Accepted);
        });
        QCOMPARE(m_preview->showReport(2), int(QDialog::Accepted));
        QCOMPARE(fields, QStringList({"1 ", "2 "}));
        QCOMPARE(colour, pageColours[0]);
        QCOMPARE(view()->page().size(), QSize(695, 983));
    }

    void pdfButtonWritesEveryPage()
    {
        m_preview->show();
        // The answer has no extension, yet the file checked below is bericht.pdf, so the export
        // appends ".pdf".
        m_dialogs->answerFile(m_home->filePath("bericht"));
        QTest::mouseClick(child("PdfButton"), Qt::LeftButton);
        const DialogRequest request = m_dialogs->requests().last();
        QCOMPARE(request.kind, DialogRequest::Kind::SaveFile);
        QCOMPARE(request.filter, QString("PDF (*.pdf)"));
        // All three pages are written, not just the one on screen.
        QCOMPARE(pdfPages(m_home->filePath("bericht.pdf")), 3);
        QVERIFY(pdfText(m_home->filePath("bericht.pdf")).contains("Seite 3"));
    }

    void aFileThatCannotBeWrittenIsAnErrorBoxAndTheOldFileStays_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("how"); // "full": the name leads to /dev/full; "limit": the disk gives out
        QTest::addColumn<QString>("reason");
        QTest::newRow("PDF onto a full disk") << "PdfButton"
                                              << "bericht.pdf"
                                              << "full"
                                              << "No space left on device";
        QTest::newRow("PDF on a failing disk") << "PdfButton"
                                               << "bericht.pdf"
                                               << "limit"
                                               << "File too large";
        QTest::newRow("report file onto a full disk") << "SpeedButton4"
                                                      << "kopie.vrb"
                                                      << "full"
                                                      << "No space left on device";
        QTest::newRow("report file on a failing disk") << "SpeedButton4"
                                                       << "kopie.vrb"
                                                       << "limit"
                                                       << "File too large";
    }
    // Each row writes either through a link to /dev/full or over an existing file under a size
    // limit, and expects an error box reading "cannot write <target>: <reason>".
    void aFileThatCannotBeWrittenIsAnErrorBoxAndTheOldFileStays()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, how);
        QFETCH(QString, reason);
        // Content that must still be in the target after a failed write in the "limit" rows.
        const QByteArray old = "the report of last week\n";
        const QString target = m_home->filePath(name);
        if (how == "full") {
            QVERIFY(QFile::link("/dev/full", target));
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        m_preview->show();
        m_dialogs->answerFile(target);
        {
            // The limit exists only in the "limit" rows, and the closing brace ends it right after
            // the click, before the file is read back.
            std::optional<FileSizeLimit> limit;
            if (how == "limit")
                limit.emplace(64);
            QTest::mouseClick(child(button), Qt::LeftButton);
        }
        const DialogRequest shown = m_dialogs->requests().last();
        QCOMPARE(shown.type, MsgType::Error);
        QCOMPARE(shown.text, "cannot write " + target + ": " + reason);
        if (how == "limit") {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // A failed write leaves the earlier file intact rather than truncated.
            QCOMPARE(file.readAll(), old);
        }
        // Matching both name* and hidden .name* shows that the target is the only entry of that
        // name, so a failed write leaves no other files beside it.
        QCOMPARE(
            QDir(m_home->path()).entryList({name + "*", "." + name + "*"}, QDir::AllEntries | QDir::Hidden),
            QStringList{name});
    }

    // A range of 2 to 9 on a three-page report prints pages 2 and 3, in that order.
    void printsTheRangeOnlyUpToThePageCount()
    {
        m_preview->show();
        m_preview->setMussAusgedrucktWerden(true);
        m_preview->printFile = m_home->filePath("druck.pdf");
        m_preview->from = 2;
        m_preview->to = 9;
        QTest::mouseClick(child("SpeedButton1"), Qt::LeftButton);
        QCOMPARE(pdfPages(m_preview->printFile), 2);
        const QString printed = pdfText(m_preview->printFile);
        QVERIFY(printed.indexOf("Seite 2") < printed.indexOf("Seite 3"));
        QVERIFY(!printed.contains("Seite 1"));
        // A completed print clears the must-print flag.
        QVERIFY(!m_preview->MussAusgedrucktWerden());
        // After printing, the renderer is back to factors 1.0 and the screen's logical DPI, so the
        // on-screen drawing is unchanged by the print.
        QCOMPARE(m_preview->renderer().FaktorX, 1.0);
        QCOMPARE(m_preview->renderer().FaktorY, 1.0);
        QCOMPARE(m_preview->renderer().PixelsPerInch, m_preview->logicalDpiY());

        // Clearing printFile makes askPrinter return false, the same as cancelling the print
        // dialog.
        m_preview->printFile.clear(); // cancelled
        QTest::mouseClick(child("SpeedButton1"), Qt::LeftButton);
        QCOMPARE(m_preview->renderer().FaktorX, 1.0);
        // A cancelled print leaves the scale and the current page as they were.
        QCOMPARE(pageFields(), QStringList({"1 ", "3 "}));
    }

    void refusesToCloseWhileTheReportMustBePrinted()
    {
        m_preview->show();
        m_preview->setMussAusgedrucktWerden(true);
        // While the report must still be printed, both close() and reject() leave the dialog open.
        m_preview->close();
        m_preview->reject();
        QVERIFY(m_preview->isVisible());
        m_preview->setMussAusgedrucktWerden(false);
        m_preview->close();
        QVERIFY(!m_preview->isVisible());
    }

    void mailHandsTheReportToTheMailProgram()
    {
        m_preview->show();
        QTemporaryDir bin;
        writeStub(bin.path());
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the stub's folder, so the mail program that is started is the stub; the
        // original PATH is restored after both clicks.
        qputenv("PATH", bin.path().toLocal8Bit());
        m_dialogs->answerFile(m_report);
        child<QToolButton>("SpeedButton6")->click();
        // The second click finds no mail program, which must produce the error message checked at
        // the end.
        QDir(bin.path()).remove("xdg-email");
        m_dialogs->answerFile(m_report);
        child<QToolButton>("SpeedButton6")->click();
        qputenv("PATH", path);

        const DialogRequest request = m_dialogs->requests().first();
        QCOMPARE(request.kind, DialogRequest::Kind::OpenFile);
        QCOMPARE(request.filter, QString("Vrb Berichte (*.vrb)"));
        // The open dialog starts in the report folder, and the check below shows that folder is
        // created if it is missing.
        QCOMPARE(request.inputText, reportFolder() + "/");
        QVERIFY(QFileInfo(reportFolder()).isDir());
        QFile args(bin.filePath("xdg-email.args"));
        QVERIFY(args.open(QIODevice::ReadOnly));
        // The stub's arguments show the subject, which is built from the file name, and the
        // attached report path.
        QCOMPARE(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
                 QStringList({"--subject", "Druckvorschau: drei.vrb", "--attach", m_report}));
        QCOMPARE(m_dialogs->texts().last(), QString("Fehler beim Versenden der eMail: (-1)!!"));
    }

    void saveAndLoadButtons()
    {
        m_preview->show();
        // The answer has no extension: the label then reads "kopie", while the file written is
        // kopie.vrb.
        m_dialogs->answerFile(reportFolder() + "/kopie");
        child<QToolButton>("SpeedButton4")->click();
        QCOMPARE(text("LabelDateiname"), QString("kopie"));
        QFile copy(reportFolder() + "/kopie.vrb");
        QFile original(m_report);
        QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        // The saved copy is byte for byte the report that was loaded.
        QCOMPARE(copy.readAll(), original.readAll());

        m_dialogs->answerFile(reportFolder() + "/fehlt.vrb");
        child<QToolButton>("SpeedButton5")->click();
        QCOMPARE(m_dialogs->texts().last(), QString("Die Datei wurde nicht gefunden!"));

        fillPages(m_source, 2);
        // A landscape report, whose page and top ruler must become 983 pixels wide once it is
        // loaded.
        m_source.ausrichtung = "Quer";
        ReportFile::save(reportFolder() + "/quer", m_source, 2);
        m_dialogs->answerFile(reportFolder() + "/quer.vrb");
        child<QToolButton>("SpeedButton5")->click();
        QCOMPARE(pageFields(), QStringList({"1 ", "2 "}));
        QCOMPARE(text("LabelDateiname"), QString("quer.vrb"));
        QCOMPARE(view()->page().size(), QSize(983, 695));
        QCOMPARE(child<QLabel>("LinealOben")->pixmap().width(), 983);
    }

    void userNameIsAskedForUntilOneIsGiven()
    {
        // Both name sources return empty strings, which forces the prompt.
        const TProtokoll::UserSources none{[](const char*) { return QString(); }, [] { return QString(); }};
        // An empty answer and a blank answer are rejected, and the third is trimmed before use, so
        // the prompt appears three times.
        m_dialogs->answerTextsFor("Benutzerabfrage", {"", "  ", " jdoe "});
        QCOMPARE(TDruckVorschau::WinBenutzername(none), QString("jdoe"));
        const QList<DialogRequest> asked = m_dialogs->requestsWithId("Benutzerabfrage");
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0].title, QString("Benutzerabfrage"));
        QCOMPARE(asked[0].text, QString("Geben Sie Ihren Namen ein"));
        // No queued answers are left, so the prompt is declined and the name falls back to "?".
        QCOMPARE(TDruckVorschau::WinBenutzername(none), QString("?")); // declined

        const TProtokoll::UserSources logonOnly{
            [](const char* variable) { return QString(variable == QByteArray("LOGNAME") ? "anna" : ""); },
            [] { return QString("konto"); }};
        // The first source answers only for LOGNAME and the second gives another name; the first
        // source's answer is preferred.
        QCOMPARE(TDruckVorschau::WinBenutzername(logonOnly), QString("anna"));
    }

    void designerTemplateGoesIntoPageOne()
    {
        m_preview->show();
        QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
        // SpeedButton10 opens the designer on one page, with units in pixels and no file name.
        QTest::mouseClick(child("SpeedButton10"), Qt::LeftButton);
        QVERIFY(child("Panel5")->isVisible());
        QCOMPARE(pageFields(), QStringList({"1 ", "1 "}));
        QVERIFY(!child("SpeedButton3")->isEnabled() && child("SpeedButton1")->isEnabled());
        QCOMPARE(child<QToolButton>("Panel14")->text(), QString("pix"));
        QCOMPARE(text("LabelDateiname"), QString());

        // Two texts and then a rectangle are added; the newest object, at row 2, stays selected,
        // and because it is a rectangle the colour panel shows instead of the font panel.
        QTest::mouseClick(child("SpeedButton13"), Qt::LeftButton);
        QTest::mouseClick(child("SpeedButton13"), Qt::LeftButton);
        QTest::mouseClick(child("SpeedButton15"), Qt::LeftButton);
        auto* list = child<QListWidget>("ListBox1");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(1)->text(), QString("Textobjekt 2"));
        QCOMPARE(list->currentRow(), 2);
        QVERIFY(child("ColourPanel")->isVisible() && !child("FontPanel")->isVisible());

        // The position fields take digits only; Enter moves on.
        auto* x = child<QLineEdit>("Edit1");
        x->setFocus();
        QTest::keyClick(x, Qt::Key_A);
        // Edit1 holds the selected rectangle's x, 247, and the validator rejects the letter.
        QCOMPARE(x->text(), QString("247"));
        QTest::keyClick(x, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child("Edit2"));

        // Drag the rectangle by its corner, then write the template with the PDF button.
        QTest::mousePress(view(), Qt::LeftButton, {}, QPoint(250, 400));
        // Dragging 20 pixels right moves x from 247 to 267; the page record confirms this below.
        QTest::mouseMove(view(), QPoint(270, 430));
        QTest::mouseRelease(view(), Qt::LeftButton, {}, QPoint(270, 430));
        QCOMPARE(child<QLineEdit>("Edit1")->text(), QString("267"));
        m_dialogs->answerFile(m_home->filePath("vorlage.pdf"));
        QTest::mouseClick(child("PdfButton"), Qt::LeftButton);
        // The PDF button in the designer writes one page, and the template's records are stored on
        // page 1 of the store.
        const QList<PageRecords::Record> records = PageRecords::parse(m_store.page(1));
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[2].kind, PageRecords::Record::Kind::Rectangle);
        QCOMPARE(QPoint(records[2].x1, records[2].y1), QPoint(267, 421));
        QCOMPARE(pdfPages(m_home->filePath("vorlage.pdf")), 1);

        // Deleting needs a list entry; then it asks first.
        auto* remove = child<QAction>("Objektlschen1");
        m_dialogs->clear();
        list->setCurrentRow(-1);
        // With no list entry selected, delete does nothing and opens no dialog.
        remove->trigger();
        QVERIFY(m_dialogs->requests().isEmpty());
        list->setCurrentRow(0);
        m_dialogs->answerFor("ObjektLoeschen", mrYes);
        remove->trigger();
        QCOMPARE(m_dialogs->texts(), QStringList{"Möchten Sie das Objekt wirklich löschen?"});
        QCOMPARE(list->count(), 2);
        // Deleting the first text leaves "Textobjekt 2" in place, so object names are not
        // renumbered.
        QCOMPARE(list->item(0)->text(), QString("Textobjekt 2"));

        // A report loaded while the designer is open becomes its objects.
        m_dialogs->answerFile(m_report);
        // Loading a report in the designer turns its page 1 into objects, with names counted per
        // kind from 1.
        child<QToolButton>("SpeedButton5")->click();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("Rechteckobjekt 1"));
        QCOMPARE(list->item(1)->text(), QString("Textobjekt 1"));

        // SpeedButton11 closes the designer and restores centimetres as the unit.
        QTest::mouseClick(child("SpeedButton11"), Qt::LeftButton);
        QVERIFY(!child("Panel5")->isVisible());
        QVERIFY(!view()->isVisible());
        QCOMPARE(child<QToolButton>("Panel14")->text(), QString("cm"));
    }

    // A size typed into the font dialog whose low byte is the page end (177, 433 points) must not
    // cut the template short in its file.
    void designerFontSizeSurvivesTheReportFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("read");
        // A size of 12 comes back unchanged, while 177 and 433 come back one larger.
        QTest::newRow("12 pt") << "12" << 12;
        QTest::newRow("177 pt") << "177" << 178;
        QTest::newRow("433 pt") << "433" << 434;
    }
    // The size is typed into the modal font dialog, then the template is saved and loaded again,
    // to check that the text is not cut short and the rectangle after it still follows.
    void designerFontSizeSurvivesTheReportFile()
    {
        QFETCH(QString, typed);
        m_preview->show();
        QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
        QTest::mouseClick(child("SpeedButton10"), Qt::LeftButton);
        QTest::mouseClick(child("SpeedButton13"), Qt::LeftButton); // a text, selected
        bool typedIn = false;
        // The font dialog is modal, so this zero-delay timer runs inside its loop: it types the
        // size into each edit that has a validator and accepts the dialog.
        QTimer::singleShot(0, m_preview.get(), [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
                if (!edit->validator())
                    continue; // the size field is the one that takes numbers only
                edit->selectAll();
                QTest::keyClicks(edit, typed);
                typedIn = true;
            }
            dialog->accept();
        });
        QTest::mouseClick(child("SpeedButton19"), Qt::LeftButton);
        // Fails the test if the font dialog never appeared or if no validated size field was
        // found.
        QVERIFY(typedIn);
        QTest::mouseClick(child("SpeedButton15"), Qt::LeftButton); // a rectangle after it

        m_dialogs->answerFile(reportFolder() + "/vorlage");
        child<QToolButton>("SpeedButton4")->click();
        m_dialogs->answerFile(reportFolder() + "/vorlage.vrb");
        child<QToolButton>("SpeedButton5")->click();
        QCOMPARE(pageFields(), QStringList({"1 ", "1 "}));
        auto* list = child<QListWidget>("ListBox1");
        QCOMPARE(list->count(), 2);
        const QList<PageRecords::Record> records = PageRecords::parse(m_store.page(1));
        QCOMPARE(records.size(), 2);
        QTEST(records[0].size, "read");
        QCOMPARE(records[0].text, QString("Neues Textfeld"));
        QCOMPARE(records[1].kind, PageRecords::Record::Kind::Rectangle);
    }

    // A damaged file's text of 28744 pt, with a character no font has, opened in the designer: its font
    // sample is drawn no taller than the page draws it (the font engine would ask for gigabytes).
    void designerShowsAHugeTextAtThePageLimit()
    {
        PageStore huge;
        huge.Printtext(1, 600, 500, 28744, 0, "Arial", QStringLiteral("<\u0790T"), "L", Qt::black);
        const QString file = ReportFile::save(m_home->filePath("huge"), huge, 1);
        m_preview->show();
        QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
        QTest::mouseClick(child("SpeedButton10"), Qt::LeftButton);
        m_dialogs->answerFile(file);
        child<QToolButton>("SpeedButton5")->click();
        auto* list = child<QListWidget>("ListBox1");
        QCOMPARE(list->count(), 1);
        // Selecting the list entry opens the font panel, which draws a sample of the selected
        // text.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QVERIFY(child("FontPanel")->isVisible());
        // The sample font is capped at 1000 points, while the record keeps the 28744 it was given.
        QCOMPARE(child<QLabel>("Label9")->font().pointSize(), 1000);
        QCOMPARE(PageRecords::parse(m_store.page(1))[0].size, 28744); // the page keeps what it holds
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test, with init and
// cleanup around each one.
QTEST_MAIN(TestPreviewWindow)
#include "test_preview_window.moc"
