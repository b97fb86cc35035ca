/*
 * Tests the page pipeline by its visible results. PageStore gathers each page as a string of
 * records, added with Printtext, PrintLine and PrintRectangle. PageRecords builds and parses those
 * records, PageRenderer paints them with a QPainter, and ReportFile saves and loads whole stores
 * as files whose pages each end in the byte 177. The main rule checked is that no number or text
 * inside a page may become that end byte: values are shifted and texts encoded. Loading must still
 * accept bare sizes and older text encodings. Pixel checks on rendered images confirm colours,
 * alignment, scaling and size caps.
 */
#include "core/KorvaError.h"
#include "print/PageRecords.h"
#include "print/PageRenderer.h"
#include "print/PageStore.h"
#include "print/PicturePool.h"
#include "print/ReportFile.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using PageRecords::Record;

namespace {

// Renders one stored page onto a white image of the store's page size, so any pixel the records
// leave untouched reads pure white; max feeds the renderer's placeholder value.
QImage renderPage(const PageStore& store, int page, const PicturePool& pictures, int max = 0)
{
    QImage image(store.pageSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PageRenderer renderer(pictures);
    // Set before draw so any "<max>" placeholder in the page's texts is filled with this value.
    renderer.max = max;
    renderer.draw(painter, store.page(page));
    return image;
}

// Leftmost column holding a non-white pixel in the row band [top, bottom).
int leftmostInk(const QImage& image, int top, int bottom)
{
    // Scans column by column, so the first hit is the smallest x with ink anywhere in the band, or
    // -1 for a blank band.
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return x;
    return -1;
}

} // namespace

class TestPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each record below holds 177 somewhere: as a whole value, as the high or low byte of a larger
    // one, or as a pen width. The page string must never contain that character, and the parsed
    // values show how each one was shifted.
    void numbersAvoidTheEndByte()
    {
        PageStore store;
        store.Printtext(1, 177, 40, 10, 1, "Arial", "x", "L", Qt::black);
        // 45400 is 177 * 256 + 88, so only its high byte is 177; it reads back as 178 * 256 + 88 =
        // 45656.
        store.PrintLine(1, 0, 45400, 10, 10, 177); // a high byte of 177, and a pen width
        // 433 is 1 * 256 + 177, so here the low byte is the one raised, and 433 reads back as 434.
        store.PrintLine(1, 0, 433, 100, 433, 1);
        store.PrintRectangle(1, 177, 178, 433, 689, Qt::blue, Qt::black, 2);
        // Checks every character of the built page, not the parsed values, because a stray 177
        // would end the page on reload.
        for (QChar c : store.page(1))
            QVERIFY(c.unicode() != 177);
        const QList<Record> records = PageRecords::parse(store.page(1));
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[0].x1, 178);
        QCOMPARE(records[0].style, 1);
        QCOMPARE(records[1].y1, 178 * 256 + 88);
        QCOMPARE(records[1].pen, 178);
        QCOMPARE(records[2].y1, 434);
        QCOMPARE(records[2].y2, 434);
        QCOMPARE(records[3].x1, 178);
        QCOMPARE(records[3].y1, 178);
        QCOMPARE(records[3].style, 2);
        // Out-of-range coordinates are clamped when the record is built; -5 reads back as 0.
        QCOMPARE(PageRecords::parse(PageRecords::lineRecord(-5, 70000, 0, 0, 1))[0].x1, 0); // clamped
    }

    void coloursOutsideTheTableBecomeWhite_data()
    {
        QTest::addColumn<QColor>("stored");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("blue") << QColor(0, 0, 255) << QColor(0, 0, 255);
        // A colour missing from the colour table is stored as something that renders white, not as
        // the nearest table entry.
        QTest::newRow("not in the table") << QColor(52, 171, 18) << QColor(255, 255, 255);
        QTest::newRow("white") << QColor(255, 255, 255) << QColor(255, 255, 255);
        QTest::newRow("light grey") << QColor(240, 240, 240) << QColor(240, 240, 240);
    }
    void coloursOutsideTheTableBecomeWhite()
    {
        QFETCH(QColor, stored);
        QFETCH(QColor, drawn);
        PageStore store;
        store.PrintRectangle(1, 100, 100, 200, 200, stored, Qt::black, 1);
        PicturePool pictures;
        const QImage page = renderPage(store, 1, pictures);
        QCOMPARE(page.pixelColor(150, 150), drawn);
        // The rectangle's edge at x = 100 is drawn in the pen colour, while its inside at (150,
        // 150) shows the fill.
        QCOMPARE(page.pixelColor(100, 150), QColor(Qt::black)); // the frame
        // Unknown table indices fall back to white, and an invalid QColor maps to index 1, so
        // neither direction fails on bad input.
        QCOMPARE(PageRecords::FarbenCol(99), QColor(255, 255, 255));
        QCOMPARE(PageRecords::FarbenInt(QColor()), 1);
    }

    void stylesAndTextsRoundTrip()
    {
        // All 16 style codes must survive the trip to a font style and back unchanged, so no two
        // codes share a style.
        for (int code = 0; code < 16; ++code)
            QCOMPARE(PageRecords::FontStyleToInt(PageRecords::IntToFontStyle(code)), code);
        // "Ã¤" is Latin-1 whose bytes also read as UTF-8; the clef lies beyond 16 bits.
        const QStringList texts{"Gewicht ± 10 %",
                                "称重报告 均匀度",
                                "Средний вес",
                                "a\x1b"
                                "b",
                                "",
                                "Größe",
                                "Ã¤ Â©",
                                "Schlüssel 𝄞",
                                "Ø 称 ±"};
        // Each text, including the empty one and one holding the escape character 27, must
        // round-trip through a text record. The record itself stays within one-byte characters and
        // never holds 177, so the text is encoded on the way in and decoded by parse.
        for (const QString& text : texts) {
            const QString record = PageRecords::textRecord(10, 20, 9, 0, "Tahoma", text, "R", Qt::red);
            const Record r = PageRecords::parse(record)[0];
            QCOMPARE(r.text, text);
            QCOMPARE(r.fontName, QString("Tahoma"));
            QCOMPARE(r.alignment, QString("R"));
            QCOMPARE(PageRecords::FarbenCol(r.colour), QColor(Qt::red));
            for (QChar c : record)
                QVERIFY(c.unicode() < 256 && c.unicode() != 177);
        }
    }

    // Every character up to 255 is one byte in the file, as any reader of the format expects.
    void latinTextsAreOneBytePerCharacter()
    {
        // The temporary directory and its file are removed when dir goes out of scope.
        QTemporaryDir dir;
        PageStore store;
        store.Printtext(1, 50, 50, 10, 0, "Arial", "Uniformität Größe", "L", Qt::black);
        // save returns the path it actually wrote, which the test then reads back as raw bytes.
        const QString file = ReportFile::save(dir.filePath("latin"), store, 1);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QVERIFY(bytes.contains(QByteArray("Uniformit\xe4t Gr\xf6\xdf"
                                          "e")));
        // 0xC3 is the UTF-8 lead byte of ä, ö and ß. Its absence shows these letters were written
        // as single Latin-1 bytes rather than as UTF-8.
        QVERIFY(!bytes.contains('\xc3'));
    }

    // Texts as earlier programs wrote them: one Latin-1 byte per character without escapes, or
    // UTF-8 bytes with 177 and 27 escaped.
    void olderTextsStillRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Latin-1") << QByteArray("Gr\xf6\xdf"
                                               "e")
                                 << "Größe";
        QTest::newRow("UTF-8 with the plus-minus escaped") << QByteArray("Gr\xc3\xb6\xc3\x9f"
                                                                         "e \xc2\x1b!")
                                                           << "Größe ±";
        QTest::newRow("UTF-8 Chinese") << QByteArray("\xe7\xa7\xb0\xe9\x87\x8d") << "称重";
        QTest::newRow("escape escaped") << QByteArray("a\x1b\x1b"
                                                      "b")
                                        << "a\x1b"
                                           "b";
    }
    // Wraps each row's text bytes in a fixed one-record page and loads it as a file. The loader
    // must then tell Latin-1 from UTF-8 and undo the escapes, yielding the row's expected text.
    void olderTextsStillRead()
    {
        QFETCH(QByteArray, bytes);
        // 'H', one text record, the page end.
        QByteArray file =
            QByteArray("HT\0\x32\0\x32\0\x0a\0\0Arial\0", 16) + bytes + QByteArray("\0L\0\0\x01\xb1", 6);
        QTemporaryDir dir;
        QFile out(dir.filePath("alt.vrb"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        PageStore store;
        // Only the closing 177 makes a page, so this single-record file must load as exactly one
        // page.
        QCOMPARE(ReportFile::DateiLaden(out.fileName(), store).pages, 1);
        const QList<Record> records = PageRecords::parse(store.page(1));
        QCOMPARE(records.size(), 1);
        QTEST(records[0].text, "text");
        QCOMPARE(records[0].alignment, QString("L"));
        QCOMPARE(PageRecords::FarbenCol(records[0].colour), QColor(Qt::black));
    }

    // A size such as 177 or 433 points (typed in the designer's font dialog) must not end the page.
    void textSizesSurviveTheReportFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("read");
        QTest::newRow("12 pt") << 12 << 12;
        // A 177-pt size, like 433 pt below, comes back one point larger because the byte 177 in
        // the size is shifted when written, the same rule as numbersAvoidTheEndByte.
        QTest::newRow("177 pt") << 177 << 178;
        QTest::newRow("433 pt") << 433 << 434;
    }
    void textSizesSurviveTheReportFile()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        PageStore store;
        // A line follows the text on page 1, so a size byte that ended the page early would leave
        // the line on the wrong page and change the counts below.
        store.Printtext(1, 50, 60, size, 1, "Arial", "Titel", "L", Qt::blue);
        store.PrintLine(1, 10, 700, 600, 700, 1);
        store.PrintRectangle(2, 10, 10, 100, 100, Qt::red, Qt::black, 0);
        // Saves both pages; the page count passed in decides how many pages the file holds.
        const QString file = ReportFile::save(dir.filePath("gross"), store, 2);
        PageStore loaded;
        QCOMPARE(ReportFile::DateiLaden(file, loaded).pages, 2);
        const QList<Record> page1 = PageRecords::parse(loaded.page(1));
        QCOMPARE(page1.size(), 2);
        QTEST(page1[0].size, "read");
        QCOMPARE(page1[0].text, QString("Titel"));
        QCOMPARE(page1[1].kind, Record::Kind::Line);
        QCOMPARE(page1[1].y1, 700);
        // Page 2 must come back as its own page with its single rectangle, which also proves page
        // 1 ended where it should.
        QCOMPARE(PageRecords::parse(loaded.page(2)).size(), 1);
    }

    // Files written before sizes avoided the byte 177 hold it bare in the size of a text record.
    void sizesWrittenBareStillLoad_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("177 pt") << 177;
        QTest::newRow("433 pt") << 433;
    }
    void sizesWrittenBareStillLoad()
    {
        QFETCH(int, size);
        // The size's high and low bytes are written as they are, so for 177 and 433 a raw 177 byte
        // sits inside the text record.
        const QByteArray text = QByteArray("T\0\x32\0\x3c", 5) + char(size / 256) + char(size % 256) +
                                QByteArray("\0\0Arial\0Titel\0L\0\0\x03", 18);
        const QByteArray line("L\0\x0a\x02\xbc\x02\x58\x02\xbc\0\x01", 11);
        // The same line record follows the text and is repeated after the first end byte, so a
        // correct load gives two records on page 1 and one on page 2.
        const QByteArray file = "H" + text + line + "\xb1" + line + "\xb1";
        QTemporaryDir dir;
        QFile out(dir.filePath("alt.vrb"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        PageStore store;
        QCOMPARE(ReportFile::DateiLaden(out.fileName(), store).pages, 2);
        const QList<Record> page1 = PageRecords::parse(store.page(1));
        QCOMPARE(page1.size(), 2);
        // Bare sizes read back exactly, without the one-point shift that newly written files show.
        QCOMPARE(page1[0].size, size);
        QCOMPARE(page1[0].text, QString("Titel"));
        QCOMPARE(PageRecords::FarbenCol(page1[0].colour), QColor(Qt::blue));
        QCOMPARE(page1[1].y1, 700);
        QCOMPARE(PageRecords::parse(store.page(2)).size(), 1);
    }

    void placeholdersCutTheRestOfTheText()
    {
        PicturePool pictures;
        PageRenderer renderer(pictures);
        renderer.max = 3;
        renderer.pageCount = " 7 ";
        // The placeholder is replaced by max, and everything after it is dropped.
        QCOMPARE(renderer.filled("Seite 1 / <max> und mehr"), QString("Seite 1 / 3"));
        // Only the first placeholder is handled. " 7 " comes out as "7", and the text after it,
        // including "<max>", is cut.
        QCOMPARE(renderer.filled("<anzahl> Seiten <max>"), QString("7")); // the first cut takes "<max>" along
        QCOMPARE(renderer.filled("ohne"), QString("ohne"));
    }

    void centredTextStartsHalfItsWidthLeft()
    {
        PageStore store;
        // "Z" centres the text on x = 350, and "R" right-aligns it at x = 600. The two lines sit
        // in separate row bands so each can be measured alone.
        store.Printtext(1, 350, 100, 20, 0, "DejaVu Sans", "MMMMMMMM", "Z", Qt::black);
        store.Printtext(1, 600, 200, 20, 0, "DejaVu Sans", "MMMMMMMM", "R", Qt::black);
        PicturePool pictures;
        const QImage page = renderPage(store, 1, pictures);
        PageRenderer renderer(pictures);
        const int width =
            QFontMetrics(renderer.font("DejaVu Sans", 20, 0), &page).horizontalAdvance("MMMMMMMM");
        // Expected left edge: the x minus half the advance width for centred text, or minus the
        // full width for right-aligned text. The 3-pixel tolerance allows for glyph side bearings
        // and antialiasing.
        QVERIFY(qAbs(leftmostInk(page, 100, 140) - (350 - width / 2)) <= 3);
        QVERIFY(qAbs(leftmostInk(page, 200, 240) - (600 - width)) <= 3);
    }

    void printerScaleStretchesThePage()
    {
        PicturePool pictures;
        PageRenderer renderer(pictures);
        // Both factors are exactly 3 here, so page coordinates scale by three: 695 becomes 2085
        // and 983 becomes 2949.
        renderer.FaktorX = 2085.0 / 695;
        renderer.FaktorY = 2949.0 / 983;
        QCOMPARE(renderer.deviceX(695), 2085);
        QCOMPARE(renderer.deviceY(983), 2949);
        // Even a single page unit grows to three device pixels.
        QCOMPARE(renderer.deviceX(1), 3);
        renderer.PixelsPerInch = 300;
        // Pixel size is points * PixelsPerInch / 72: 12 * 300 / 72 = 50.
        QCOMPARE(renderer.font("Arial", 12, 0).pixelSize(), 50);
        renderer.PixelsPerInch = 96;
        // 9 * 96 / 72 = 12.0 exactly, and 15 * 96 / 72 = 20, so both results are checked without
        // any rounding.
        QCOMPARE(renderer.font("Arial", 9, 0).pixelSize(), 12); // 12.0
        QCOMPARE(renderer.font("Arial", 15, 0).pixelSize(), 20);
    }

    void malformedPagesStillDraw()
    {
        PageStore store;
        store.PrintRectangle(1, 10, 10, 60, 60, Qt::blue, Qt::blue, 1);
        // Garbage precedes the records, and the line record is cut after its first four
        // characters, leaving only part of x1.
        store.setPage(1, "xy" + store.page(1) + PageRecords::lineRecord(10, 100, 300, 100, 3).left(4));
        const QList<Record> records = PageRecords::parse(store.page(1));
        // The leading "xy" yields no record, and the cut line keeps x1 = 10 with its missing
        // fields read as 0.
        QCOMPARE(records.size(), 2); // the rectangle, and the cut line with zeros
        QCOMPARE(records[1].kind, Record::Kind::Line);
        QCOMPARE(records[1].x1, 10);
        QCOMPARE(records[1].y2, 0);
        PicturePool pictures;
        const QImage page = renderPage(store, 1, pictures);
        // The rectangle still renders despite the damaged bytes around it.
        QCOMPARE(page.pixelColor(30, 30), QColor(Qt::blue));
        // An empty page and a picture that holds nothing draw white.
        store.setPage(2, PageRecords::pictureRecord(3, 0, 0, 695, 983) +
                             PageRecords::pictureRecord(99, 0, 0, 9, 9));
        // With no picture sources set in the pool, both picture records leave the page white.
        const QImage blank = renderPage(store, 2, pictures);
        QCOMPARE(blank.pixelColor(300, 300), QColor(Qt::white));
        QImage red(10, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        // Once the Histogram source supplies an image, the full-page picture record draws it
        // stretched, so the point (300, 300) turns red.
        pictures.setSource(PicturePool::Histogram, [&] { return red; });
        QCOMPARE(renderPage(store, 2, pictures).pixelColor(300, 300), QColor(Qt::red));
    }

    void hugeTextsDrawNoLargerThanTheSheet()
    {
        // A damaged report file: a text of 28744 pt whose middle character no font has (it is drawn
        // from a box image of the text's size).
        QTemporaryDir dir;
        PageStore store;
        store.Printtext(1, 600, 500, 28744, 0, "Arial", QStringLiteral("<\u0790T"), "L", Qt::black);
        PageStore loaded;
        // Saving and reloading keep the oversized value; only drawing caps it.
        QCOMPARE(ReportFile::DateiLaden(ReportFile::save(dir.filePath("huge"), store, 1), loaded).pages, 1);
        const QList<Record> records = PageRecords::parse(loaded.page(1));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].size, 28744); // the file keeps what it holds

        PicturePool pictures;
        PageRenderer renderer(pictures);
        // 999 pt gives 999 * 96 / 72 = 1332 px. MaxPoints and any larger size such as 28744 both
        // give 1333, so sizes are capped at MaxPoints before conversion.
        QCOMPARE(renderer.font("Arial", 999, 0).pixelSize(), 1332);
        QCOMPARE(renderer.font("Arial", PageRenderer::MaxPoints, 0).pixelSize(), 1333);
        QCOMPARE(renderer.font(records[0].fontName, records[0].size, 0).pixelSize(), 1333);
        const QImage page = renderPage(loaded, 1, pictures);
        // Because the font is capped, the huge text drawn at (600, 500) never reaches the page's
        // top-left corner.
        QCOMPARE(page.pixelColor(10, 10), QColor(Qt::white));
    }

    void reportFileRoundTrip()
    {
        QTemporaryDir dir;
        PageStore store;
        store.Printtext(1, 50, 50, 10, 0, "Arial", "称重 ±", "L", Qt::black);
        store.PrintLine(2, 0, 177, 695, 177, 1);
        const QString written = ReportFile::save(dir.filePath("report"), store, 2);
        // A name without an extension gets ".vrb" appended, while a name that already has one,
        // such as ".old", is kept unchanged.
        QCOMPARE(written, dir.filePath("report.vrb"));
        QCOMPARE(ReportFile::save(dir.filePath("a.vrb.old"), store, 2), dir.filePath("a.vrb.old"));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes[0], 'H');
        // The text holds ± (character 177) and the line lies at y = 177, yet only the two page
        // ends appear as raw 177 bytes, and the last one closes the file.
        QCOMPARE(bytes.count(char(177)), 2);
        QCOMPARE(quint8(bytes.back()), 177);

        PageStore loaded;
        // Loads into a store that already holds a page, to check the load still reports just the
        // two pages in the file.
        loaded.setPage(3, "stale");
        const ReportFile::LoadResult result = ReportFile::DateiLaden(written, loaded);
        QCOMPARE(result.pages, 2);
        QVERIFY(result.valid);
        // The store's default orientation "Hoch" is written as the leading 'H' and read back from
        // it.
        QCOMPARE(loaded.ausrichtung, QString("Hoch"));
        QCOMPARE(loaded.page(1), store.page(1));
        QCOMPARE(loaded.page(2), store.page(2));
        QCOMPARE(PageRecords::parse(loaded.page(1))[0].text, QString("称重 ±"));

        store.ausrichtung = "Quer";
        // Overwrites the same file with only one page; the reload must report 1 page and the new
        // orientation.
        ReportFile::save(written, store, 1);
        QCOMPARE(ReportFile::DateiLaden(written, loaded).pages, 1);
        QCOMPARE(loaded.ausrichtung, QString("Quer"));
    }

    void reportFileEdgeCases_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("orientation");
        // "H" alone is a valid file with zero pages.
        QTest::newRow("only the orientation") << QByteArray("H") << 0 << true << "Hoch";
        QTest::newRow("one empty page") << QByteArray("H\xb1") << 1 << true << "Hoch";
        QTest::newRow("last page without its end")
            << QByteArray("QL\0\1\0\1\0\2\0\2\0\1\xb1LL", 16) << 1 << true << "Quer";
        QTest::newRow("more pages than a report holds")
            << QByteArray("H") + QByteArray(PageStore::MaxPages + 3, '\xb1') << PageStore::MaxPages << true
            << "Hoch";
        // Unrecognised or empty content is marked invalid, reports 1 page and leaves the
        // orientation at "Hoch".
        QTest::newRow("not a report") << QByteArray("PK\3\4") << 1 << false << "Hoch";
        QTest::newRow("empty file") << QByteArray() << 1 << false << "Hoch";
    }
    void reportFileEdgeCases()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QFile file(dir.filePath("x.vrb"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        PageStore store;
        store.setPage(1, "old");
        const ReportFile::LoadResult result = ReportFile::DateiLaden(file.fileName(), store);
        QTEST(result.pages, "pages");
        QTEST(result.valid, "valid");
        QTEST(store.ausrichtung, "orientation");
        // A failed load empties the store's page 1, so the old content does not survive.
        if (!result.valid)
            QVERIFY(store.page(1).isEmpty());
        // A missing file is reported through exists rather than through valid or pages.
        QCOMPARE(ReportFile::DateiLaden(dir.filePath("missing.vrb"), store).exists, false);
    }
};

QTEST_MAIN(TestPages)
#include "test_pages.moc"
