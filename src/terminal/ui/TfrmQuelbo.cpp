/*
 * The terminal tool's window builds its widgets in code, connects them to a TerminalLink, and
 * restores the last session from the settings file before the timer starts. Every 100 ms onTimer
 * takes one TickReport from the link. It shows the waiting count, refreshes the port list when
 * asked, appends finished lines to the two memos, and updates the link labels. Control changes go
 * straight to the link. Exit writes the settings back from the link's port and line state and from
 * the window's fields. Pause stops the timer, so nothing is read from the port until Run.
 */
#include "TfrmQuelbo.h"

#include "core/AppVersion.h"
#include "core/DialogService.h"
#include "terminal/QuelboSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Lines are dropped from the top while a memo holds more than 200, then the new one is added.
constexpr int memoLines = 201;

const QString toolTitle = QStringLiteral("Quelbo 2020");

// Any typed rate also works, because baudOf keeps only the digits.
const QStringList baudRates = {"110",  "300",   "600",   "1200",  "2400",   "4800",
                               "9600", "19200", "38400", "76800", "115200", "230400"};

QPlainTextEdit* memo(QWidget* parent, const QString& name)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setMaximumBlockCount(memoLines);
    // The scroll bars stay hidden while data runs; togglePause shows them during a pause.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed-pitch font keeps the hex columns aligned. The TypeWriter hint chooses a
    // fixed-pitch font if Courier New is absent.
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A flood fills the memos with a few hundred lines each tick; Latin text needs no shaping, and
    // skipping it makes laying out those lines several times cheaper.
    font.setStyleStrategy(QFont::PreferNoShaping);
    edit->setFont(font);
    return edit;
}

// Sets the object name and returns the widget, so creating, naming and assigning fit in one
// expression.
template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}
} // namespace

// Widgets are built and connected before start fills the port list and loads the settings, and the
// timer starts last. The first tick therefore finds the link started on the saved port.
TfrmQuelbo::TfrmQuelbo(const ProgramHome& home, SerialPortList& ports, QWidget* parent)
    : QWidget(parent), m_home(home), m_link(ports)
{
    setObjectName(QStringLiteral("frmQuelbo"));
    setWindowTitle(toolTitle + QStringLiteral(" - ") +
                   versionText(QStringLiteral("Version"), QStringLiteral("vom")));
    buildWindow();
    connectControls();
    start();
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &TfrmQuelbo::onTimer);
    m_timer.start();
}

QString TfrmQuelbo::settingsFile() const
{
    return m_home.filePath(QuelboSettings::fileName());
}

void TfrmQuelbo::buildWindow()
{
    auto* column = new QVBoxLayout(this);
    auto* memos = new QHBoxLayout;
    memoHex = memo(this, QStringLiteral("memoHex"));
    memoText = memo(this, QStringLiteral("memoText"));
    // The stretch factors 7:6 give the hex memo the wider share, since its lines are about three
    // times as long.
    memos->addWidget(memoHex, 7);
    memos->addWidget(memoText, 6);
    column->addLayout(memos, 1);

    auto* controls = new QHBoxLayout;
    controls->addWidget(buildSettingsGroup());

    auto* buttons = new QGridLayout;
    // The port buttons COM1–COM8 fill two columns of four: i = 5 (Com6) goes to row 1, column 1.
    // They start disabled until fillPortList enables the ports the system lists.
    for (int i = 0; i < 8; ++i) {
        btnCom[i] = named(new QPushButton(QStringLiteral("Com%1:").arg(i + 1), this),
                          QStringLiteral("btnCom%1").arg(i + 1));
        btnCom[i]->setEnabled(false);
        buttons->addWidget(btnCom[i], i % 4, i / 4);
    }
    btnPause = named(new QPushButton(QStringLiteral("Pause"), this), QStringLiteral("btnPause"));
    btnCls = named(new QPushButton(QStringLiteral("Cls"), this), QStringLiteral("btnCls"));
    btnAufzeichnen =
        named(new QPushButton(QStringLiteral("Aufzeichnen"), this), QStringLiteral("btnAufzeichnen"));
    btnAufzeichnen->setEnabled(false);
    buttons->addWidget(btnPause, 4, 0);
    buttons->addWidget(btnCls, 4, 1);
    // Aufzeichnen spans both columns of row 5, and the stretch on row 6 pushes the buttons up.
    buttons->addWidget(btnAufzeichnen, 5, 0, 1, 2);
    buttons->setRowStretch(6, 1);
    controls->addLayout(buttons);

    auto* sending = new QVBoxLayout;
    auto* stringGroup =
        named(new QGroupBox(QStringLiteral("String senden"), this), QStringLiteral("gbString"));
    auto* stringRow = new QHBoxLayout(stringGroup);
    edString = named(new QLineEdit(stringGroup), QStringLiteral("edString"));
    btnSend = named(new QPushButton(QStringLiteral("Send"), stringGroup), QStringLiteral("btnSend"));
    btnCr = named(new QPushButton(QStringLiteral("<cr>"), stringGroup), QStringLiteral("btnCr"));
    btnCrLf = named(new QPushButton(QStringLiteral("<cr><lf>"), stringGroup), QStringLiteral("btnCrLf"));
    stringRow->addWidget(edString, 1);
    stringRow->addWidget(btnSend);
    stringRow->addWidget(btnCr);
    stringRow->addWidget(btnCrLf);
    sending->addWidget(stringGroup);

    auto* fileGroup = named(new QGroupBox(QStringLiteral("Datei senden"), this), QStringLiteral("gbDatei"));
    auto* fileRow = new QHBoxLayout(fileGroup);
    edDateiname = named(new QLineEdit(fileGroup), QStringLiteral("edDateiname"));
    // The name changes only through chooseFile or the loaded settings.
    edDateiname->setReadOnly(true);
    btnAuswahl = named(new QPushButton(QStringLiteral("Auswahl"), fileGroup), QStringLiteral("btnAuswahl"));
    btnDateiSenden =
        named(new QPushButton(QStringLiteral("Senden"), fileGroup), QStringLiteral("btnDateiSenden"));
    // Enabled once there is a file name, by loadSettings or chooseFile.
    btnDateiSenden->setEnabled(false);
    fileRow->addWidget(edDateiname, 1);
    fileRow->addWidget(btnAuswahl);
    fileRow->addWidget(btnDateiSenden);
    sending->addWidget(fileGroup);

    // Kept from the tool's layout; sending single byte values is not offered.
    auto* bytesGroup = named(new QGroupBox(QStringLiteral("Bytes senden"), this), QStringLiteral("gbBytes"));
    auto* bytesRow = new QHBoxLayout(bytesGroup);
    bytesRow->addWidget(new QLineEdit(bytesGroup), 1);
    bytesRow->addWidget(new QPushButton(QStringLiteral("Senden"), bytesGroup));
    bytesGroup->setEnabled(false);
    sending->addWidget(bytesGroup);
    sending->addStretch(1);

    // The "&" makes Alt+X the shortcut.
    btnExit = named(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("btnExit"));
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(btnExit);
    sending->addLayout(exitRow);
    controls->addLayout(sending, 1);
    column->addLayout(controls);
    resize(1120, 720);
}

QGroupBox* TfrmQuelbo::buildSettingsGroup()
{
    auto* group = named(new QGroupBox(QStringLiteral("Comparameter"), this), QStringLiteral("gbSettings"));
    auto* grid = new QGridLayout(group);

    cbPort = named(new QComboBox(group), QStringLiteral("cbPort"));
    cbPort->setEditable(true);
    // A typed name selects that port; it does not become an entry of the system's list.
    cbPort->setInsertPolicy(QComboBox::NoInsert);
    cbBaud = named(new QComboBox(group), QStringLiteral("cbBaud"));
    cbBaud->setEditable(true);
    // Typed rates are used but, like typed port names, are not added to the list.
    cbBaud->setInsertPolicy(QComboBox::NoInsert);
    cbBaud->addItems(baudRates);
    grid->addWidget(cbPort, 0, 0);
    grid->addWidget(cbBaud, 0, 1);

    rb7Bit = named(new QRadioButton(QStringLiteral("7 Bit"), group), QStringLiteral("rb7Bit"));
    rb8Bit = named(new QRadioButton(QStringLiteral("8 Bit"), group), QStringLiteral("rb8Bit"));
    // The button groups keep each set of radio buttons exclusive: one bit count and one parity.
    auto* bits = new QButtonGroup(group);
    bits->addButton(rb7Bit);
    bits->addButton(rb8Bit);
    rbNoParity = named(new QRadioButton(QStringLiteral("no Parity"), group), QStringLiteral("rbNoParity"));
    rbEvenParity =
        named(new QRadioButton(QStringLiteral("even Parity"), group), QStringLiteral("rbEvenParity"));
    rbOddParity = named(new QRadioButton(QStringLiteral("odd Parity"), group), QStringLiteral("rbOddParity"));
    auto* parity = new QButtonGroup(group);
    for (QRadioButton* button : {rbNoParity, rbEvenParity, rbOddParity})
        parity->addButton(button);
    auto* bitColumn = new QVBoxLayout;
    bitColumn->addWidget(rb7Bit);
    bitColumn->addWidget(rb8Bit);
    bitColumn->addStretch(1);
    auto* parityColumn = new QVBoxLayout;
    parityColumn->addWidget(rbNoParity);
    parityColumn->addWidget(rbEvenParity);
    parityColumn->addWidget(rbOddParity);
    grid->addLayout(bitColumn, 1, 0);
    grid->addLayout(parityColumn, 1, 1);

    gbFlags = named(new QGroupBox(QStringLiteral("Flags 0"), group), QStringLiteral("gbFlags"));
    auto* flagGrid = new QGridLayout(gbFlags);
    // The 16 flag boxes fill two rows of eight: box i + 1 sits at row i / 8, column i % 8. Box 1
    // stands for the highest of the 16 bits.
    for (int i = 0; i < 16; ++i) {
        cbFlags[i] =
            named(new QCheckBox(QString::number(i + 1), gbFlags), QStringLiteral("cbFlag%1").arg(i + 1));
        flagGrid->addWidget(cbFlags[i], i / 8, i % 8);
    }
    grid->addWidget(gbFlags, 2, 0, 1, 2);

    lblConnection = named(new QLabel(group), QStringLiteral("lblConnection"));
    lblStatus = named(new QLabel(group), QStringLiteral("lblStatus"));
    // Shows the bytes waiting at the start of each tick.
    lblCount = named(new QLabel(QStringLiteral("0"), group), QStringLiteral("lblCount"));
    lblTicks = named(new QLabel(group), QStringLiteral("lblTicks"));
    grid->addWidget(lblConnection, 3, 0, 1, 2);
    grid->addWidget(lblStatus, 4, 0);
    auto* counters = new QHBoxLayout;
    counters->addWidget(lblCount);
    counters->addStretch(1);
    counters->addWidget(lblTicks);
    grid->addLayout(counters, 4, 1);
    return group;
}

void TfrmQuelbo::connectControls()
{
    // A name chosen from the list opens at once; a typed one on Return or when the field is left,
    // not at every key on the way ("COM12" would open COM1 first).
    connect(cbPort, &QComboBox::textActivated, this, &TfrmQuelbo::choosePort);
    // textEdited fires only on the user's typing, not on setEditText, so text set by code never
    // marks the field as typed.
    connect(cbPort->lineEdit(), &QLineEdit::textEdited, this, [this] { m_portTyped = true; });
    // editingFinished comes on Return or when the focus leaves. Only a name the user typed opens a
    // port here.
    connect(cbPort->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_portTyped)
            choosePort(cbPort->currentText());
    });
    connect(cbBaud, &QComboBox::textActivated, this,
            [this](const QString& text) { m_link.changeBaud(text); });
    // Leaving the field reopens the link with the field's rate, even when the text is unchanged.
    connect(cbBaud->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { m_link.changeBaud(cbBaud->currentText()); });
    connect(rb7Bit, &QRadioButton::clicked, this, [this] { m_link.changeBits(7); });
    connect(rb8Bit, &QRadioButton::clicked, this, [this] { m_link.changeBits(8); });
    connect(rbNoParity, &QRadioButton::clicked, this, [this] { m_link.changeParity('n'); });
    connect(rbEvenParity, &QRadioButton::clicked, this, [this] { m_link.changeParity('e'); });
    connect(rbOddParity, &QRadioButton::clicked, this, [this] { m_link.changeParity('o'); });
    for (QCheckBox* box : cbFlags) {
        // The boxes are turned into a 16-bit word and the link reopens with it. The group title
        // then shows the word the port now holds.
        connect(box, &QCheckBox::clicked, this, [this] {
            m_link.changeFlags(flagsOfBoxes());
            showFlags(m_link.com().Flags());
        });
    }
    // i is captured by value, so each button selects its own COM number.
    for (int i = 0; i < 8; ++i)
        connect(btnCom[i], &QPushButton::clicked, this, [this, i] { choosePortButton(i + 1); });
    connect(btnSend, &QPushButton::clicked, this, [this] { sendString(TerminalLink::LineEnd::None); });
    connect(btnCr, &QPushButton::clicked, this, [this] { sendString(TerminalLink::LineEnd::Cr); });
    connect(btnCrLf, &QPushButton::clicked, this, [this] { sendString(TerminalLink::LineEnd::CrLf); });
    connect(btnAuswahl, &QPushButton::clicked, this, &TfrmQuelbo::chooseFile);
    connect(btnDateiSenden, &QPushButton::clicked, this, &TfrmQuelbo::sendFile);
    connect(btnCls, &QPushButton::clicked, this, &TfrmQuelbo::clearMemos);
    connect(btnPause, &QPushButton::clicked, this, &TfrmQuelbo::togglePause);
    connect(btnExit, &QPushButton::clicked, this, &TfrmQuelbo::saveAndExit);
}

void TfrmQuelbo::start()
{
    fillPortList();
    // With no ports a note goes to the text memo. Otherwise the first listed port stays current
    // until loadSettings puts the saved name in the field.
    if (cbPort->count() == 0)
        memoText->appendPlainText(QStringLiteral("Keine COM-Ports gefunden"));
    else
        cbPort->setCurrentIndex(0);
    loadSettings();
    // After loadSettings the field holds the saved name, so the link starts on it rather than on
    // the first entry.
    m_link.start(cbPort->currentText());
    showLinkState();
}

void TfrmQuelbo::fillPortList()
{
    // The buttons follow the system list on every call, even when the combo box is left as it is.
    for (int n = 1; n <= 8; ++n)
        btnCom[n - 1]->setEnabled(m_link.ports().contains(n));
    const QStringList names = m_link.ports().names();
    QStringList shown;
    for (int i = 0; i < cbPort->count(); ++i)
        shown << cbPort->itemText(i);
    // The list is rebuilt only when names or order differ, so an unchanged list leaves the user's
    // typing alone.
    if (names == shown)
        return;
    // Refilling empties the field; what the user is typing there survives it.
    QLineEdit* field = cbPort->lineEdit();
    const QString text = field->text();
    const int cursor = field->cursorPosition();
    cbPort->clear();
    cbPort->addItems(names);
    cbPort->setEditText(text);
    field->setCursorPosition(cursor);
}

void TfrmQuelbo::choosePort(const QString& name)
{
    // The typed flag is cleared first, so showLinkState may write the selected name back into the
    // field.
    m_portTyped = false;
    m_link.selectPort(name);
    showLinkState();
}

void TfrmQuelbo::loadSettings()
{
    const QuelboSettings s = QuelboSettings::load(settingsFile());
    Tsb_com& com = m_link.com();
    // The field keeps the saved text; the port receives only its digits.
    cbBaud->setEditText(s.Baud);
    com.setBaud(TerminalLink::baudOf(s.Baud));
    cbPort->setEditText(s.Comport);
    // Box k reflects bit 16 − k, so a saved 0x8001 checks boxes 1 and 16.
    for (int k = 1; k <= 16; ++k)
        cbFlags[k - 1]->setChecked(s.Flags & (1u << (16 - k)));
    // The whole word is stored, and reopen keeps only its low 16 bits when it opens the port.
    com.setFlags(s.Flags);
    com.setBit(s.Bits);
    // A bit count other than 7 or 8 leaves both buttons unchecked. A parity other than 'n', 'e' or
    // 'o' does the same to all three.
    rb7Bit->setChecked(s.Bits == 7);
    rb8Bit->setChecked(s.Bits == 8);
    com.setParity(s.Parity);
    rbNoParity->setChecked(s.Parity == 'n');
    rbEvenParity->setChecked(s.Parity == 'e');
    rbOddParity->setChecked(s.Parity == 'o');
    edDateiname->setText(s.Dateiname);
    btnDateiSenden->setEnabled(!s.Dateiname.isEmpty());
    // Left and Top default to 0, so without a settings file the window opens at the top-left
    // corner.
    move(s.Left, s.Top);
}

void TfrmQuelbo::showError(const QString& text)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::Plain;
    request.type = MsgType::Error;
    request.title = toolTitle;
    request.text = text;
    request.buttons.append({MsgButton::OK, QStringLiteral("OK"), mrOk});
    DialogService::instance().showMessage(request);
}

void TfrmQuelbo::saveAndExit()
{
    QuelboSettings s;
    const Tsb_com& com = m_link.com();
    // The link's selected port is saved, not the field's text, so a name typed but not confirmed
    // is not stored.
    s.Comport = m_link.selectedPort();
    // The rate is saved as the field shows it, such as "19200" or "19200 Bd"; load takes its
    // digits again.
    s.Baud = cbBaud->currentText();
    s.Flags = com.Flags();
    // Parity and bits come from the port settings, not from the buttons.
    s.Parity = com.Parity();
    s.Bits = com.Bit();
    s.Dateiname = edDateiname->text();
    // x() and y() are the frame position, which matches the move() in loadSettings.
    s.Top = y();
    s.Left = x();
    // A failed save is reported, but the window still closes.
    if (!s.save(settingsFile()))
        showError(QStringLiteral("Die Einstellungen können nicht gespeichert werden: ") + settingsFile());
    close();
}

void TfrmQuelbo::onTimer()
{
    // Stopping and restarting makes the next tick come 100 ms after this one ends, however long
    // the tick took.
    m_timer.stop();
    const TickReport report = m_link.tick();
    // This is the count waiting when the tick began, not the count received.
    lblCount->setText(QString::number(report.waiting));
    // The combo box and port buttons are compared again only after the link has re-read the system
    // list.
    if (report.portsRefreshed)
        fillPortList();
    appendLines(memoHex, report.hexLines);
    appendLines(memoText, report.textLines);
    showLinkState();
    m_timer.start();
}

void TfrmQuelbo::showLinkState()
{
    // The tick counter and status bits are shown as "ticks status", e.g. "4 0".
    lblTicks->setText(m_link.tickText());
    // A name being typed stays as it is until the user confirms it.
    if (m_link.status() == 3 && !m_portTyped && cbPort->currentText() != m_link.selectedPort())
        cbPort->setEditText(m_link.selectedPort());
    lblConnection->setText(m_link.connectionText());
    lblStatus->setText(m_link.statusText());
    // Refreshed every time, since a reopen can change the word the port holds.
    showFlags(m_link.com().Flags());
}

void TfrmQuelbo::appendLines(QPlainTextEdit* memo, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    // One insertion per tick; lines the memo would drop at once are not inserted at all.
    const qsizetype first = std::max<qsizetype>(0, lines.size() - memoLines);
    memo->appendPlainText(lines.mid(first).join(u'\n'));
}

quint32 TfrmQuelbo::flagsOfBoxes() const
{
    quint32 flags = 0;
    // Box k sets bit 16 − k: boxes 1 and 3 give 32768 + 8192 = 40960.
    for (int k = 1; k <= 16; ++k) {
        if (cbFlags[k - 1]->isChecked())
            flags |= 1u << (16 - k);
    }
    return flags;
}

void TfrmQuelbo::showFlags(quint32 flags)
{
    // The word is shown in decimal, e.g. "Flags 40960".
    gbFlags->setTitle(QStringLiteral("Flags %1").arg(flags));
}

void TfrmQuelbo::choosePortButton(int n)
{
    const QString name = QStringLiteral("COM%1").arg(n);
    // The field shows the name at once, and choosePort then opens the port and clears the typed
    // flag.
    cbPort->setEditText(name);
    choosePort(name);
}

void TfrmQuelbo::sendString(TerminalLink::LineEnd end)
{
    // Text that found no link stays in the field to be sent again; the status label says so.
    if (m_link.sendText(edString->text(), end))
        edString->clear();
    // The refresh lets the status label show at once whether the send found a link.
    showLinkState();
}

void TfrmQuelbo::chooseFile()
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::OpenFile;
    request.id = QStringLiteral("quelbo-send-file");
    request.title = QStringLiteral("Datei senden");
    // The dialog starts from the current file or, when there is none, from the program home
    // folder.
    request.inputText = edDateiname->text().isEmpty() ? m_home.folder() : edDateiname->text();
    const QString chosen = DialogService::instance().askFileName(request);
    edDateiname->setText(chosen);
    // Whatever name comes back is shown, and an empty one disables sending.
    btnDateiSenden->setEnabled(!chosen.isEmpty());
}

void TfrmQuelbo::sendFile()
{
    const TerminalLink::FileResult result = m_link.sendFile(edDateiname->text());
    // The labels are refreshed before any error dialog, so the status label already shows whether
    // anything went out.
    showLinkState();
    if (!result.error.isEmpty())
        showError(result.error);
}

void TfrmQuelbo::togglePause()
{
    // While paused, bytes pile up at the port. If more than 10000 wait, the first tick after Run
    // purges them instead of showing them.
    m_paused = !m_paused;
    // Scroll bars appear during a pause so the user can scroll back through what has arrived.
    const auto bars = m_paused ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    for (QPlainTextEdit* memo : {memoHex, memoText}) {
        memo->setVerticalScrollBarPolicy(bars);
        if (m_paused)
            memo->appendPlainText(QStringLiteral("Pause"));
    }
    if (m_paused)
        m_timer.stop();
    else
        m_timer.start();
    // The button names the action it will take next: "Run" while paused.
    btnPause->setText(m_paused ? QStringLiteral("Run") : QStringLiteral("Pause"));
}

void TfrmQuelbo::clearMemos()
{
    // Only the memos are emptied. Lines half built in the link stay and finish in the next lines
    // shown.
    memoHex->clear();
    memoText->clear();
}
