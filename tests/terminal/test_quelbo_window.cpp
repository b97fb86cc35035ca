// The terminal tool's window as a technician uses it: a device on a pseudo-terminal bound in the
// port map, settings from Quelbo2020.ini, clicks on its buttons.
#include "DialogResponder.h"
#include "PortFixture.h"
#include "serial/LineSettings.h"
#include "terminal/QuelboSettings.h"
#include "terminal/ui/TfrmQuelbo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>

namespace {
// An empty memo gives no lines rather than one empty string, so a test can compare it with an
// empty list.
QStringList linesOf(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList{} : text.split(u'\n');
}

// Puts the exact bytes given in place as the settings file, before the window that reads it is
// opened.
void writeSettings(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}
} // namespace

class TestQuelboWindow : public QObject
{
    Q_OBJECT

private:
    // A missing name stops the whole run with qFatal, so a renamed widget fails loudly instead of
    // being dereferenced as null.
    template <typename T> T* child(const char* name)
    {
        T* widget = m_window->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }

    // Radio buttons and check boxes take clicks on their mark and text only, so aim at the mark.
    void click(const char* name)
    {
        auto* button = child<QAbstractButton>(name);
        // Any other kind of button is clicked at its centre.
        const bool marked = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          marked ? QPoint(6, button->height() / 2) : button->rect().center());
    }

    void openWindow()
    {
        // The window gets the fixture's folder as its program home and the fixture's port list. It
        // therefore sees only the ports this test bound, and it reads its settings file from that
        // folder.
        m_window = std::make_unique<TfrmQuelbo>(ProgramHome(m_ports->home()), m_ports->ports());
        m_window->show();
    }

    // The device on COM3, opened at once with the button instead of after the first eleven ticks.
    void openOnCom3()
    {
        openWindow();
        click("btnCom3");
        // Every test that starts here fails at this point if the click did not open the port.
        QCOMPARE(child<QLabel>("lblConnection")->text(), QStringLiteral("Com3: verbunden"));
    }

    // Recreated in init, so each test starts with a fresh folder and a device bound only as COM3.
    std::unique_ptr<PortFixture> m_ports;
    // Owned by m_ports and valid only while that fixture lives.
    PtyPair* m_device = nullptr;
    std::unique_ptr<TfrmQuelbo> m_window;

private slots:
    void init()
    {
        m_ports = std::make_unique<PortFixture>();
        // Every test starts with one device bound as COM3, and with no settings file.
        m_device = &m_ports->bind(3);
    }

    void cleanup()
    {
        // The window is destroyed before the fixture whose port list it was built on.
        m_window.reset();
        m_ports.reset();
    }

    void portButtonsFollowTheSystemList()
    {
        // COM12 has no fixed button, so among btnCom1 to btnCom8 only btnCom3 is enabled, while
        // the combo box lists both ports with COM12 first.
        m_ports->bind(12);
        openWindow();
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(child<QPushButton>(qPrintable(QStringLiteral("btnCom%1").arg(n)))->isEnabled(), n == 3);
        auto* ports = child<QComboBox>("cbPort");
        QCOMPARE(ports->count(), 2);
        QCOMPARE(ports->itemText(0), QStringLiteral("COM12"));
        QCOMPARE(ports->itemText(1), QStringLiteral("COM3"));
        // No settings file: COM1 is the port the tool asks for, and it is not there.
        QCOMPARE(ports->currentText(), QStringLiteral("COM1"));
        // The link is set to COM1 although the list lacks it. The label then shows the failed port
        // rather than one that exists.
        QCOMPARE(m_window->link().selectedPort(), QStringLiteral("COM1"));
        QTRY_COMPARE(child<QLabel>("lblConnection")->text(), QStringLiteral("COM1 Keine Verbindung"));
        // Nothing has been received, and no notice is written while some port exists.
        QVERIFY(linesOf(child<QPlainTextEdit>("memoText")).isEmpty());
    }

    void noPortsAtAll()
    {
        // A new fixture has no bindings, so the port map is empty and the list is empty.
        m_ports = std::make_unique<PortFixture>();
        openWindow();
        // With nothing listed, the window writes this single notice into the text memo.
        QCOMPARE(linesOf(child<QPlainTextEdit>("memoText")), QStringList{"Keine COM-Ports gefunden"});
        QCOMPARE(child<QPushButton>("btnCom3")->isEnabled(), false);
    }

    void storedSettingsFillTheWindowAndOpenThePort()
    {
        // The flags value 17, 7 bits, odd parity and 19200 baud should each show in the controls
        // before any tick.
        writeSettings(m_ports->filePath(QuelboSettings::fileName()),
                      "[comparameter]\nComport=COM3\nBaud=19200\nFlags=17\nBits=7\nParity=o\n");
        openWindow();
        // Of the sixteen flag boxes, exactly cbFlag16 and cbFlag12 are checked for 17. The later
        // click tests show that cbFlag16 alone gives 1.
        for (int box = 1; box <= 16; ++box) {
            QCOMPARE(child<QCheckBox>(qPrintable(QStringLiteral("cbFlag%1").arg(box)))->isChecked(),
                     box == 16 || box == 12);
        }
        QVERIFY(child<QRadioButton>("rb7Bit")->isChecked());
        QVERIFY(child<QRadioButton>("rbOddParity")->isChecked());
        QCOMPARE(child<QComboBox>("cbBaud")->currentText(), QStringLiteral("19200"));

        // The first refresh of the timer opens the port.
        QTRY_COMPARE(child<QLabel>("lblConnection")->text(), QStringLiteral("Com3: verbunden"));
        // Status 3 goes with the open port.
        QCOMPARE(child<QLabel>("lblStatus")->text(), QStringLiteral("Status : 3"));
        QCOMPARE(child<QGroupBox>("gbFlags")->title(), QStringLiteral("Flags 17"));
        const Tsb_com& com = m_window->link().com();
        QCOMPARE(com.Flags(), 17u);
        // Flags 17 is fBinary and DTR control "on".
        const termios line = m_device->slaveAttributes();
        // Parity and word size are checked on the settings mapped from the component, not on the
        // pty, because the pty does not keep them.
        const LineSettings set = LineSettings::of(line, com.Baud(), com.Flags(), com.Parity(), com.Bit());
        QVERIFY(set.dtr);
        QCOMPARE(set.attributes.c_cflag & (PARENB | PARODD | CSIZE), tcflag_t(PARENB | PARODD | CS7));
        // What a pty keeps of the line: the rate and the odd flag.
        QCOMPARE(line.c_cflag & PARODD, tcflag_t(PARODD));
        QCOMPARE(cfgetospeed(&line), speed_t(B19200));
    }

    void choicesReopenThePort()
    {
        // No settings file exists, so the defaults apply: flags 0, no parity, 8 bits.
        openOnCom3();
        const Tsb_com& com = m_window->link().com();
        click("rbOddParity");
        click("rb7Bit");
        // Each radio click reapplies the line at once: PARODD is set on the pty right after the
        // click, with no tick in between.
        QCOMPARE(m_device->slaveAttributes().c_cflag & PARODD, tcflag_t(PARODD));
        QCOMPARE(com.Parity(), 'o');
        QCOMPARE(com.Bit(), 7);
        click("rbNoParity");
        click("rb8Bit");
        QCOMPARE(m_device->slaveAttributes().c_cflag & PARODD, tcflag_t(0));
        QCOMPARE(com.Parity(), 'n');
        QCOMPARE(com.Bit(), 8);
        // A rate typed into the baud list, confirmed with Enter.
        auto* baud = child<QComboBox>("cbBaud");
        // Selecting the whole edit first makes the typed rate replace the shown one; Return
        // confirms it.
        baud->lineEdit()->selectAll();
        QTest::keyClicks(baud->lineEdit(), QStringLiteral("57600"));
        QTest::keyClick(baud->lineEdit(), Qt::Key_Return);
        const termios line = m_device->slaveAttributes();
        QCOMPARE(cfgetospeed(&line), speed_t(B57600));
        QCOMPARE(com.Baud(), 57600);
        QCOMPARE(baud->count(), 12);
        // Starting from flags 0, cbFlag16 and cbFlag12 together give 17, the same value that the
        // stored-settings test maps to these two boxes.
        click("cbFlag16");
        click("cbFlag12");
        QCOMPARE(child<QGroupBox>("gbFlags")->title(), QStringLiteral("Flags 17"));
        QCOMPARE(m_window->link().com().Flags(), 17u);
        // Changing the flags leaves the port open.
        QCOMPARE(m_window->link().status(), 3);
    }

    void receivedBytesShowAsHexAndText()
    {
        openOnCom3();
        // Seventeen bytes make one hex line: the Q waits for fifteen more bytes, so it does not
        // show in the hex memo.
        QVERIFY(m_device->writeMaster("ABCDEFGHIJKLMNOPQ"));
        QTRY_COMPARE(linesOf(child<QPlainTextEdit>("memoHex")),
                     QStringList{"ABCDEFGH IJKLMNOP : 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50 "});
        // The CR LF closes the 17 letters as a text line. The 70 x are split into 60 and 10.
        QVERIFY(m_device->writeMaster("\r\n12.5 g\r\n" + QByteArray(70, 'x') + "\r\n"));
        QTRY_COMPARE(linesOf(child<QPlainTextEdit>("memoText")),
                     QStringList({"ABCDEFGHIJKLMNOPQ", "12.5 g", QString(60, u'x'), QString(10, u'x')}));
        // Only when KORVA_SCREENSHOTS names a folder is a picture of the window saved there;
        // nothing about it is checked.
        if (qEnvironmentVariableIsSet("KORVA_SCREENSHOTS"))
            m_window->grab().save(qEnvironmentVariable("KORVA_SCREENSHOTS") + "/quelbo.png");

        // btnCls empties both memos.
        click("btnCls");
        QVERIFY(linesOf(child<QPlainTextEdit>("memoHex")).isEmpty());
        QVERIFY(linesOf(child<QPlainTextEdit>("memoText")).isEmpty());
    }

    void memosKeepAbout200Lines()
    {
        openOnCom3();
        QByteArray lines;
        for (int i = 0; i < 300; ++i)
            lines += QByteArray::number(i) + "\r\n";
        QVERIFY(m_device->writeMaster(lines));
        auto* text = child<QPlainTextEdit>("memoText");
        // value(200) is empty until the 201st line is present, so the wait ends only once 299 has
        // arrived.
        QTRY_COMPARE(linesOf(text).value(200), QStringLiteral("299"));
        QCOMPARE(linesOf(text).size(), 201);
        QCOMPARE(linesOf(text).constFirst(), QStringLiteral("99"));
    }

    void pauseHoldsTheDisplay()
    {
        openOnCom3();
        // Pausing writes "Pause" into both memos, renames the button to Run, and switches the text
        // memo's scroll bar on.
        click("btnPause");
        auto* pause = child<QPushButton>("btnPause");
        QCOMPARE(pause->text(), QStringLiteral("Run"));
        auto* text = child<QPlainTextEdit>("memoText");
        QCOMPARE(linesOf(text), QStringList{"Pause"});
        QCOMPARE(linesOf(child<QPlainTextEdit>("memoHex")), QStringList{"Pause"});
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(m_device->writeMaster("held\r\n"));
        // The timer has 400 ms to tick, yet the memo must still hold only the notice.
        QTest::qWait(400);
        QCOMPARE(linesOf(text), QStringList{"Pause"});

        click("btnPause");
        QCOMPARE(pause->text(), QStringLiteral("Pause"));
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // After Run, the line received during the pause appears below the notice, so paused bytes
        // are held, not dropped.
        QTRY_COMPARE(linesOf(text), QStringList({"Pause", "held"}));
    }

    void sendButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("bytes");
        // Each row names a button and the exact bytes it should send for the typed "SZ".
        QTest::newRow("Send") << "btnSend" << QByteArray("SZ");
        QTest::newRow("<cr>") << "btnCr" << QByteArray("SZ\r");
        QTest::newRow("<cr><lf>") << "btnCrLf" << QByteArray("SZ\r\n");
    }

    void sendButtons()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, bytes);
        openOnCom3();
        auto* edit = child<QLineEdit>("edString");
        QTest::keyClicks(edit, QStringLiteral("SZ"));
        click(qPrintable(button));
        // Asking for one byte more than expected makes any extra byte fail the comparison.
        QCOMPARE(m_device->readMaster(bytes.size() + 1, 300), bytes);
        // A successful send empties the input field.
        QCOMPARE(edit->text(), QString());
    }

    void nothingIsSentWhileThePortIsClosed()
    {
        openWindow(); // COM1 is selected and not there
        QTest::keyClicks(child<QLineEdit>("edString"), QStringLiteral("lost"));
        click("btnCrLf");
        // COM1 is selected and missing, so the device on COM3 must receive nothing within 200 ms.
        QCOMPARE(m_device->readMaster(1, 200), QByteArray());
    }

    // The device goes away while connected and comes back under the same name.
    void lostDeviceShowsAndIsOpenedAgain()
    {
        openOnCom3();
        auto* connection = child<QLabel>("lblConnection");
        auto* status = child<QLabel>("lblStatus");
        // Closing the master side takes the device away while the port is open.
        m_device->closeMaster();
        QTRY_COMPARE(connection->text(), QStringLiteral("COM3 Keine Verbindung"));
        QCOMPARE(status->text(), QStringLiteral("Status : 0"));

        auto* edit = child<QLineEdit>("edString");
        QTest::keyClicks(edit, QStringLiteral("Z?"));
        click("btnCrLf");
        // The failed send is told in the status label.
        QCOMPARE(status->text(), QStringLiteral("Status : 0, nichts gesendet"));
        QCOMPARE(edit->text(), QStringLiteral("Z?")); // kept for sending again

        // A fresh pty is bound under the same name, COM3. The old m_device is no longer used.
        PtyPair& back = m_ports->bind(3);
        // Reconnecting depends on the window's own retries, which are given up to 3 s here.
        QTRY_COMPARE_WITH_TIMEOUT(connection->text(), QStringLiteral("Com3: verbunden"), 3000);
        QCOMPARE(status->text(), QStringLiteral("Status : 3"));
        click("btnCrLf");
        // The kept text now goes out with CR LF, and the field is emptied only after this send.
        QCOMPARE(back.readMaster(5, 500), QByteArray("Z?\r\n"));
        QCOMPARE(edit->text(), QString());
        // Receiving works on the new device too.
        QVERIFY(back.writeMaster("12.5 g\r\n"));
        QTRY_COMPARE(linesOf(child<QPlainTextEdit>("memoText")), QStringList{"12.5 g"});
    }

    // A port name typed into the list opens when it is confirmed, not at every key on the way, and
    // the timer leaves the field alone meanwhile.
    void typedPortNameOpensWhenConfirmed_data()
    {
        QTest::addColumn<bool>("byReturn");
        QTest::newRow("Return") << true;
        QTest::newRow("leaving the field") << false;
    }

    void typedPortNameOpensWhenConfirmed()
    {
        QFETCH(bool, byReturn);
        // COM1 is bound as well. Typing "COM12" passes through the prefix "COM1", which names a
        // listed port, so an open at each key would switch ports.
        m_ports->bind(1);
        PtyPair& com12 = m_ports->bind(12);
        openOnCom3();
        // The "leaving the field" row needs focus to move between widgets, which requires an
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        auto* field = child<QComboBox>("cbPort")->lineEdit();
        field->setFocus();
        field->selectAll();
        for (const QChar c : QStringLiteral("COM12")) {
            QTest::keyClicks(field, QString(c));
            QTest::qWait(150); // the timer runs between the keys
            // Between keys the link stays on COM3 and open, even while the field reads "COM1".
            QCOMPARE(m_window->link().selectedPort(), QStringLiteral("COM3"));
            QCOMPARE(m_window->link().status(), 3);
        }
        // The timer has neither rewritten the field nor moved its cursor: all five characters are
        // there, with the cursor at the end.
        QCOMPARE(field->text(), QStringLiteral("COM12"));
        QCOMPARE(field->cursorPosition(), 5);

        // Either Return or moving focus to the send field confirms the name.
        if (byReturn)
            QTest::keyClick(field, Qt::Key_Return);
        else
            child<QLineEdit>("edString")->setFocus();
        QTRY_COMPARE(m_window->link().selectedPort(), QStringLiteral("COM12"));
        QCOMPARE(child<QLabel>("lblConnection")->text(), QStringLiteral("Com12: verbunden"));
        QTest::keyClicks(child<QLineEdit>("edString"), QStringLiteral("x"));
        click("btnSend");
        // The byte reaches COM12 only. COM3's device receives nothing within 100 ms.
        QCOMPARE(com12.readMaster(1, 500), QByteArray("x"));
        QCOMPARE(m_device->readMaster(1, 100), QByteArray());
    }

    void fileChosenAndSent()
    {
        // Answers the window's dialogs and records each request, so no dialog waits for a user.
        DialogResponder dialogs;
        const QString path = m_ports->filePath(QStringLiteral("firmware.bin"));
        QByteArray content;
        // Since 7 is odd, i*7 runs through all 256 byte values in each block of 256. The 512 bytes
        // therefore hold every value twice.
        for (int i = 0; i < 512; ++i)
            content.append(char(i * 7));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        openOnCom3();
        auto* send = child<QPushButton>("btnDateiSenden");
        // Without a file name, sending is disabled.
        QVERIFY(!send->isEnabled());
        dialogs.answerFile(path);
        click("btnAuswahl");
        // The request's inputText carries the folder the dialog starts in.
        QCOMPARE(dialogs.requests().constLast().inputText, m_ports->home()); // starts in the program's folder
        QCOMPARE(child<QLineEdit>("edDateiname")->text(), path);
        QVERIFY(send->isEnabled());
        click("btnDateiSenden");
        // One byte more than the file is asked for, so any extra byte fails the comparison.
        QCOMPARE(m_device->readMaster(content.size() + 1, 1000), content);

        // An empty answer clears the name and disables sending again.
        dialogs.answerFile(QString());
        click("btnAuswahl");
        QCOMPARE(child<QLineEdit>("edDateiname")->text(), QString());
        QVERIFY(!send->isEnabled());
    }

    void unreadableFileShowsTheErrorAndSendsNothing()
    {
        DialogResponder dialogs;
        const QString path = m_ports->filePath(QStringLiteral("gone.bin"));
        // The settings name a file that was never created. The section name differs in case from
        // the other settings test.
        writeSettings(m_ports->filePath(QuelboSettings::fileName()),
                      ("[Comparameter]\nComport=COM3\nDateiname=" + path + "\n").toUtf8());
        openOnCom3();
        QCOMPARE(child<QLineEdit>("edDateiname")->text(), path);
        // Exactly one error box is shown, titled "Quelbo 2020", naming the path and the reason,
        // and nothing reaches the device.
        click("btnDateiSenden");
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests().constFirst().type, MsgType::Error);
        QCOMPARE(dialogs.requests().constFirst().title, QStringLiteral("Quelbo 2020"));
        QCOMPARE(dialogs.requests().constFirst().text,
                 QStringLiteral("Die Datei %1 kann nicht gelesen werden: sie existiert nicht.").arg(path));
        QCOMPARE(m_device->readMaster(1, 200), QByteArray());
    }

    void settingsAreSavedOnExitOnly()
    {
        const QString ini = m_ports->filePath(QuelboSettings::fileName());
        openOnCom3();
        click("rbEvenParity");
        // Closing the window with close() after a change still writes no settings file.
        m_window->close();
        QVERIFY(!QFile::exists(ini));

        openOnCom3();
        click("rbOddParity");
        click("rb7Bit");
        click("cbFlag16");
        // The move gives Left and Top known values to check. btnExit then hides the window and
        // writes the file.
        m_window->move(40, 30);
        click("btnExit");
        QVERIFY(!m_window->isVisible());
        const QuelboSettings s = QuelboSettings::load(ini);
        QCOMPARE(s.Comport, QStringLiteral("COM3"));
        // The baud rate was never changed, so the default 9600 is saved.
        QCOMPARE(s.Baud, QStringLiteral("9600"));
        QCOMPARE(s.Parity, 'o');
        QCOMPARE(s.Bits, 7);
        // cbFlag16 alone, from the default flags 0, gives 1.
        QCOMPARE(s.Flags, 1u);
        QCOMPARE(s.Left, 40);
        QCOMPARE(s.Top, 30);
    }
};

// QTEST_MAIN, not the GUI-less variant, because the window's widgets need a QApplication.
QTEST_MAIN(TestQuelboWindow)
#include "test_quelbo_window.moc"
