/*
 * Drives the upload dialogs through their widgets, found by object name, against a fake cloud
 * service, a MariaDB fixture and an in-memory keyring. init builds a fresh home, a Tdm over it, a
 * hidden main widget holding a hidden panel, and an UploadMenu that hands out the server dialog,
 * the device dialog and the progress panel. cleanup destroys the main widget before the Tdm and
 * the home. DialogResponder records the message boxes raised while it exists, so tests can check
 * their type, text and buttons.
 */
#include "DialogResponder.h"
#include "FakeCloudService.h"
#include "MariaDbFixture.h"
#include "TempProgramHome.h"
#include "TestCertificates.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "upload/ui/BusySpinner.h"
#include "upload/ui/TfrmCloudGeraet.h"
#include "upload/ui/TfrmDBcheckin.h"
#include "upload/ui/UploadMenu.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Every write succeeds, so saves through this keyring always return true.
class FakeKeyring : public SecretStore
{
public:
    QHash<QString, QString> secrets;
    std::optional<QString> read(const QString& key) override
    {
        return secrets.contains(key) ? std::optional<QString>(secrets.value(key)) : std::nullopt;
    }
    bool write(const QString& key, const QString& secret) override
    {
        secrets.insert(key, secret);
        return true;
    }
};

// qFatal stops the whole run when no child has that object name, so a renamed widget fails at once
// and by name.
template <typename T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

} // namespace

class TestUploadUi : public QObject
{
    Q_OBJECT

    TestCertificates m_certs;
    std::unique_ptr<TempProgramHome> m_home;
    std::unique_ptr<Tdm> m_dm;
    std::unique_ptr<QWidget> m_main;
    FakeKeyring m_keyring;
    UploadMenu* m_menu = nullptr;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TempProgramHome>();
        m_dm = std::make_unique<Tdm>(m_home->home());
        m_main = std::make_unique<QWidget>();
        m_main->resize(800, 600);
        auto* panel = new QWidget(m_main.get());
        panel->hide();
        m_keyring = FakeKeyring();
        m_menu = new UploadMenu(*m_dm, *panel, m_main.get(), &m_keyring);
    }
    void cleanup()
    {
        // The menu was built over *m_dm and lives under m_main, so the widgets go before the Tdm
        // and the home that holds its files.
        m_main.reset();
        m_dm.reset();
        m_home.reset();
    }

    void serverDialog()
    {
        MariaDbFixture db;
        QFile ini(m_home->filePath(QStringLiteral("database.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Port 1 is chosen so the first connect attempt finds no server. The dialog loads these
        // fields when shown.
        ini.write(
            QStringLiteral("[server]\nserver=127.0.0.1\ndatabase=farm\nuser=korva\npasswort=%1\nport=1\n")
                .arg(db.password())
                .toUtf8());
        ini.close();

        TfrmDBcheckin& dialog = m_menu->frmDBcheckin();
        dialog.show();
        auto* server = child<QLineEdit>(dialog, "editserver");
        auto* pw = child<QLineEdit>(dialog, "editpw");
        auto* port = child<QLineEdit>(dialog, "editport");
        QCOMPARE(server->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(pw->text(), db.password());
        QCOMPARE(child<QLabel>(dialog, "ueberschrift")->text(), QStringLiteral("Konfiguration"));
        QCOMPARE(child<QPushButton>(dialog, "btn_go")->text(), QStringLiteral("Weiter"));

        auto* show = child<QCheckBox>(dialog, "CheckBox1");
        QCOMPARE(pw->echoMode(), QLineEdit::Password);
        // Clicking at x = 5 hits the check box's indicator. Each click toggles the password's echo
        // mode.
        QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(5, show->height() / 2));
        QCOMPARE(pw->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(5, show->height() / 2));
        QCOMPARE(pw->echoMode(), QLineEdit::Password);

        // Port 1 has no server: the driver's text in an error box, the dialog stays.
        DialogResponder responder;
        QTest::mouseClick(child<QPushButton>(dialog, "btn_go"), Qt::LeftButton);
        // Exactly one error box with a single OK button, and the status label stays hidden.
        QCOMPARE(responder.requests().size(), 1);
        QCOMPARE(responder.requests()[0].type, MsgType::Error);
        QCOMPARE(responder.requests()[0].buttonCaptions(), QStringList{QStringLiteral("OK")});
        QVERIFY(!child<QLabel>(dialog, "lblanzeige")->isVisible());

        // Corrected, saved and connected.
        port->selectAll();
        QTest::keyClicks(port, QString::number(db.port()));
        // btnsafe writes the corrected fields before btn_go connects with them.
        QTest::mouseClick(child<QPushButton>(dialog, "btnsafe"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(dialog, "btn_go"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(dialog, "lblanzeige")->text(), QStringLiteral("Connected"));
        QVERIFY(child<QLabel>(dialog, "lblanzeige")->isVisible());
        QVERIFY(QFile::exists(ini.fileName()));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray saved = ini.readAll();
        // The file holds the new port but not the password. The keyring holds that password as its
        // only secret.
        QVERIFY(saved.contains("port=" + QByteArray::number(db.port())));
        QVERIFY(!saved.contains(db.password().toUtf8()));
        QCOMPARE(m_keyring.secrets.values(), QStringList{db.password()});

        // An unsaved edit is gone at the next activation.
        QTest::keyClicks(server, QStringLiteral("x"));
        dialog.hide();
        dialog.show();
        // Showing the dialog again reloads the fields from the saved file.
        QCOMPARE(server->text(), QStringLiteral("127.0.0.1"));
    }

    void deviceDialog()
    {
        FakeCloudService service(m_certs.serverCertificate(), m_certs.serverKey());
        Settings s = m_home->settings();
        s.file().writeString(QStringLiteral("Cloud"), QStringLiteral("url"), service.baseUrl());
        s.file().writeString(QStringLiteral("Cloud"), QStringLiteral("cafile"), m_certs.caFile());

        TfrmCloudGeraet& dialog = m_menu->frmCloudGeraet();
        dialog.show();
        auto* sn = child<QLineEdit>(dialog, "eseriennummer");
        auto* pw = child<QLineEdit>(dialog, "epasswort");
        auto* status = child<QLabel>(dialog, "lblstatus");
        QCOMPARE(sn->text(), QString());
        QCOMPARE(pw->echoMode(), QLineEdit::Password);
        // With both fields empty, no request is sent and the label asks for them.
        QTest::mouseClick(child<QPushButton>(dialog, "btnput"), Qt::LeftButton);
        QCOMPARE(status->text(), QStringLiteral("Bitte beide Felder ausfüllen"));
        QCOMPARE(service.count(), 0);

        // btnpwgen fills the password field with a 9-character password.
        QTest::mouseClick(child<QPushButton>(dialog, "btnpwgen"), Qt::LeftButton);
        QCOMPARE(pw->text().size(), 9);
        QTest::keyClicks(sn, QStringLiteral("SN-77"));
        QCOMPARE(pw->text(), QStringLiteral("SN-77")); // typing overwrites the generated one
        QTest::mouseClick(child<QPushButton>(dialog, "btnput"), Qt::LeftButton);
        QCOMPARE(status->text(), QStringLiteral("Gerät wurde erfolgreich hinzugefügt"));
        QVERIFY(status->isVisible());
        // After a successful add, Label1 shows the service URL followed by "/android".
        QCOMPARE(child<QLabel>(dialog, "Label1")->text(), service.baseUrl() + QStringLiteral("/android"));

        // An answer with success false turns the status label into the failure text.
        service.setScript([](const FakeCloudService::Request&, int) {
            return FakeCloudService::Answer{R"({"success":false})"};
        });
        QTest::mouseClick(child<QPushButton>(dialog, "btnput"), Qt::LeftButton);
        QCOMPARE(status->text(), QStringLiteral("Fehler beim hochladen"));

        DialogResponder responder;
        auto* length = child<QLineEdit>(dialog, "epwlang");
        length->clear();
        // A length that is not an integer raises a message box with that text and leaves the
        // password as it was.
        QTest::keyClicks(length, QStringLiteral("x"));
        QTest::mouseClick(child<QPushButton>(dialog, "btnpwgen"), Qt::LeftButton);
        QCOMPARE(responder.texts(), QStringList{QStringLiteral("'x' ist kein gültiger Integerwert")});
        QCOMPARE(pw->text(), QStringLiteral("SN-77"));

        // The next activation proposes the newest scale of the houses list again.
        runSql(m_dm->con(), {QStringLiteral("INSERT INTO houseslist (number, dev_sn) VALUES (3, 'NEW-3')")});
        dialog.hide();
        dialog.show();
        // Both the serial and the password take the newest device's serial.
        QCOMPARE(sn->text(), QStringLiteral("NEW-3"));
        QCOMPARE(pw->text(), QStringLiteral("NEW-3"));
    }

    void progressPanelCloses()
    {
        UploadProgressPanel& panel = m_menu->progressPanel();
        m_main->show();
        // advance moves the bar by one and the spinner runs while the panel is shown.
        panel.setMaximum(4);
        panel.showPanel();
        panel.advance();
        QCOMPARE(panel.bar().value(), 1);
        QVERIFY(panel.spinner().animated());
        // The close button's parent frame is what disappears, and closing also stops the spinner.
        QWidget* frame = panel.closeButton().parentWidget();
        QVERIFY(frame->isVisible());
        QTest::mouseClick(&panel.closeButton(), Qt::LeftButton);
        QVERIFY(!frame->isVisible());
        QVERIFY(!panel.spinner().animated());
    }
};

QTEST_MAIN(TestUploadUi)
#include "test_upload_ui.moc"
