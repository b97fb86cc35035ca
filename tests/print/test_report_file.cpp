// A report file as a user meets it: written by scale-cli, then opened by the program started with
// the file as its argument, in a run that has built no report of its own.
#include "DialogResponder.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "app/ui/TfrmMain.h"
#include "core/AppFonts.h"
#include "data/Tdm.h"
#include "print/ui/PageView.h"
#include "print/ui/TDruckVorschau.h"

#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Weighings from 1000 to 2470 g, several per class, so the chart has bars.
QList<Weighing> spread(int count)
{
    QList<Weighing> list;
    for (int i = 0; i < count; ++i)
        list.append(Weighing{1000 + (i * 37) % 1500});
    return list;
}

QString pdfText(const QString& file)
{
    QProcess text;
    text.start("pdftotext", {"-layout", file, "-"});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Pixels that are not white inside a box of the page.
int ink(const QImage& page, const QRect& box)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += (page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return count;
}

struct Home
{
    TempProgramHome home;
    int seriesId = 0;

    explicit Home(int weighings)
    {
        IniFile ini = home.settings().file();
        ini.writeString("General", "lang", "de");
        ini.writeString("General", "distributor", "vd");
        SeriesFixture fx(home.filePath("korva.db"));
        seriesId = fx.add({.weighings = spread(weighings)});
    }

    // scale-cli with this home; returns its standard output.
    QString cli(const QStringList& arguments)
    {
        QProcess process;
        process.start(SCALE_CLI, QStringList{"--home", home.path()} + arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            qFatal("scale-cli failed: %s", process.readAllStandardError().constData());
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

// The program as main() starts it with a report file: the main window, then its preview.
struct Program
{
    explicit Program(const TempProgramHome& home, const QString& reportFile)
        : dm(home.home()), window(dm, state, reportFile)
    {
        window.show();
        // As main() opens it: after the main window's first activation, which comes queued.
        QTimer::singleShot(0, &window, [this] { preview().show(); });
    }
    TDruckVorschau& preview() { return window.DruckVorschau(); }
    template <typename T = QWidget> T* child(const QString& name)
    {
        T* found = preview().findChild<T*>(name);
        if (!found)
            qFatal("no child %s", qPrintable(name));
        return found;
    }
    QImage page() { return child<QScrollArea>("DruckForm")->findChild<PageView*>()->page(); }
    QStringList pageFields()
    {
        return {child<QLabel>("StaticText1")->text(), child<QLabel>("StaticText2")->text()};
    }
    // The preview's PDF button, answered with `file`.
    QString pdf(const QString& file)
    {
        dialogs.answerFile(file);
        QTest::mouseClick(child("PdfButton"), Qt::LeftButton);
        return pdfText(file);
    }

    DialogResponder dialogs;
    Tdm dm;
    SelectionState state;
    TfrmMain window;
};

} // namespace

class TestReportFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
    }

    void openedReportDrawsItsPicturesAndPageTotal()
    {
        Home h(150);
        QImage wide(300, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QVERIFY(wide.save(h.home.filePath("Logos/breit.png")));
        h.home.settings().file().writeString("General", "png", h.home.filePath("Logos/breit.png"));
        const QString file = h.home.filePath("bericht.vrb");
        h.cli({"report", QString::number(h.seriesId), "--vrb", file});

        Program program(h.home, file);
        QTRY_VERIFY(program.preview().isVisible());
        QCOMPARE(program.pageFields(), QStringList({"1 ", "2 "}));
        const QImage page = program.page();
        QCOMPARE(page.size(), QSize(695, 983));
        // The chart is the main window's, which shows the same series: bars, labels, axis.
        QVERIFY2(ink(page, QRect(QPoint(48, 230), QPoint(650, 459))) > 5000,
                 qPrintable(QString::number(ink(page, QRect(QPoint(48, 230), QPoint(650, 459))))));
        QCOMPARE(page.pixelColor(130, 67), QColor(Qt::red));    // the letterhead logo, wide form
        QCOMPARE(page.pixelColor(580, 57), QColor(29, 90, 72)); // the maker's emblem
        QCOMPARE(program.dialogs.requests().size(), 0);

        const QString text = program.pdf(h.home.filePath("bericht.pdf"));
        QVERIFY2(text.contains("Seite 1 / 2") && text.contains("Seite 2 / 2"), qPrintable(text));
        QVERIFY(text.contains("Uniformität"));
    }

    // Texts of every language survive the file: Latin-1 as single bytes, the rest escaped.
    void languagesSurviveTheFile_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::newRow("German") << "de"
                                << "Auswertung";
        QTest::newRow("Chinese") << "cn"
                                 << "统计分析";
        QTest::newRow("Russian") << "ru"
                                 << "Анализ";
    }
    void languagesSurviveTheFile()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        Home h(20);
        const QString file = h.home.filePath("bericht.vrb");
        h.cli({"report", QString::number(h.seriesId), "--vrb", file, "--lang", lang});
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const QByteArray content = bytes.readAll();
        if (lang == "de")
            QVERIFY(content.contains("Uniformit\xe4t") && !content.contains("\xc3\xa4"));

        Program program(h.home, file);
        QTRY_VERIFY(program.preview().isVisible());
        QCOMPARE(program.pageFields(), QStringList({"1 ", "1 "}));
        const QString text = program.pdf(h.home.filePath("bericht.pdf"));
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY(text.contains("1 / 1"));
    }
};

QTEST_MAIN(TestReportFile)
#include "test_report_file.moc"
