/*
 * Tests the preview's helper classes. PreviewPaging tracks the current page within limits.
 * PreviewRulers turns page coordinates into status texts and tick lists, then draws and marks the
 * two ruler images. PrintScale maps the 695 by 983 page onto a printer's printable area for
 * PageRenderer. SendMailMAPI hands a report to a mail program, reporting failures by return code
 * and message box. The ruler tests compare both computed tick data and drawn pixels, and the mail
 * test swaps PATH so that a stub script stands in for the mail program.
 */
#include "DialogResponder.h"
#include "print/PageRenderer.h"
#include "print/PicturePool.h"
#include "print/PreviewPaging.h"
#include "print/PreviewRulers.h"
#include "print/PrintScale.h"
#include "print/SendMailMAPI.h"

#include <QTemporaryDir>
#include <QtTest>

using Axis = PreviewRulers::Axis;

namespace {

// Whether white writing (smoothed at its edges) shows anywhere in the area of a grey ruler.
bool hasWriting(const QImage& image, const QRect& area)
{
    // A pixel with a red value above 200 counts as writing, so the brighter antialiased edges of
    // white letters are found too.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qRed(image.pixel(x, y)) > 200)
                return true;
    return false;
}

QImage column(const QImage& image, int x)
{
    // A one-pixel-wide strip covering the full height, so a whole column can be compared with a
    // single QCOMPARE.
    return image.copy(x, 0, 1, image.height());
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paging_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("keys"); // n next (PageDown), p previous (PageUp)
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("forward");
        QTest::newRow("one page, PageDown") << 1 << "n" << 1 << false << false;
        QTest::newRow("one page, PageUp") << 1 << "p" << 1 << false << false;
        QTest::newRow("one page, both") << 1 << "np" << 1 << false << false;
        QTest::newRow("three pages, at the start") << 3 << "" << 1 << false << true;
        QTest::newRow("three pages, to the last") << 3 << "nn" << 3 << true << false;
        QTest::newRow("past the last stays") << 3 << "nnnn" << 3 << true << false;
        QTest::newRow("PageUp from the last") << 3 << "nnp" << 2 << true << true;
        QTest::newRow("below the first stays") << 3 << "npp" << 1 << false << true;
        QTest::newRow("no pages: at least page 1") << 0 << "n" << 1 << false << false;
    }
    // Replays the row's keys in order, then checks where paging stopped. It also checks that
    // printing is allowed only when the report has pages.
    void paging()
    {
        QFETCH(int, count);
        QFETCH(QString, keys);
        PreviewPaging paging;
        paging.showReport(count);
        for (QChar key : keys)
            key == u'n' ? paging.next() : paging.previous();
        QTEST(paging.current(), "current");
        QTEST(paging.canGoBack(), "back");
        QTEST(paging.canGoForward(), "forward");
        QCOMPARE(paging.canPrint(), count > 0);
    }

    void pagingLimits()
    {
        PreviewPaging paging;
        paging.showEmpty();
        // After showEmpty the page field shows "0 ", and neither paging forward nor printing is
        // possible.
        QCOMPARE(PreviewPaging::fieldText(paging.current()), QString("0 "));
        QVERIFY(!paging.canGoForward() && !paging.canPrint());
        // The requested 9000 pages are capped to 5000.
        paging.set(4999, 9000);
        QCOMPARE(paging.count(), 5000);
        paging.next();
        // The first next reaches page 5000. The second stays there and still returns 5000.
        QCOMPARE(paging.next(), 5000);
        QVERIFY(!paging.canGoForward());
        // Both cases yield the smaller of the two numbers, so a print range never runs past the
        // available pages.
        QCOMPARE(PreviewPaging::lastPrintedPage(9, 3), 3);
        QCOMPARE(PreviewPaging::lastPrintedPage(2, 3), 2);
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("coordinate");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        const int x = int(Axis::X), y = int(Axis::Y);
        QTest::newRow("x 491 portrait") << x << 491 << false << "cm"
                                        << "C"
                                        << " X: 14.84 cm";
        QTest::newRow("German separator") << x << 491 << false << "cm"
                                          << "de_DE"
                                          << " X: 14,84 cm";
        QTest::newRow("bottom of a portrait page") << y << 983 << false << "cm"
                                                   << "C"
                                                   << " Y: 29.70 cm";
        QTest::newRow("right end of a landscape page") << x << 983 << true << "cm"
                                                       << "C"
                                                       << " X: 29.70 cm";
        QTest::newRow("bottom of a landscape page") << y << 695 << true << "cm"
                                                    << "C"
                                                    << " Y: 21.00 cm";
        QTest::newRow("pixels") << x << 250 << false << "pix"
                                << "de_DE"
                                << " X: 250 Pixel";
        QTest::newRow("pixels at 0") << y << 0 << true << "pix"
                                     << "C"
                                     << " Y: 0 Pixel";
    }
    void statusTexts()
    {
        QFETCH(int, axis);
        QFETCH(int, coordinate);
        QFETCH(bool, landscape);
        QFETCH(QString, unit);
        QFETCH(QString, locale);
        // The default locale decides the decimal separator. It is reset to C before QTEST, so a
        // failing comparison cannot leave another locale in place for later tests.
        QLocale::setDefault(QLocale(locale));
        const QString text = PreviewRulers::statusText(Axis(axis), coordinate, landscape, unit);
        QLocale::setDefault(QLocale::c());
        QTEST(text, "text");
    }

    void rulerTicks_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("firstLabel");
        // One cm-mode tick spans 2.5 mm. On the 210 mm portrait width of 695 pixels that is 695 /
        // 210 * 2.5 = 8.27 pixels.
        const double cm = 695.0 / 210 * 2.5;
        const double cmLandscape = 983.0 / 297 * 2.5;
        const int x = int(Axis::X), y = int(Axis::Y);
        // Count equals floor(length / step) + 1: 695 / 25 = 27.8 gives 28, and 983 / 25 = 39.3
        // gives 40.
        QTest::newRow("top, portrait, pix") << x << false << "pix" << 28 << 25.0 << "100";
        QTest::newRow("top, landscape, pix") << x << true << "pix" << 40 << 25.0 << "100";
        QTest::newRow("left, portrait, pix") << y << false << "pix" << 40 << 25.0 << "100";
        QTest::newRow("left, landscape, pix") << y << true << "pix" << 28 << 25.0 << "100";
        // 210 / 2.5 = 84 steps gives 85 ticks, and 297 / 2.5 = 118.8 gives 119.
        QTest::newRow("top, portrait, cm") << x << false << "cm" << 85 << cm << "1";
        QTest::newRow("top, landscape, cm") << x << true << "cm" << 119 << cmLandscape << "1";
        QTest::newRow("left, portrait, cm") << y << false << "cm" << 119 << cm << "1";
        QTest::newRow("left, landscape, cm") << y << true << "cm" << 85 << cmLandscape << "1";
    }
    void rulerTicks()
    {
        QFETCH(int, axis);
        QFETCH(bool, landscape);
        QFETCH(QString, unit);
        QFETCH(double, step);
        const QList<PreviewRulers::Tick> ticks = PreviewRulers::ticks(Axis(axis), landscape, unit);
        QTEST(int(ticks.size()), "count");
        QVERIFY(qFuzzyCompare(ticks[0].position, step));
        QVERIFY(qFuzzyCompare(ticks[9].position, 10 * step));
        // Labels sit on every fourth tick, starting at index 3. At 4 * 25 px that reads "100", and
        // at 4 * 2.5 mm it reads "1" cm.
        QTEST(ticks[3].label, "firstLabel");
        QVERIFY(ticks[0].label.isEmpty() && ticks[4].label.isEmpty());
        if (Axis(axis) == Axis::X) {
            // Every tick has the short line, every second also the long one.
            QVERIFY(ticks[0].shortLine && !ticks[0].longLine);
            QVERIFY(ticks[1].shortLine && ticks[1].longLine);
            QVERIFY(ticks[3].shortLine && ticks[3].longLine);
        } else {
            // Along y odd ticks are short, even ones long, every fourth only its label.
            QVERIFY(ticks[0].shortLine && !ticks[0].longLine);
            QVERIFY(!ticks[1].shortLine && ticks[1].longLine);
            QVERIFY(!ticks[3].shortLine && !ticks[3].longLine);
        }
        if (unit == "pix")
            QCOMPARE(ticks[7].label, QString("200"));
    }

    void rulersAreDrawnWithLabelsThatFit()
    {
        PreviewRulers rulers;
        rulers.Lineal(false, "pix");
        const QImage top = rulers.oben();
        // The top ruler is as wide as the portrait page and the left ruler as tall, each 23 pixels
        // deep.
        QCOMPARE(top.size(), QSize(695, 23));
        QCOMPARE(rulers.links().size(), QSize(23, 983));
        QCOMPARE(top.pixelColor(25, 10), QColor(Qt::white));  // short line
        QCOMPARE(top.pixelColor(25, 7), PreviewRulers::Grey); // no long line on an odd tick
        // Tick 1 at x = 50 has its long line, so row 7 turns white there.
        QCOMPARE(top.pixelColor(50, 7), QColor(Qt::white));
        // Label tops stand above the ticks (rows 3 to 5); "700" would run past the ruler's end.
        QVERIFY(hasWriting(top, QRect(88, 3, 10, 3)));
        QVERIFY(hasWriting(top, QRect(588, 3, 10, 3)));
        // No labels appear past x = 640, because "700" would sit at x = 700, beyond the 695-pixel
        // ruler.
        QVERIFY(!hasWriting(top, QRect(640, 3, 54, 3)));

        // A label stands on the ruler's background: its tick line runs on only below it.
        rulers.Lineal(false, "cm");
        for (const PreviewRulers::Tick& tick : PreviewRulers::ticks(PreviewRulers::Axis::X, false, "cm")) {
            // Only labelled ticks well inside the ruler are checked, so each label is drawn in
            // full.
            if (tick.label.isEmpty() || tick.position > 640)
                continue;
            const int p = qRound(tick.position);
            int grey = 0;
            for (int y = 6; y < 13; ++y)
                grey += rulers.oben().pixelColor(p, y) == PreviewRulers::Grey;
            // The grey rows above row 13 show the label's background breaking the tick line.
            QVERIFY2(grey > 0, qPrintable(tick.label));
            QCOMPARE(rulers.oben().pixelColor(p, 16), QColor(Qt::white));
        }

        rulers.Lineal(true, "cm");
        QCOMPARE(rulers.oben().size(), QSize(983, 23));
        // In landscape, 2 cm lies at 983 / 297 * 20 = 66 pixels, inside the checked area.
        QVERIFY(hasWriting(rulers.oben(), QRect(60, 3, 13, 3))); // "2" at 2 cm
        const QImage left = rulers.links();
        // The left ruler's first landscape tick sits at 983 / 297 * 2.5 = 8.27, rounded to row 8.
        QCOMPARE(left.pixelColor(10, qRound(983.0 / 297 * 2.5)), QColor(Qt::white));
        // "1" stands across the ruler between the ticks at 3 and 5 (rows 26 and 41).
        QVERIFY(hasWriting(left, QRect(1, 29, 21, 10)));
    }

    void markerInvertsAndRestores()
    {
        PreviewRulers rulers;
        rulers.Lineal(false, "pix");
        const QImage top = rulers.oben();
        const QImage left = rulers.links();
        // Marks x = 25 on the top ruler and y = 60 on the left ruler; at x = 25 only rows 1 to 15
        // change.
        rulers.LinealZeichnen(25, 60);
        QCOMPARE(rulers.oben().pixelColor(25, 3), QColor(Qt::white));       // grey shows white
        QCOMPARE(rulers.oben().pixelColor(25, 10), QColor(Qt::black));      // the tick shows black
        QCOMPARE(rulers.oben().pixelColor(25, 16), top.pixelColor(25, 16)); // rows 1…15 only
        QCOMPARE(rulers.oben().pixelColor(25, 0), top.pixelColor(25, 0));
        QCOMPARE(rulers.links().pixelColor(3, 60), QColor(Qt::white));
        // Each call first restores the previous marker exactly and then draws the new one, so the
        // column and row marked before match their saved copies again.
        rulers.LinealZeichnen(26, 61);
        QCOMPARE(column(rulers.oben(), 25), column(top, 25));
        QCOMPARE(rulers.links().copy(0, 60, 23, 1), left.copy(0, 60, 23, 1));
        QCOMPARE(rulers.oben().pixelColor(26, 3), QColor(Qt::white));
        // Positions outside both rulers draw no new marker, but the old ones are still removed,
        // leaving both images unchanged.
        rulers.LinealZeichnen(5000, -3); // off the rulers: only the old markers go
        QCOMPARE(rulers.oben(), top);
        QCOMPARE(rulers.links(), left);
    }

    void printerStretchesThePageOntoItsPrintableArea()
    {
        // 2085 / 695 and 2949 / 983 are both exactly 3.
        const PrintScale portrait = PrintScale::forPrintable({2085, 2949}, false);
        QCOMPARE(portrait.FaktorX, 3.0);
        QCOMPARE(portrait.FaktorY, 3.0);
        PicturePool pictures;
        PageRenderer renderer(pictures);
        renderer.FaktorX = portrait.FaktorX;
        renderer.FaktorY = portrait.FaktorY;
        QCOMPARE(QPoint(renderer.deviceX(695), renderer.deviceY(983)), QPoint(2085, 2949));
        // In landscape the printable width is divided by 983 and the height by 695, because the
        // page's sides swap.
        const PrintScale landscape = PrintScale::forPrintable({3000, 2000}, true);
        QCOMPARE(landscape.FaktorX, 3000.0 / 983);
        QCOMPARE(landscape.FaktorY, 2000.0 / 695);
    }

    void mailResultCodes_data()
    {
        QTest::addColumn<QString>("script"); // empty: no mail program at all
        QTest::addColumn<int>("result");
        QTest::newRow("handed over") << "exit 0" << 0;
        QTest::newRow("mail program fails") << "exit 3" << 3;
        QTest::newRow("no mail program") << "" << -1;
    }
    void mailResultCodes()
    {
        QFETCH(QString, script);
        QFETCH(int, result);
        QTemporaryDir bin;
        if (!script.isEmpty()) {
            // The stub takes the place of xdg-email: it writes each argument on its own line to
            // xdg-email.args and exits with the row's code.
            QFile stub(bin.filePath("xdg-email"));
            QVERIFY(stub.open(QIODevice::WriteOnly));
            stub.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n" + script + "\n").toUtf8());
            stub.close();
            stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the temporary directory, so without a stub no mail program can be found.
        qputenv("PATH", bin.path().toLocal8Bit());
        // Collects the texts of any message boxes the mail call opens, so none blocks the test.
        DialogResponder dialogs;
        const int sent = SendMailMAPI("Betreff", "", "/tmp/bericht.vrb", "Absender", "a@b.c", "", "c@d.e");
        // PATH is restored before any comparison, because a failing QCOMPARE returns at once and
        // would leave it changed.
        qputenv("PATH", path);
        QCOMPARE(sent, result);
        const QString box = QString("Fehler beim Versenden der eMail: (%1)!!").arg(result);
        // A nonzero result, including -1 for no program, shows exactly one error box with that
        // code.
        QCOMPARE(dialogs.texts(), result == 0 ? QStringList() : QStringList{box});
        if (!script.isEmpty()) {
            QFile args(bin.filePath("xdg-email.args"));
            QVERIFY(args.open(QIODevice::ReadOnly));
            // Only the subject, the attachment path and the recipient reach the mail program; the
            // empty body and the sender's details are absent.
            QCOMPARE(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
                     QStringList({"--subject", "Betreff", "--attach", "/tmp/bericht.vrb", "c@d.e"}));
        }
    }
};

QTEST_MAIN(TestPreview)
#include "test_preview.moc"
