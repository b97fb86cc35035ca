/*
 * Drives a cloud upload from the main window's menu against a local fake HTTPS service that uses
 * test certificates. Settings in a temporary program home enable the cloud and point it at that
 * service, and three series of 250 weighings are stored before the window opens. Dialog answers
 * are scripted, and https URLs the program opens are caught instead of reaching a browser. A timer
 * samples the progress panel during the synchronous trigger(), and the checks then cover the
 * sampled values, the spinner, the final message, the opened portal and the sent flags.
 */
#include "DialogResponder.h"
#include "FakeCloudService.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "TestCertificates.h"
#include "app/ui/TfrmMain.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "upload/ui/BusySpinner.h"

#include <QDesktopServices>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>
#include <thread>

namespace {

// Receives the URLs the program opens instead of the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class TestUploadWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The upload from the main window's menu: the progress panel shows while it runs, closes after
    // the final message, and the portal opens.
    void cloudUploadFromTheMenu()
    {
        TestCertificates certs;
        FakeCloudService service(certs.serverCertificate(), certs.serverKey());
        // A slow service, so the panel is seen while the upload runs.
        service.setScript([](const FakeCloudService::Request& r, int index) {
            // Each answer takes 30 ms, longer than the 20 ms sampling interval, so every progress
            // step lasts at least one timer tick.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return FakeCloudService::defaultAnswer(r, 1001 + index);
        });
        TempProgramHome home;
        Settings s = home.settings();
        s.file().writeString(QStringLiteral("General"), QStringLiteral("getcloud"), QStringLiteral("1"));
        s.file().writeString(QStringLiteral("Cloud"), QStringLiteral("url"), service.baseUrl());
        s.file().writeString(QStringLiteral("Cloud"), QStringLiteral("cafile"), certs.caFile());
        {
            // The fixture lives only in this block, so it is gone before Tdm opens the same
            // database file.
            SeriesFixture f(home.home().databaseFile());
            for (int n = 1; n <= 3; ++n) {
                QList<Weighing> w;
                for (int i = 0; i < 250; ++i)
                    w.append(Weighing{1500 + i});
                f.add({.number = n, .weighings = w});
            }
        }
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        // The guard removes the handler even when a failing QVERIFY returns early from the test.
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });

        DialogResponder dialogs;
        dialogs.answerFor(QStringLiteral("upload-target"), mrYes);
        dialogs.answerFor(QStringLiteral("upload-confirm"), mrYes);
        Tdm dm(home.home());
        SelectionState state;
        TfrmMain window(dm, state);
        window.show();
        QWidget* panel = window.findChild<QWidget*>(QStringLiteral("pnlprogress"));
        auto* bar = panel->findChild<QProgressBar*>(QStringLiteral("progressupload"));
        auto* spinner = panel->findChild<BusySpinner*>(QStringLiteral("JvImage1"));
        QVERIFY(bar && spinner);

        // What the panel showed while the upload ran.
        QList<int> seen;
        bool turning = false;
        QTimer watch;
        // The window serves as the context object, so the connection ends when the window is
        // destroyed.
        QObject::connect(&watch, &QTimer::timeout, &window, [&] {
            if (!panel->isVisible())
                return;
            // Only changes are recorded: if the ticks read 0, 0, 1, 1, 2, then seen holds 0, 1, 2.
            if (seen.isEmpty() || seen.last() != bar->value())
                seen << bar->value();
            // This latches: a single tick with the spinner animating is enough to pass the check
            // below.
            turning = turning || spinner->animated();
            // When the variable is set, every tick showing value 1 saves the window there, and the
            // last such tick wins.
            const QString shot = qEnvironmentVariable("KORVA_UPLOAD_SCREENSHOT");
            if (!shot.isEmpty() && bar->value() == 1)
                window.grab().save(shot);
        });
        watch.start(20);

        QMenu* upload = window.menuBar()->findChild<QMenu*>(QStringLiteral("Websitemenu"));
        QVERIFY(upload && upload->menuAction()->isVisible());
        QAction* cloud = upload->findChild<QAction*>(QStringLiteral("uploadcloud"));
        QVERIFY(cloud);
        cloud->trigger();
        // trigger() returns only after the upload, so the samples were taken from events processed
        // during it.
        watch.stop();

        // The main window speaks the language of settings.ini, English.
        QCOMPARE(dialogs.texts().last(), QStringLiteral("The data were saved to the database successfully!"));
        // The maximum is 3 for the three series; the value 3 itself is not required because the
        // panel may already be hidden by then.
        QVERIFY(seen.contains(0) && seen.contains(1) && seen.contains(2));
        QVERIFY(turning);
        QCOMPARE(bar->maximum(), 3);
        QVERIFY(!panel->isVisible());
        // Exactly one URL must have been opened, and it must be the service's base URL.
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl(service.baseUrl())});
        QSqlQuery q = runSql(dm.con(), {QStringLiteral("SELECT SUM(send) FROM testseries")});
        QVERIFY(q.next());
        // The send flags of the three series must add up to 3.
        QCOMPARE(q.value(0).toInt(), 3);
    }
};

QTEST_MAIN(TestUploadWindow)
#include "test_upload_window.moc"
