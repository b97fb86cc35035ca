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

QImage renderPage(const PageStore& store, int page, const PicturePool& pictures, int max = 0)
{
    QImage image(store.pageSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PageRenderer renderer(pictures);
    renderer.max = max;
    renderer.draw(painter, store.page(page));
    return image;
}

// Leftmost column holding a non-white pixel in the row band [top, bottom).
int leftmostInk(const QImage& image, int top, int bottom)
{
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
    void coordinatesAvoidTheEndByte()
    {
        PageStore store;
        store.Printtext(1, 177, 40, 10, 1, "Arial", "x", "L", Qt::black);
        store.PrintLine(1, 0, 433, 100, 433, 1);
        store.PrintRectangle(1, 177, 178, 433, 689, Qt::blue, Qt::black, 2);
        for (QChar c : store.page(1))
            QVERIFY(c.unicode() != 177);
        const QList<Record> records = PageRecords::parse(store.page(1));
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[0].x1, 178);
        QCOMPARE(records[0].style, 1);
        QCOMPARE(records[1].y1, 434);
        QCOMPARE(records[1].y2, 434);
        QCOMPARE(records[2].x1, 178);
        QCOMPARE(records[2].y1, 178);
        QCOMPARE(records[2].style, 2);
        QCOMPARE(PageRecords::parse(PageRecords::lineRecord(-5, 70000, 0, 0, 1))[0].x1, 0); // clamped
    }

    void coloursOutsideTheTableBecomeWhite_data()
    {
        QTest::addColumn<QColor>("stored");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("blue") << QColor(0, 0, 255) << QColor(0, 0, 255);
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
        QCOMPARE(page.pixelColor(100, 150), QColor(Qt::black)); // the frame
        QCOMPARE(PageRecords::FarbenCol(99), QColor(255, 255, 255));
        QCOMPARE(PageRecords::FarbenInt(QColor()), 1);
    }

    void stylesAndTextsRoundTrip()
    {
        for (int code = 0; code < 16; ++code)
            QCOMPARE(PageRecords::FontStyleToInt(PageRecords::IntToFontStyle(code)), code);
        const QStringList texts{"Gewicht ± 10 %", "称重报告 均匀度", "Средний вес", "a\x1b" "b", ""};
        for (const QString& text : texts) {
            const Record r = PageRecords::parse(PageRecords::textRecord(10, 20, 9, 0, "Tahoma", text, "R", Qt::red))[0];
            QCOMPARE(r.text, text);
            QCOMPARE(r.fontName, QString("Tahoma"));
            QCOMPARE(r.alignment, QString("R"));
            QCOMPARE(PageRecords::FarbenCol(r.colour), QColor(Qt::red));
        }
        // Text written by older programs, one Latin-1 byte per character.
        const QString old = QString("T") + PageRecords::number(5) + PageRecords::number(6) + PageRecords::number(8) +
                            PageRecords::number(0) + QString("Arial") + QChar(0) + QString::fromLatin1("Gr\xf6\xdf" "e") +
                            QChar(0) + "L" + QChar(0) + PageRecords::number(1);
        QCOMPARE(PageRecords::parse(old)[0].text, QString("Größe"));
    }

    void placeholdersCutTheRestOfTheText()
    {
        PicturePool pictures;
        PageRenderer renderer(pictures);
        renderer.max = 3;
        renderer.pageCount = " 7 ";
        QCOMPARE(renderer.filled("Seite 1 / <max> und mehr"), QString("Seite 1 / 3"));
        QCOMPARE(renderer.filled("<anzahl> Seiten <max>"), QString("7")); // the first cut takes "<max>" along
        QCOMPARE(renderer.filled("ohne"), QString("ohne"));
    }

    void centredTextStartsHalfItsWidthLeft()
    {
        PageStore store;
        store.Printtext(1, 350, 100, 20, 0, "DejaVu Sans", "MMMMMMMM", "Z", Qt::black);
        store.Printtext(1, 600, 200, 20, 0, "DejaVu Sans", "MMMMMMMM", "R", Qt::black);
        PicturePool pictures;
        const QImage page = renderPage(store, 1, pictures);
        PageRenderer renderer(pictures);
        const int width = QFontMetrics(renderer.font("DejaVu Sans", 20, 0), &page).horizontalAdvance("MMMMMMMM");
        QVERIFY(qAbs(leftmostInk(page, 100, 140) - (350 - width / 2)) <= 3);
        QVERIFY(qAbs(leftmostInk(page, 200, 240) - (600 - width)) <= 3);
    }

    void printerScaleStretchesThePage()
    {
        PicturePool pictures;
        PageRenderer renderer(pictures);
        renderer.FaktorX = 2085.0 / 695;
        renderer.FaktorY = 2949.0 / 983;
        QCOMPARE(renderer.deviceX(695), 2085);
        QCOMPARE(renderer.deviceY(983), 2949);
        QCOMPARE(renderer.deviceX(1), 3);
        renderer.PixelsPerInch = 300;
        QCOMPARE(renderer.font("Arial", 12, 0).pixelSize(), 50);
        renderer.PixelsPerInch = 96;
        QCOMPARE(renderer.font("Arial", 9, 0).pixelSize(), 12); // 12.0
        QCOMPARE(renderer.font("Arial", 15, 0).pixelSize(), 20);
    }

    void malformedPagesStillDraw()
    {
        PageStore store;
        store.PrintRectangle(1, 10, 10, 60, 60, Qt::blue, Qt::blue, 1);
        store.setPage(1, "xy" + store.page(1) + PageRecords::lineRecord(10, 100, 300, 100, 3).left(4));
        const QList<Record> records = PageRecords::parse(store.page(1));
        QCOMPARE(records.size(), 2); // the rectangle, and the cut line with zeros
        QCOMPARE(records[1].kind, Record::Kind::Line);
        QCOMPARE(records[1].x1, 10);
        QCOMPARE(records[1].y2, 0);
        PicturePool pictures;
        const QImage page = renderPage(store, 1, pictures);
        QCOMPARE(page.pixelColor(30, 30), QColor(Qt::blue));
        // An empty page and a picture that holds nothing draw white.
        store.setPage(2, PageRecords::pictureRecord(3, 0, 0, 695, 983) + PageRecords::pictureRecord(99, 0, 0, 9, 9));
        const QImage blank = renderPage(store, 2, pictures);
        QCOMPARE(blank.pixelColor(300, 300), QColor(Qt::white));
        QImage red(10, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        pictures.setSource(PicturePool::Histogram, [&] { return red; });
        QCOMPARE(renderPage(store, 2, pictures).pixelColor(300, 300), QColor(Qt::red));
    }

    void reportFileRoundTrip()
    {
        QTemporaryDir dir;
        PageStore store;
        store.Printtext(1, 50, 50, 10, 0, "Arial", "称重 ±", "L", Qt::black);
        store.PrintLine(2, 0, 177, 695, 177, 1);
        const QString written = ReportFile::save(dir.filePath("report"), store, 2);
        QCOMPARE(written, dir.filePath("report.vrb"));
        QCOMPARE(ReportFile::save(dir.filePath("a.vrb.old"), store, 2), dir.filePath("a.vrb.old"));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes[0], 'H');
        QCOMPARE(bytes.count(char(177)), 2);
        QCOMPARE(quint8(bytes.back()), 177);

        PageStore loaded;
        loaded.setPage(3, "stale");
        const ReportFile::LoadResult result = ReportFile::DateiLaden(written, loaded);
        QCOMPARE(result.pages, 2);
        QVERIFY(result.valid);
        QCOMPARE(loaded.ausrichtung, QString("Hoch"));
        QCOMPARE(loaded.page(1), store.page(1));
        QCOMPARE(loaded.page(2), store.page(2));
        QCOMPARE(PageRecords::parse(loaded.page(1))[0].text, QString("称重 ±"));

        store.ausrichtung = "Quer";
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
        QTest::newRow("only the orientation") << QByteArray("H") << 0 << true << "Hoch";
        QTest::newRow("one empty page") << QByteArray("H\xb1") << 1 << true << "Hoch";
        QTest::newRow("last page without its end") << QByteArray("QL\0\1\0\1\0\2\0\2\0\1\xb1LL", 16) << 1 << true
                                                   << "Quer";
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
        if (!result.valid)
            QVERIFY(store.page(1).isEmpty());
        QCOMPARE(ReportFile::DateiLaden(dir.filePath("missing.vrb"), store).exists, false);
    }
};

QTEST_MAIN(TestPages)
#include "test_pages.moc"
