/*
 * Builds the chick weighing window and connects it to its session. A 100 ms timer drives the
 * session's tick; the weighing object's signals update the labels, the log, the beeper and the
 * series grid, and the entry fields and buttons feed text and commands back into it. Showing the
 * window loads the language, starts the session and then the timer; closing or rejecting stops
 * both. KorvaError thrown by the data module or the session is caught in guardedCall and shown in
 * a dialog, after which the window goes on. Selecting a series in the left grid loads its weights
 * into the right grid.
 */
#include "TfrmKucken.h"

#include "BeepPlayer.h"
#include "TfrmEinstellung.h"
#include "core/AppVersion.h"
#include "core/KorvaError.h"
#include "data/Tdm.h"
#include "stats/SelectionState.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTimeZone>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Buttons are not auto-default, so Enter in Taragewicht or Herde does not press one of them.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TfrmKucken::TfrmKucken(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_session(dm), m_beeper(new BeepPlayer(this))
{
    setObjectName(QStringLiteral("frmKucken"));
    setFont(QFont(QStringLiteral("Tahoma"), 10));
    resize(1100, 700);
    // The interval is the 100 ms tick that the weighing's Countdown and TareWait are counted in.
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &TfrmKucken::onTimer);

    auto* column = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    m_configMenu = menu->addMenu(QStringLiteral("Konfiguration"));
    m_configAction = m_configMenu->addAction(QStringLiteral("Konfiguration"));
    m_configAction->setObjectName(QStringLiteral("Konfiguration1"));
    m_languageMenu = menu->addMenu(QStringLiteral("Sprache"));
    column->setMenuBar(menu);

    lblStatus = label(this, QStringLiteral("lblStatus"), QStringLiteral("Start"));
    lblStatus->setFont(QFont(QStringLiteral("Tahoma"), 18, QFont::Bold));
    lblStatus->setWordWrap(true);
    lblGewicht = label(this, QStringLiteral("lblGewicht"), QStringLiteral("    keinGewicht"));
    lblGewicht->setFont(QFont(QStringLiteral("Tahoma"), 40, QFont::Bold));
    lblGewicht->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblGewicht->setMinimumWidth(360);
    auto* header = new QHBoxLayout;
    header->addWidget(lblStatus, 1);
    header->addWidget(lblGewicht);
    column->addLayout(header);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* fields = new QGridLayout;
    lblTara = label(this, QStringLiteral("lblTara"), QStringLiteral("Taragewicht"));
    lblHerde = label(this, QStringLiteral("lblHerde"), QStringLiteral("Herde"));
    edTara = new QLineEdit(this);
    edTara->setObjectName(QStringLiteral("edTara"));
    edHerde = new QLineEdit(this);
    edHerde->setObjectName(QStringLiteral("edHerde"));
    fields->addWidget(lblTara, 0, 0);
    fields->addWidget(edTara, 0, 1);
    fields->addWidget(lblHerde, 1, 0);
    fields->addWidget(edHerde, 1, 1);
    left->addLayout(fields);

    pnlStatistik = new QWidget(this);
    pnlStatistik->setObjectName(QStringLiteral("pnlStatistik"));
    auto* stats = new QGridLayout(pnlStatistik);
    stats->setContentsMargins(0, 0, 0, 0);
    lblBrutto = label(pnlStatistik, QStringLiteral("lblBrutto"), QStringLiteral("Brutto"));
    lblNetto = label(pnlStatistik, QStringLiteral("lblNetto"), QStringLiteral("Netto"));
    lblDurchschnitt = label(pnlStatistik, QStringLiteral("lblDurchschnitt"), QStringLiteral("Durchschnitt"));
    lblBruttoWert = label(pnlStatistik, QStringLiteral("lblBruttoWert"));
    lblNettoWert = label(pnlStatistik, QStringLiteral("lblNettoWert"));
    lblDurchschnittWert = label(pnlStatistik, QStringLiteral("lblDurchschnittWert"));
    const QList<std::pair<QLabel*, QLabel*>> rows{
        {lblBrutto, lblBruttoWert}, {lblNetto, lblNettoWert}, {lblDurchschnitt, lblDurchschnittWert}};
    for (int r = 0; r < rows.size(); ++r) {
        stats->addWidget(rows[r].first, r, 0);
        stats->addWidget(rows[r].second, r, 1);
    }
    left->addWidget(pnlStatistik);

    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    // The log keeps its newest 5000 lines; the oldest are dropped as new ones arrive.
    memLog->setMaximumBlockCount(5000);
    left->addWidget(memLog, 1);

    auto* buttons = new QGridLayout;
    btnTara = button(this, QStringLiteral("btnTara"), QStringLiteral("Tara"));
    btnAbschliessen = button(this, QStringLiteral("btnAbschliessen"), QStringLiteral("Abschließen"));
    btnMode = button(this, QStringLiteral("btnMode"), QStringLiteral("1"));
    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("Button1"));
    Button6 = button(this, QStringLiteral("Button6"), QStringLiteral("Button6"));
    Button9 = button(this, QStringLiteral("Button9"), QStringLiteral("Button9"));
    btnBeenden = button(this, QStringLiteral("btnBeenden"), QStringLiteral("Beenden"));
    btnTestdaten = button(this, QStringLiteral("btnTestdaten"), QStringLiteral("Testdaten"));
    lblState = label(this, QStringLiteral("lblState"));
    const QList<QWidget*> grid{btnTara, btnAbschliessen, btnMode,      Button1, Button6,
                               Button9, btnBeenden,      btnTestdaten, lblState};
    // Nine widgets fill a three-by-three grid row by row: index 4, Button6, lands at row 4/3 = 1,
    // column 4%3 = 1.
    for (int i = 0; i < grid.size(); ++i)
        buttons->addWidget(grid[i], i / 3, i % 3);
    left->addLayout(buttons);
    body->addLayout(left, 2);

    grdSeries = new QTableView(this);
    grdSeries->setObjectName(QStringLiteral("grdSeries"));
    // Both grids show the data module's models directly; refreshSeries and showWeightsOfSelection
    // reload what they contain.
    grdSeries->setModel(&m_dm.fd_testkern);
    grdWeights = new QTableView(this);
    grdWeights->setObjectName(QStringLiteral("grdWeights"));
    grdWeights->setModel(&m_dm.fd_measkern);
    for (QTableView* view : {grdSeries, grdWeights}) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
    }
    body->addWidget(grdSeries, 3);
    body->addWidget(grdWeights, 2);
    column->addLayout(body, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_version = label(StatusBar1, QStringLiteral("StatusPanel0"));
    StatusBar1->addWidget(m_version, 1);
    column->addWidget(StatusBar1);

    // The test data button and the state label stay hidden until Ctrl+Shift+F10 toggles them.
    setDebugVisible(false);

    ChickWeighing& weighing = m_session.weighing();
    connect(&weighing, &ChickWeighing::changed, this, &TfrmKucken::refresh);
    connect(&weighing, &ChickWeighing::logged, memLog, &QPlainTextEdit::appendPlainText);
    connect(&weighing, &ChickWeighing::beep, m_beeper, &BeepPlayer::beep);
    connect(&weighing, &ChickWeighing::seriesStored, this, &TfrmKucken::refreshSeries);
    // Each field is checked on every keystroke, where a non-number only turns the text red, and
    // once more when editing ends, where it brings a warning and the last accepted text back.
    connect(edTara, &QLineEdit::textChanged, this,
            [this] { editField(edTara, &ChickWeighing::setTareText, false); });
    connect(edTara, &QLineEdit::editingFinished, this,
            [this] { editField(edTara, &ChickWeighing::setTareText, true); });
    connect(edHerde, &QLineEdit::textChanged, this,
            [this] { editField(edHerde, &ChickWeighing::setHouseText, false); });
    connect(edHerde, &QLineEdit::editingFinished, this,
            [this] { editField(edHerde, &ChickWeighing::setHouseText, true); });
    connect(btnBeenden, &QPushButton::clicked, this, &TfrmKucken::BeendenClick);
    connect(btnTara, &QPushButton::clicked, this, &TfrmKucken::TaraClick);
    connect(btnAbschliessen, &QPushButton::clicked, this, [this] { m_session.weighing().finish(); });
    connect(btnMode, &QPushButton::clicked, this, &TfrmKucken::ModeClick);
    connect(Button1, &QPushButton::clicked, this,
            [this] { pnlStatistik->setVisible(!pnlStatistik->isVisible()); });
    connect(Button6, &QPushButton::clicked, this, &TfrmKucken::spreadColumns);
    connect(Button9, &QPushButton::clicked, this, &TfrmKucken::ZeitzoneClick);
    connect(btnTestdaten, &QPushButton::clicked, this, &TfrmKucken::TestdatenClick);
    // The settings dialog is created on first use and kept for later openings; its exec runs a
    // nested event loop, so the window's timer goes on ticking meanwhile.
    connect(m_configAction, &QAction::triggered, this, [this] {
        if (!m_einstellung)
            m_einstellung = new TfrmEinstellung(m_dm, m_session, this);
        m_einstellung->exec();
    });
    // Moving the current row of the series grid loads the weights of that series.
    connect(grdSeries->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmKucken::showWeightsOfSelection);
    auto* debugKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10), this);
    connect(debugKey, &QShortcut::activated, this, [this] { setDebugVisible(!btnTestdaten->isVisible()); });
}

TfrmKucken::~TfrmKucken()
{
    // The timer stops before the port is closed, so no tick runs against the closed port.
    m_timer.stop();
    m_session.com().CloseCom();
}

QString TfrmKucken::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmKucken::guardedCall(const std::function<void()>& action)
{
    // Only KorvaError is caught: its message goes to the error dialog and the caller continues
    // after the call.
    try {
        action();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

void TfrmKucken::buildLanguageMenu(QMenu* menu)
{
    // The group makes the language entries exclusive, so checking one unchecks the others.
    auto* group = new QActionGroup(menu);
    const QStringList names = m_dm.Translator1.languages();
    for (int i = 0; i < names.size(); ++i) {
        QAction* entry = menu->addAction(names[i]);
        entry->setObjectName(QStringLiteral("Sprache%1").arg(i));
        entry->setCheckable(true);
        group->addAction(entry);
        // The entry index is captured by value; translate runs even when choosing failed, so the
        // captions follow whichever language is active.
        connect(entry, &QAction::triggered, this, [this, i] {
            guardedCall([&] { m_dm.language().choose(i); });
            translate();
        });
    }
}

void TfrmKucken::setDebugVisible(bool on)
{
    btnTestdaten->setVisible(on);
    lblState->setVisible(on);
}

void TfrmKucken::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_closing = false;
    guardedCall([this] {
        LanguageSelection language = m_dm.language();
        // The stored index, with de as the default, is read before any languages are loaded.
        const int index = language.storedIndex(QStringLiteral("de"));
        // Opened on its own (without the main window), the translator knows no languages yet.
        if (m_dm.Translator1.languages().isEmpty())
            m_dm.Translator1.SprachenLaden();
        // The menu is built only on the first showing; later showings reuse its entries and only
        // check the stored one.
        if (m_languageMenu->isEmpty())
            buildLanguageMenu(m_languageMenu);
        // A language is loaded only when it differs from the translator's current selection.
        if (index != m_dm.Translator1.selectedIndex())
            language.load(index);
        if (QAction* entry = m_languageMenu->findChild<QAction*>(QStringLiteral("Sprache%1").arg(index)))
            entry->setChecked(true);
    });
    // The session starts, the log is cleared, captions, grids and labels are filled, and the timer
    // starts last, so the first tick finds everything in place.
    m_session.start();
    memLog->clear();
    translate();
    refreshSeries();
    refresh();
    m_timer.start();
}

void TfrmKucken::closeEvent(QCloseEvent* e)
{
    // Closing and Escape (reject) both stop the timer and the session, so no tick runs on a hidden
    // window.
    m_timer.stop();
    m_session.stop();
    QDialog::closeEvent(e);
}

void TfrmKucken::reject()
{
    m_timer.stop();
    m_session.stop();
    QDialog::reject();
}

void TfrmKucken::onTimer()
{
    // The tick may show a message box; its event loop must not run the next tick meanwhile.
    m_timer.stop();
    guardedCall([this] { m_session.tick(); });
    // The timer restarts only while the window is visible, so a tick that closed the window also
    // ends the ticking.
    if (isVisible())
        m_timer.start();
}

void TfrmKucken::refresh()
{
    // Copies the weighing's shown texts into the labels; it runs on every changed signal and once
    // when the window is shown.
    const ChickWeighing& w = m_session.weighing();
    lblStatus->setText(w.status());
    lblGewicht->setText(w.liveWeight());
    lblBruttoWert->setText(w.brutto());
    lblNettoWert->setText(w.net());
    lblDurchschnittWert->setText(w.average());
    lblState->setText(QString::number(w.state()));
}

void TfrmKucken::refreshSeries()
{
    // The series model is reloaded first, then retitled; titles beyond the model's columns are
    // skipped.
    guardedCall([this] { m_dm.showdbkern(); });
    const QStringList titles{tr(QStringLiteral("Nr.")),          tr(QStringLiteral("Datum")),
                             tr(QStringLiteral("Seriennummer")), tr(QStringLiteral("Herde")),
                             tr(QStringLiteral("Beschreibung")), tr(QStringLiteral("Messreihen-Nr"))};
    for (int c = 0; c < titles.size() && c < m_dm.fd_testkern.columnCount(); ++c)
        m_dm.fd_testkern.setHeaderData(c, Qt::Horizontal, titles[c]);
    // The first column, titled Nr., stays hidden.
    grdSeries->setColumnHidden(0, true);
    fitSeriesGrid();
}

void TfrmKucken::fitSeriesGrid()
{
    // The series grid gets the width its columns need; the weights grid (three short columns) takes
    // what is left.
    grdSeries->resizeColumnsToContents();
    // The frame on both sides, the vertical scroll bar and the pixel of the last grid line.
    int width = 2 * grdSeries->frameWidth() + grdSeries->verticalScrollBar()->sizeHint().width() + 2;
    for (int c = 0; c < m_dm.fd_testkern.columnCount(); ++c)
        if (!grdSeries->isColumnHidden(c))
            width += grdSeries->columnWidth(c);
    // Capped at half the window so the weights grid keeps room: a 1100 px wide window allows the
    // series grid at most 550 px.
    grdSeries->setMinimumWidth(std::min(width, this->width() / 2));
}

void TfrmKucken::showWeightsOfSelection()
{
    const int row = grdSeries->currentIndex().row();
    // Without a current row the index is -1 and the weights grid is left as it is.
    if (row < 0)
        return;
    // The series' _id from the model selects which weights are loaded, with a factor of 1.0 and
    // the unit g.
    const int id = m_dm.fd_testkern.value(row, QStringLiteral("_id")).toInt();
    guardedCall([&] { m_dm.showdbkernmeasure(id, 1.0, QStringLiteral("g")); });
    // Chicks weigh a few dozen grams: whole grams would hide what the balance measured.
    m_dm.fd_measkern.setDisplayDecimals(QStringLiteral("Gewicht"), 2);
    // The key, the link to the series and the mt field are hidden, leaving timestamp, weight and
    // number to be titled.
    for (const QString& hidden :
         {QStringLiteral("_id"), QStringLiteral("testseries_id"), QStringLiteral("mt")})
        grdWeights->setColumnHidden(m_dm.fd_measkern.fieldIndex(hidden), true);
    titleWeights();
}

void TfrmKucken::titleWeights()
{
    // An empty model has no fields to title.
    if (m_dm.fd_measkern.columnCount() == 0)
        return;
    const QList<std::pair<QString, QString>> titles{
        {QStringLiteral("Zeitstempel"), QStringLiteral("Zeitstempel")},
        {QStringLiteral("Gewicht"), QStringLiteral("Gewicht")},
        {QStringLiteral("number"), QStringLiteral("Nr.")}};
    for (const auto& [field, title] : titles)
        m_dm.fd_measkern.setHeaderData(m_dm.fd_measkern.fieldIndex(field), Qt::Horizontal, tr(title));
}

void TfrmKucken::editField(QLineEdit* edit, bool (ChickWeighing::*set)(const QString&), bool finished)
{
    ChickWeighing& w = m_session.weighing();
    // The setter returns true when it accepted the text; any red marking from earlier keystrokes
    // is then removed.
    if ((w.*set)(edit->text())) {
        edit->setStyleSheet({});
        return;
    }
    if (!finished) {
        edit->setStyleSheet(QStringLiteral("QLineEdit { color: #b00020; }"));
        return;
    }
    m_dm.dialogs().MyMessageDlgOK(tr(QStringLiteral("Bitte geben Sie eine Zahl ein")), MsgType::Warning);
    // The field gets back the weighing's last accepted text; setText fires textChanged once more,
    // which now succeeds.
    edit->setText(edit == edTara ? w.tareText() : w.houseText());
    edit->setStyleSheet({});
}

void TfrmKucken::BeendenClick()
{
    const int answer = m_dm.dialogs().MyMessageDlg(
        tr(QStringLiteral("Sind Sie sicher, das Sie das Programm beenden wollen")) + QStringLiteral("?"),
        MsgType::Warning, {MsgButton::Yes, MsgButton::Cancel},
        {tr(QStringLiteral("Ja")), tr(QStringLiteral("Abbrechen"))}, QStringLiteral("chick.quit"));
    // Only Ja closes the window; closeEvent then stops the timer and the session.
    if (answer == mrYes)
        close();
}

void TfrmKucken::TaraClick()
{
    const int answer = m_dm.dialogs().MyMessageDlg(
        tr(QStringLiteral("Wollen Sie die Waage tarieren")) + QStringLiteral("?"), MsgType::Warning,
        {MsgButton::Yes, MsgButton::Cancel}, {tr(QStringLiteral("Ja")), tr(QStringLiteral("Abbrechen"))},
        QStringLiteral("chick.tare"));
    // Only after Ja is the session asked to tare.
    if (answer == mrYes)
        m_session.tare();
}

void TfrmKucken::ModeClick()
{
    // cycleMode returns the new mode, which the button shows as its number.
    btnMode->setText(QString::number(m_session.cycleMode()));
}

void TfrmKucken::ZeitzoneClick()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime now = QDateTime::currentDateTime();
    QString text = tr(QStringLiteral("unbekannt"));
    if (zone.isValid()) {
        // In daylight time the text is minus the daylight shift in minutes: an offset of 7200 s
        // against a standard 3600 s shows -60; otherwise the zone's standard name is shown.
        if (zone.isDaylightTime(now))
            text = QString::number(-(zone.offsetFromUtc(now) - zone.standardTimeOffset(now)) / 60);
        else
            text = zone.displayName(QTimeZone::StandardTime);
    }
    m_dm.dialogs().ShowMessage(text);
}

void TfrmKucken::TestdatenClick()
{
    QString count;
    if (!m_dm.dialogs().InputTextDlg(tr(QStringLiteral("Anzahl Daten einlesen")), QStringLiteral("los"),
                                     count, QStringLiteral("chick.testdata")))
        return;
    bool ok = false;
    const int n = count.trimmed().toInt(&ok);
    // A trimmed whole number from 0 to MaxSeries (1000) is accepted; anything else warns and
    // stores nothing.
    if (!ok || n < 0 || n > ChickWeighing::MaxSeries) {
        m_dm.dialogs().MyMessageDlgOK(tr(QStringLiteral("Bitte geben Sie eine Zahl ein")), MsgType::Warning);
        return;
    }
    m_session.weighing().storeTestSeries(n);
}

void TfrmKucken::spreadColumns()
{
    // refreshSeries first fits the widths to the contents; then every shown column gets an equal
    // share of the viewport, e.g. 900 px over 5 columns gives 180 px each.
    refreshSeries();
    QList<int> shown;
    for (int c = 0; c < m_dm.fd_testkern.columnCount(); ++c)
        if (!grdSeries->isColumnHidden(c))
            shown.append(c);
    if (shown.isEmpty())
        return;
    const int width = grdSeries->viewport()->width() / int(shown.size());
    for (int c : shown)
        grdSeries->setColumnWidth(c, width);
}

void TfrmKucken::translate()
{
    // Every caption is taken from the translator at call time, so a call after a language change
    // retitles the window, the menus, the buttons, the version line and both grids' headers.
    setWindowTitle(tr(QStringLiteral("Kükenwiegung")));
    m_configMenu->setTitle(tr(QStringLiteral("Konfiguration")));
    m_configAction->setText(tr(QStringLiteral("Konfiguration")));
    m_languageMenu->setTitle(tr(QStringLiteral("Sprache")));
    lblTara->setText(tr(QStringLiteral("Taragewicht")));
    lblHerde->setText(tr(QStringLiteral("Herde")));
    lblBrutto->setText(tr(QStringLiteral("Brutto")));
    lblNetto->setText(tr(QStringLiteral("Netto")));
    lblDurchschnitt->setText(tr(QStringLiteral("Durchschnitt")));
    btnTara->setText(tr(QStringLiteral("Tara")));
    btnAbschliessen->setText(tr(QStringLiteral("Abschließen")));
    btnBeenden->setText(tr(QStringLiteral("Beenden")));
    btnTestdaten->setText(tr(QStringLiteral("Testdaten")));
    // The mode button shows the mode's number, which needs no translation.
    btnMode->setText(QString::number(m_session.weighing().mode()));
    m_version->setText(versionText(tr(QStringLiteral("Version")), tr(QStringLiteral("vom"))));
    refreshSeries();
    titleWeights();
}
