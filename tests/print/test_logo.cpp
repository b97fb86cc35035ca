/*
 * Tests the TfrmLogo letterhead dialog against a temporary program home. The Home fixture strips
 * the txt and png= lines from settings.ini so that no letterhead is stored. Its report() prints a
 * weighing report to see which letterhead lines and logo reach page 1. DialogResponder records the
 * messages and file dialogs raised and answers file choices from a queue. TfrmLogo::LogoDatei is
 * static and outlives a dialog, so init() clears it before each test.
 */
#include "DialogResponder.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "data/Tdm.h"
#include "print/Letterhead.h"
#include "print/PageRecords.h"
#include "print/PageStore.h"
#include "print/PicturePool.h"
#include "print/WeighingReport.h"
#include "print/ui/TfrmLogo.h"
#include "stats/SelectionState.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Object names of the letterhead edits, in the order of txt1 to txt4 and of
// Letterhead::defaults().
const QStringList fieldNames{"e_firma", "e_straße", "e_plz_ort", "e_internetseite"};

// A home as a first start leaves it, but without any letterhead in settings.ini.
struct Home
{
    TempProgramHome home;
    Tdm dm{home.home()};
    SelectionState state;

    Home()
    {
        QFile file(home.filePath("settings.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList kept;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
            if (!line.startsWith("txt") && !line.startsWith("png="))
                kept << line;
        file.close();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        file.write(kept.join('\n').toUtf8());
        state.DistributorCode = "vd";
    }

    IniFile ini() const { return home.settings().file(); }
    QByteArray settingsBytes() const
    {
        QFile file(home.filePath("settings.ini"));
        // Raw bytes, so the cancel test would notice any rewrite, even one that keeps the same
        // values.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The letterhead lines and logo picture the report prints, in page order.
    std::pair<QStringList, int> report()
    {
        PageStore store;
        PicturePool pictures;
        ReportInputs inputs;
        inputs.selection = state;
        WeighingReport(dm, store, pictures, inputs).WiegeberichtDrucken();
        QStringList lines;
        int logo = 0;
        for (const PageRecords::Record& r : PageRecords::parse(store.page(1))) {
            // Only size 11 texts count as letterhead lines; other texts on the page are ignored.
            if (r.kind == PageRecords::Record::Kind::Text && r.size == 11)
                lines << r.text;
            // The first picture record's id is compared with PicturePool's logo ids.
            if (r.kind == PageRecords::Record::Kind::Picture && logo == 0)
                logo = r.picture;
        }
        return {lines, logo};
    }
};

QStringList fields(const TfrmLogo& dialog)
{
    QStringList texts;
    for (const QString& name : fieldNames)
        texts << dialog.findChild<QLineEdit*>(name)->text();
    return texts;
}

// Each picture is named firmenlogo.png, so pictures made in different folders share a name, which
// the copy test relies on.
QString picture(const QString& folder, const QSize& size)
{
    QDir().mkpath(folder);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = QDir(folder).filePath("firmenlogo.png");
    image.save(path);
    return path;
}

} // namespace

class TestLogo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { TfrmLogo::LogoDatei.clear(); }

    void firstUseShowsTheMakersLetterheadAndSavesIt()
    {
        Home h;
        DialogResponder dialogs;
        TfrmLogo dialog(h.dm, h.state);
        dialog.show();
        QCOMPARE(fields(dialog), Letterhead::defaults());
        QCOMPARE(Letterhead::defaults()[0], QString("Vondral Technology GmbH"));
        QCOMPARE(dialog.findChild<QLabel*>("ueberschrift")->text(),
                 QString("Kopfzeile Ihrer Firma beim Ausdruck"));
        QCOMPARE(dialog.findChild<QLabel*>("lbl_plz_ort")->text(), QString("Postleitzahl und Standort:"));

        // This goes through the real button, while the other tests call btn_SpeichernClick
        // directly.
        dialog.findChild<QPushButton*>("btn_Speichern")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialogs.requests().size(), 1);
        const DialogRequest& message = dialogs.requests()[0];
        QCOMPARE(message.text, QString("Ihre Angaben wurden erfolgreich gespeichert"));
        QCOMPARE(message.type, MsgType::Information);
        QCOMPARE(message.buttonCaptions(), QStringList{"OK"});
        // Each default lands in txt1 to txt4; with no logo chosen no png key is written.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(h.ini().readString("General", QString("txt%1").arg(i + 1)), Letterhead::defaults()[i]);
        QVERIFY(!h.ini().hasKey("General", "png"));
        QCOMPARE(h.report().first, Letterhead::defaults());
    }

    // An emptied line is stored empty and stays empty in the dialog; the report fills it in.
    void emptiedLineStaysEmptyButPrintsTheDefault()
    {
        Home h;
        DialogResponder dialogs;
        TfrmLogo dialog(h.dm, h.state);
        dialog.show();
        dialog.findChild<QLineEdit*>("e_firma")->setText("Geflügelhof Meyer");
        dialog.findChild<QLineEdit*>("e_straße")->clear();
        dialog.btn_SpeichernClick();
        QVERIFY(h.ini().hasKey("General", "txt2"));
        // The "absent" fallback shows that txt2 exists and holds an empty string.
        QCOMPARE(h.ini().readString("General", "txt2", "absent"), QString());

        TfrmLogo again(h.dm, h.state);
        again.show();
        QCOMPARE(fields(again).mid(0, 2), (QStringList{"Geflügelhof Meyer", ""}));
        const QStringList printed = h.report().first;
        QCOMPARE(printed[0], QString("Geflügelhof Meyer"));
        QCOMPARE(printed[1], Letterhead::defaults()[1]);
    }

    // The Logos folder keeps the first picture of a name; saving stores the copy, not the original.
    void chosenLogoIsCopiedOnce()
    {
        Home h;
        QDir(h.home.filePath("Logos")).removeRecursively(); // the folder is made when missing
        QTemporaryDir elsewhere;
        const QString square = picture(elsewhere.filePath("a"), QSize(200, 200));
        const QString wide = picture(elsewhere.filePath("b"), QSize(300, 100));
        const QString copy = h.home.filePath("Logos/firmenlogo.png");
        DialogResponder dialogs;
        // Answers are used in order: the first choice gets the 200 by 200 picture, the second the
        // 300 by 100 one.
        dialogs.answerFile(square);
        dialogs.answerFile(wide);
        TfrmLogo dialog(h.dm, h.state);
        dialog.show();
        auto* preview = dialog.findChild<QLabel*>("Image2");
        QVERIFY(preview->pixmap().isNull());

        dialog.findChild<QPushButton*>("btnoeffnenpic")->click();
        QCOMPARE(dialogs.requests()[0].kind, DialogRequest::Kind::OpenFile);
        QVERIFY(dialogs.requests()[0].filter.contains("*.png"));
        QCOMPARE(QImage(copy).size(), QSize(200, 200));
        QCOMPARE(TfrmLogo::LogoDatei, copy);
        // The second choice finds Logos/firmenlogo.png already present and keeps it, so the copy
        // and preview stay 200 by 200.
        dialog.btnoeffnenpicClick();
        QCOMPARE(QImage(copy).size(), QSize(200, 200));
        QCOMPARE(preview->pixmap().size(), QSize(200, 200));
        QCOMPARE(QImage(wide).size(), QSize(300, 100));

        dialog.btn_SpeichernClick();
        QCOMPARE(h.ini().readString("General", "png"), copy);
        // The square copy prints as LogoSquare, while the cancel test's 300 by 100 picture gives
        // LogoWide.
        QCOMPARE(h.report().second, int(PicturePool::LogoSquare));
        QFile log(h.home.filePath("Protokoll/P" + QDate::currentDate().toString("yyyyMMdd") + ".txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Today's Protokoll file is expected to hold one OPD: Done line for each of the two
        // choices.
        QCOMPARE(QString::fromUtf8(log.readAll()).count("OPD: Done"), 2);
    }

    // Cancel writes nothing, but the chosen logo is remembered for a later save in the same run.
    void cancelWritesNothing()
    {
        Home h;
        QTemporaryDir elsewhere;
        DialogResponder dialogs;
        dialogs.answerFile(picture(elsewhere.path(), QSize(300, 100)));
        const QByteArray before = h.settingsBytes();
        {
            TfrmLogo dialog(h.dm, h.state);
            dialog.show();
            dialog.btnoeffnenpicClick();
            dialog.findChild<QLineEdit*>("e_firma")->setText("Nicht gespeichert");
            dialog.findChild<QPushButton*>("bnt_cancel")->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(h.settingsBytes(), before);
        // Cancel raises no message, so the file dialog is the only request.
        QCOMPARE(dialogs.requests().size(), 1); // the file dialog only

        // The typed company line was never saved, so the defaults show. LogoDatei still holds the
        // copy chosen in the cancelled dialog, and this save writes it as png.
        TfrmLogo later(h.dm, h.state);
        later.show();
        QCOMPARE(fields(later)[0], Letterhead::defaults()[0]);
        later.btn_SpeichernClick();
        QCOMPARE(h.ini().readString("General", "png"), h.home.filePath("Logos/firmenlogo.png"));
        QCOMPARE(h.report().second, int(PicturePool::LogoWide));
    }

    void unwritableSettingsAreNotReportedAsSaved()
    {
        Home h;
        DialogResponder dialogs;
        TfrmLogo dialog(h.dm, h.state);
        dialog.show();
        QVERIFY(QFile::remove(h.home.filePath("settings.ini")));
        // A directory named settings.ini makes the write fail. The dialog then shows one error
        // instead of the success message and stays open.
        QVERIFY(QDir(h.home.path()).mkdir("settings.ini"));
        dialog.btn_SpeichernClick();
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests()[0].type, MsgType::Error);
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(TestLogo)
#include "test_logo.moc"
