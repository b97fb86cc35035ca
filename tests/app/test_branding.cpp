/*
 * Checks how a distributor code picks the branding shown in the main window and the about box.
 * CheckDistributor turns a code into a distributor index, logoLayout gives each window and index a
 * box with scaling rules, logoRect places a picture in that box and renderLogo paints it.
 * WindowBranding applies the scale name, caption and logo from a program home to a form's labels,
 * and TfrmAbout also fills its contact labels when shown. Each expected picture is rebuilt through
 * renderLogo from the file TempProgramHome seeds, so pixel comparisons check which picture a label
 * got and how it was placed.
 */
#include "DialogResponder.h"
#include "TempProgramHome.h"
#include "app/ui/TfrmAbout.h"
#include "core/Branding.h"
#include "core/LogoLayout.h"
#include "core/ui/WindowBranding.h"
#include "data/Tdm.h"
#include "stats/SelectionState.h"

#include <QDesktopServices>
#include <QImageReader>
#include <QLabel>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Both sides of each pixel comparison are converted to ARGB32, so they share one format. A label
// without a pixmap gives a null image, which mainWindowBranding compares with QImage().
QImage imageOf(const QLabel& label)
{
    return label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The layout is dereferenced unchecked, so callers pass only indices that have a layout;
// logoLayouts shows that 4 and -1 have none.
QImage rendered(const QImage& picture, LogoWindow window, int index)
{
    return renderLogo(picture, *logoLayout(window, index)).convertToFormat(QImage::Format_ARGB32);
}

// Builds folder/Logos/<logoFolder>/<logoFile> from the distributor entry. distributorAt is
// dereferenced unchecked, so index must name an existing distributor.
QString logoFile(const QString& folder, int index)
{
    const Distributor d = *distributorAt(index);
    return QDir(folder).filePath("Logos/" + d.logoFolder + "/" + d.logoFile);
}

// Left half green, right half red: a rescaled copy blurs the seam.
QImage twoColourPicture()
{
    // 261 by 70 is the main-window box for index 0, so branding with vd later shows the picture at
    // its own size and it can be compared pixel for pixel. With width 261, the red half starts at
    // column 261 / 2 = 130.
    QImage picture(261, 70, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = picture.width() / 2; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    return picture;
}

// A window with the main window's two logo labels.
struct BrandedForm
{
    // The title "Vorher" and the 100 by 40 label sizes are markers that tests expect to survive
    // when no branding applies.
    BrandedForm()
    {
        form.setWindowTitle("Vorher");
        Image1.setFixedSize(100, 40);
        Image2.setFixedSize(100, 40);
    }
    // WindowBranding writes the distributor's scale name back into ScaleName, which the tests read
    // after the call. Image2 is passed as the optional second label.
    void apply(const QString& code, const QString& folder)
    {
        WindowBranding(form, LogoWindow::Main, Image1, &Image2).apply(code, ScaleName, folder);
    }

    QWidget form;
    QLabel Image1{&form};
    QLabel Image2{&form};
    // This is the starting value that emptyPlaceChangesNothing expects to find unchanged.
    QString ScaleName = "vondral";
};

// Records what the program asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Filled in click order, and the test compares it as an ordered list.
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices::setUrlHandler calls a slot by name, so this must stay a slot called open
    // that takes the URL.
    void open(const QUrl& url) { opened << url; }
};

// An about box on a seeded home, owned by a main window it is centred on.
struct AboutFixture
{
    // Members are built in declaration order, so home exists before dm opens it, and about,
    // declared last, receives the finished dm, state and main. main gets a fixed shown geometry so
    // the about box's centring can be measured.
    explicit AboutFixture(const QString& code) : dm(home.home())
    {
        state.DistributorCode = code;
        state.ScaleName = "vondral";
        main.setGeometry(50, 40, 700, 500);
        main.show();
    }
    // findChild returns nullptr when no child has that object name.
    QLabel* label(const char* name) { return about.findChild<QLabel*>(name); }
    // Hiding and then showing delivers a new show event, so the box reads state.DistributorCode
    // again, as aboutContactBlockFollowsTheCode relies on.
    void activate()
    {
        about.hide();
        about.show();
    }

    // Declared first, so it is built before, and destroyed after, the database and every widget
    // below.
    DialogResponder dialogs;
    TempProgramHome home;
    Tdm dm;
    SelectionState state;
    QWidget main;
    TfrmAbout about{dm, state, &main};
};

} // namespace

class TestBranding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The default locale stays set for every later test in this process.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void checkDistributor_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        QTest::newRow("maker") << "vd" << 0;
        QTest::newRow("zelmora") << "zl" << 1;
        QTest::newRow("brantova") << "bv" << 2;
        QTest::newRow("oskavel") << "oska" << 3;
        // A code that matches no entry falls back to index 0. So does a code that differs from an
        // entry only in case ("ZL").
        QTest::newRow("default setting") << "vondral" << 0;
        QTest::newRow("unknown code") << "acme" << 0;
        QTest::newRow("codes compare exactly") << "ZL" << 0;
        // The empty code matches index 4. The other tests treat 4 as a place with no layout.
        QTest::newRow("empty code finds the first empty place") << "" << 4;
    }
    void checkDistributor()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        QCOMPARE(CheckDistributor(code), index);
    }

    void freshHomeHoldsEveryLogo()
    {
        TempProgramHome home;
        for (int i = 0; i < 4; ++i) {
            const QString file = logoFile(home.path(), i);
            QImageReader reader(file);
            // On failure the file path is printed, so a missing logo names itself.
            QVERIFY2(reader.canRead(), qPrintable(file));
            // The format really is the one the name promises (the Zelmora logo is a BMP).
            QCOMPARE(QString(reader.format()), QFileInfo(file).suffix().toLower());
            // canRead looks only at the file header; read() proves the whole image decodes.
            QVERIFY(!reader.read().isNull());
        }
    }

    void mainWindowBranding_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("scaleName");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QSize>("logoSize");
        // logoSize is the size Image1 must take after branding, which is the main-window box
        // logoLayout gives for that index.
        QTest::newRow("zl") << "zl" << 1 << "Zelmorascale"
                            << "Zelmora Trading Company" << QSize(70, 70);
        QTest::newRow("default vondral") << "vondral" << 0 << "KORVA"
                                         << "Vondral Tech GmbH" << QSize(261, 70);
        QTest::newRow("unknown code") << "acme" << 0 << "KORVA"
                                      << "Vondral Tech GmbH" << QSize(261, 70);
        QTest::newRow("bv") << "bv" << 2 << "Brantoscale 2"
                            << "Brantova AG" << QSize(257, 70);
        QTest::newRow("oska") << "oska" << 3 << "KORVA"
                              << "Oskavel Machinery" << QSize(257, 70);
    }
    void mainWindowBranding()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        QFETCH(QString, scaleName);
        QFETCH(QString, company);
        QFETCH(QSize, logoSize);
        TempProgramHome home;
        BrandedForm f;
        f.apply(code, home.path());

        QCOMPARE(f.ScaleName, scaleName);
        // The caption must be: scale name, " - ", a dotted date of three two-digit fields, a
        // space, the company, two spaces, "Tel. +", then digits or spaces. escape keeps any dots
        // or plus signs in the names literal.
        const QRegularExpression caption("^" + QRegularExpression::escape(scaleName) +
                                         R"( - \d\d\.\d\d\.\d\d )" + QRegularExpression::escape(company) +
                                         R"(  Tel\. \+[0-9 ]+$)");
        QVERIFY2(caption.match(f.form.windowTitle()).hasMatch(), qPrintable(f.form.windowTitle()));
        QCOMPARE(f.Image1.size(), logoSize);
        // The expected logo goes through the same renderLogo path from the seeded file. A label
        // showing an unscaled or stale picture therefore fails the comparison.
        const QImage logo = rendered(QImage(logoFile(home.path(), index)), LogoWindow::Main, index);
        QCOMPARE(imageOf(f.Image1), logo);
        // Only Brantova's logo also goes onto the upload panel.
        QCOMPARE(f.Image2.size(), index == 2 ? logoSize : QSize(100, 40));
        // Labels other than index 2 keep their 100 by 40 size and no pixmap, whose image is null
        // and equals QImage().
        QCOMPARE(imageOf(f.Image2), index == 2 ? logo : QImage());
    }

    void emptyPlaceChangesNothing()
    {
        TempProgramHome home;
        BrandedForm f;
        f.Image1.setPixmap(QPixmap::fromImage(twoColourPicture()));
        const QImage before = imageOf(f.Image1);
        // The empty code selects index 4 (see checkDistributor), which has no branding.
        f.apply("", home.path());
        // logoLayout has no layout for 4 or -1, and 20 and 21 lie further out. Every call must
        // leave ScaleName, title, label size and pixmap as they were.
        for (int number : {4, 20, 21, -1})
            WindowBranding(f.form, LogoWindow::Main, f.Image1)
                .InfoDistributor(number, f.ScaleName, home.path());
        QCOMPARE(f.ScaleName, QString("vondral"));
        QCOMPARE(f.form.windowTitle(), QString("Vorher"));
        QCOMPARE(f.Image1.size(), QSize(100, 40));
        QCOMPARE(imageOf(f.Image1), before);
    }

    void missingLogoKeepsThePicture()
    {
        // An empty temporary directory has no Logos folder, so every logo file is missing and
        // branding can only work with the label's current picture.
        QTemporaryDir emptyHome;
        BrandedForm f;
        const QImage builtIn = twoColourPicture();
        f.Image1.setPixmap(QPixmap::fromImage(builtIn));

        // Resized to Zelmora's square, the wide picture shrinks to a strip at the top.
        f.apply("zl", emptyHome.path());
        // The scale name changes even though the logo file is missing.
        QCOMPARE(f.ScaleName, QString("Zelmorascale"));
        QCOMPARE(f.Image1.size(), QSize(70, 70));
        const QImage strip = imageOf(f.Image1);
        // 261 by 70 scaled proportionally into 70 by 70 gives 70 by 18. The main layout for index
        // 1 is not centred, so the strip sits at the top: row 5 is opaque and row 60 transparent.
        QCOMPARE(qAlpha(strip.pixel(35, 5)), 255);
        QCOMPARE(qAlpha(strip.pixel(35, 60)), 0);

        // Back at the maker's size the picture is the original, not a blow-up of the strip.
        f.apply("vd", emptyHome.path());
        // Scaling the 70 by 18 strip back up could not restore the sharp green and red seam.
        // Equality therefore shows the label kept the original picture.
        QCOMPARE(f.Image1.size(), QSize(261, 70));
        QCOMPARE(imageOf(f.Image1), builtIn);
    }

    void logoLayouts_data()
    {
        QTest::addColumn<LogoWindow>("window");
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<bool>("loadFile");
        QTest::addColumn<bool>("secondImage");
        // The columns after box are proportional, centred, loadFile and secondImage. Of the rows
        // here, only main with index 2 sets secondImage, which matches Image2 being branded only
        // for bv in mainWindowBranding.
        QTest::newRow("main, maker") << LogoWindow::Main << 0 << QSize(261, 70) << false << false << true
                                     << false;
        QTest::newRow("main, zl") << LogoWindow::Main << 1 << QSize(70, 70) << true << false << true << false;
        QTest::newRow("main, bv") << LogoWindow::Main << 2 << QSize(257, 70) << true << true << true << true;
        QTest::newRow("main, oska") << LogoWindow::Main << 3 << QSize(257, 70) << true << false << true
                                    << false;
        QTest::newRow("letterhead, maker")
            << LogoWindow::Letterhead << 0 << QSize(261, 70) << false << false << true << false;
        QTest::newRow("letterhead, bv")
            << LogoWindow::Letterhead << 2 << QSize(224, 62) << true << true << true << false;
        QTest::newRow("check-in, maker")
            << LogoWindow::FlockCheckIn << 0 << QSize(261, 62) << false << false << true << false;
        QTest::newRow("check-in, zl")
            << LogoWindow::FlockCheckIn << 1 << QSize(62, 62) << true << false << true << false;
        // The about layout for index 0 loads no file, so the about box keeps its built-in picture
        // (see aboutBoxKeepsItsPictureForTheMaker).
        QTest::newRow("about, maker")
            << LogoWindow::About << 0 << QSize(435, 108) << false << false << false << false;
        QTest::newRow("about, zl") << LogoWindow::About << 1 << QSize(435, 108) << true << false << true
                                   << false;
    }
    void logoLayouts()
    {
        QFETCH(LogoWindow, window);
        QFETCH(int, index);
        const std::optional<LogoLayout> layout = logoLayout(window, index);
        QVERIFY(layout);
        QTEST(layout->box, "box");
        QTEST(layout->proportional, "proportional");
        QTEST(layout->centred, "centred");
        QTEST(layout->loadFile, "loadFile");
        QTEST(layout->secondImage, "secondImage");
        // Every window rejects indices 4 and -1, whichever index the row tests.
        QVERIFY(!logoLayout(window, 4));
        QVERIFY(!logoLayout(window, -1));
    }

    void logoRect_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("source");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("stretched ignores the aspect")
            << QSize(261, 70) << QSize(100, 100) << false << false << QRect(0, 0, 261, 70);
        // 100 by 100 into 257 by 70 scales by 70/100 to 70 by 70. The centred x is (257 - 70) / 2
        // = 93 with integer division.
        QTest::newRow("square, wide box, centred")
            << QSize(257, 70) << QSize(100, 100) << true << true << QRect(93, 0, 70, 70);
        QTest::newRow("square, wide box, left")
            << QSize(257, 70) << QSize(100, 100) << true << false << QRect(0, 0, 70, 70);
        // 261 by 70 into 70 by 70 scales by 70/261, so the height is 70 * 70 / 261 = 18.77, kept
        // as 18. The centred y is (70 - 18) / 2 = 26.
        QTest::newRow("wide, square box, centred")
            << QSize(70, 70) << QSize(261, 70) << true << true << QRect(0, 26, 70, 18);
        // 50 by 200 into 435 by 108 scales by 108/200 to a width of 27, and x = (435 - 27) / 2 =
        // 204.
        QTest::newRow("tall, about box, centred")
            << QSize(435, 108) << QSize(50, 200) << true << true << QRect(204, 0, 27, 108);
        // Proportional scaling also enlarges: 20 by 10 grows by 3.5 to 70 by 35.
        QTest::newRow("small picture grows")
            << QSize(70, 70) << QSize(20, 10) << true << false << QRect(0, 0, 70, 35);
        // 5000 by 1 scaled into 62 wide would round to a height of 0. The rect keeps at least one
        // pixel.
        QTest::newRow("hairline keeps a pixel")
            << QSize(62, 62) << QSize(5000, 1) << true << false << QRect(0, 0, 62, 1);
        // An empty source size gives an empty QRect, whatever the box.
        QTest::newRow("no picture") << QSize(257, 70) << QSize() << true << true << QRect();
    }
    void logoRect()
    {
        QFETCH(QSize, box);
        QFETCH(QSize, source);
        QFETCH(bool, proportional);
        QFETCH(bool, centred);
        // The leading :: calls the free function logoRect, not this test slot of the same name.
        QTEST(::logoRect(box, source, proportional, centred), "rect");
    }

    void renderedLogoIsTransparentAroundThePicture()
    {
        QImage red(100, 100, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // The main layout for index 2 is proportional and centred. The 100 by 100 square becomes
        // 70 by 70 at x 93 to 162 of 257, so the centre is red and both sides stay fully
        // transparent.
        const QImage logo = rendered(red, LogoWindow::Main, 2);
        QCOMPARE(logo.size(), QSize(257, 70));
        QCOMPARE(logo.pixel(128, 35), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(logo.pixel(10, 35)), 0);
        QCOMPARE(qAlpha(logo.pixel(250, 35)), 0);
    }

    void aboutBoxShowsTheDistributor()
    {
        AboutFixture f("bv");
        // Taken before show, while Image1 still holds the form's built-in picture.
        const QImage builtIn = imageOf(*f.label("Image1"));
        f.about.show();
        const Distributor bv = *distributorAt(2);

        QVERIFY2(f.about.windowTitle().startsWith("Brantoscale 2 - "), qPrintable(f.about.windowTitle()));
        QVERIFY(f.about.windowTitle().endsWith("Brantova AG  Tel. " + bv.phone));
        QCOMPARE(f.state.ScaleName, QString("Brantoscale 2"));
        // The list order pairs each label with the distributor field at the same place in the
        // expected list below.
        const QStringList shown = {f.label("Label1")->text(),     f.label("Label4")->text(),
                                   f.label("Label5")->text(),     f.label("Label2")->text(),
                                   f.label("Label6")->text(),     f.label("lbEmail")->text(),
                                   f.label("lbInternet")->text(), f.label("Label8")->text()};
        QCOMPARE(shown, QStringList({bv.company, bv.street, bv.town, bv.country, "Tel. " + bv.phone, bv.email,
                                     bv.web, bv.closingLine}));
        QCOMPARE(f.label("Image1")->size(), QSize(435, 108));
        QVERIFY(imageOf(*f.label("Image1")) != builtIn);
        QCOMPARE(imageOf(*f.label("Image1")),
                 rendered(QImage(logoFile(f.home.path(), 2)), LogoWindow::About, 2));

        // The label must report the SQLite version behind dm's own connection, which is read back
        // here through the same connection.
        QSqlQuery version(f.dm.con());
        QVERIFY(version.exec("SELECT sqlite_version()") && version.next());
        QCOMPARE(f.label("Label3")->text(), "SQLite: " + version.value(0).toString());

        // Every shown sentence is offered to the translator.
        QStringList offered;
        // Translator1 lists every original it has been asked to translate. The texts checked below
        // must appear there.
        for (const TSprache& entry : f.dm.Translator1.liste())
            offered << entry.Original;
        for (const QString& text :
             {QString("About"), bv.closingLine, f.label("Label10")->text(), f.label("Label9")->text()})
            QVERIFY2(offered.contains(text), qPrintable(text));

        // The box has a fixed size. A Manhattan distance of at most 2 between the two centres
        // allows for rounding when centring on the owner.
        QCOMPARE(f.about.size(), QSize(443, 394));
        QVERIFY((f.about.geometry().center() - f.main.geometry().center()).manhattanLength() <= 2);
        QTest::keyClick(&f.about, Qt::Key_Escape);
        QVERIFY(!f.about.isVisible());
    }

    void aboutContactBlockFollowsTheCode()
    {
        // Oskavel has no block of its own: the design-time one stays, under Oskavel's logo.
        AboutFixture f("oska");
        f.about.show();
        QVERIFY(f.about.windowTitle().contains("Oskavel Machinery"));
        QCOMPARE(f.label("Label1")->text(), designTimeAboutContact().company);
        QCOMPARE(imageOf(*f.label("Image1")),
                 rendered(QImage(logoFile(f.home.path(), 3)), LogoWindow::About, 3));

        f.state.DistributorCode = "zl";
        f.activate();
        QCOMPARE(f.label("Label1")->text(), QString("Zelmora Trading Company"));

        // Any other code keeps what the box showed last.
        f.state.DistributorCode = "oska";
        f.activate();
        QCOMPARE(f.label("Label1")->text(), QString("Zelmora Trading Company"));
        QCOMPARE(f.label("lbEmail")->text(), distributorAt(1)->email);

        // Unlike oska, a code with no entry clears the contact labels. Label6 keeps only its
        // "Tel." prefix, and Label10 still shows its text.
        f.state.DistributorCode = "ox";
        f.activate();
        for (const char* name : {"Label1", "Label4", "Label5", "Label2", "lbEmail", "lbInternet", "Label8"})
            QVERIFY2(f.label(name)->text().isEmpty(), name);
        QCOMPARE(f.label("Label6")->text(), QString("Tel."));
        QVERIFY(!f.label("Label10")->text().isEmpty());
    }

    // For index 0 the about layout loads no file, so Image1 must keep its 435 by 108 built-in
    // picture after show.
    void aboutBoxKeepsItsPictureForTheMaker()
    {
        AboutFixture f("vd");
        const QImage builtIn = imageOf(*f.label("Image1"));
        QCOMPARE(builtIn.size(), QSize(435, 108));
        f.about.show();
        QVERIFY(f.about.windowTitle().startsWith("KORVA - "));
        QCOMPARE(imageOf(*f.label("Image1")), builtIn);
        QCOMPARE(f.label("Label1")->text(), QString("Vondral Tech GmbH"));
    }

    void linkLabelsOpenAndHighlight()
    {
        UrlRecorder recorder;
        // Handlers are installed before the box exists and removed before the comparison, so both
        // clicks reach only the recorder.
        QDesktopServices::setUrlHandler("mailto", &recorder, "open");
        QDesktopServices::setUrlHandler("http", &recorder, "open");
        AboutFixture f("bv");
        f.about.show();
        QLabel* email = f.label("lbEmail");
        QLabel* web = f.label("lbInternet");
        QTest::mouseClick(email, Qt::LeftButton);
        QTest::mouseClick(web, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("mailto");
        QDesktopServices::unsetUrlHandler("http");
        QCOMPARE(recorder.opened,
                 QList<QUrl>({QUrl("mailto:service@brantova.example"), QUrl("http://www.brantova.example")}));

        // Enter gives each link a pointing hand and bold italic underlined text. Leave brings back
        // the arrow and drops only the bold.
        for (QLabel* link : {email, web}) {
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(link, &enter);
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(link->font().bold() && link->font().italic() && link->font().underline());
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(link, &leave);
            QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
            QVERIFY(!link->font().bold() && link->font().italic() && link->font().underline());
        }
    }
};

// QTEST_MAIN creates the QApplication the widgets need.
QTEST_MAIN(TestBranding)
#include "test_branding.moc"
