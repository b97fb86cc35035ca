/*
 * The read-out window owns the port list, the link and the read-out flow, built in that order
 * because each uses the one before it, plus two table models over the flow. Showing the window
 * queues runFlow, which runs the entire read-out inside ReadoutFlow::activate; the flow's nested
 * waits keep the window working meanwhile. The flow's changed signal refreshes labels and tables,
 * and the link's traced signal refreshes the debug traces. Closing while the flow runs only aborts
 * it; the window closes once activate has returned and the flow asks for it.
 */
#include "TfrmScale.h"

#include "TfrmSettings.h"
#include "core/AtomicFile.h"
#include "core/KorvaError.h"
#include "data/Tdm.h"
#include "i18n/ui/TTranslatorForm.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TfrmScale::TfrmScale(Tdm& dm, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_ports(dm.home().filePath(QStringLiteral("comports.ini"))),
      m_link(m_ports, dm.Protokoll1), m_flow(dm, m_link),
      m_listModel(new ReadoutTable(m_flow, ReadoutTable::Kind::SeriesList, this)),
      m_weightsModel(new ReadoutTable(m_flow, ReadoutTable::Kind::Weighings, this))
{
    setObjectName(QStringLiteral("frmScale"));
    // The caption until the branding replaces it; translating the window leaves it alone.
    setWindowTitle(QStringLiteral("Waage einlesen"));
    setFont(QFont(QStringLiteral("Tahoma"), 10));
    resize(980, 640);

    auto* column = new QVBoxLayout(this);
    m_menu = new QMenuBar(this);
    m_settingsAction = m_menu->addAction(QStringLiteral("Einstellungen"));
    // The settings entry appears only in debug mode.
    m_settingsAction->setVisible(false);
    column->setMenuBar(m_menu);

    lblIDStatus = new QLabel(this);
    lblIDStatus->setObjectName(QStringLiteral("lblIDStatus"));
    lblIDStatus->setFont(QFont(QStringLiteral("Tahoma"), 16, QFont::Bold));
    VN = new QLabel(this);
    VN->setObjectName(QStringLiteral("VN"));
    auto* header = new QHBoxLayout;
    header->addWidget(lblIDStatus, 1);
    header->addWidget(VN);
    column->addLayout(header);

    auto* grids = new QHBoxLayout;
    grdIDs = new QTableView(this);
    grdIDs->setObjectName(QStringLiteral("grdIDs"));
    grdIDs->setModel(m_listModel);
    auto* weightsColumn = new QVBoxLayout;
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    grdTestseries = new QTableView(this);
    grdTestseries->setObjectName(QStringLiteral("grdTestseries"));
    grdTestseries->setModel(m_weightsModel);
    weightsColumn->addWidget(lblInfo);
    weightsColumn->addWidget(grdTestseries, 1);
    for (QTableView* view : {grdIDs, grdTestseries}) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
    }
    // Which columns are hidden is decided by ReadoutTable for each kind of table.
    for (int c : ReadoutTable::hiddenColumns(ReadoutTable::Kind::SeriesList))
        grdIDs->setColumnHidden(c, true);
    for (int c : ReadoutTable::hiddenColumns(ReadoutTable::Kind::Weighings))
        grdTestseries->setColumnHidden(c, true);
    grids->addWidget(grdIDs, 1);
    grids->addLayout(weightsColumn, 1);
    column->addLayout(grids, 1);

    buildDebugPanel(this);
    column->addWidget(pnlDebug);
    pnlDebug->hide();

    connect(&m_flow, &ReadoutFlow::changed, this, &TfrmScale::refresh);
    connect(&m_link, &ScaleLink::traced, this, &TfrmScale::refreshTraces);
    connect(m_settingsAction, &QAction::triggered, this, &TfrmScale::openParameterDialog);
    connect(grdIDs, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A series is read only once the list is complete; the clicked row is the series to fetch.
        if (!m_flow.listComplete()) {
            m_dm.dialogs().ShowError(tr(QStringLiteral("Fehler: es sind keine Messreihen vorhanden")));
            return;
        }
        m_flow.GetMessdaten(index.row());
    });
}

TfrmScale::~TfrmScale()
{
    // Aborting ends any wait still running, so no nested loop outlives the window.
    m_flow.abort();
}

QString TfrmScale::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmScale::buildDebugPanel(QWidget* parent)
{
    pnlDebug = new QWidget(parent);
    pnlDebug->setObjectName(QStringLiteral("pnlDebug"));
    auto* row = new QHBoxLayout(pnlDebug);
    m_rxTrace = new QPlainTextEdit(pnlDebug);
    m_txTrace = new QPlainTextEdit(pnlDebug);
    m_listTrace = new QPlainTextEdit(pnlDebug);
    for (QPlainTextEdit* memo : {m_rxTrace, m_txTrace, m_listTrace}) {
        memo->setReadOnly(true);
        memo->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
        memo->setMaximumBlockCount(5000); // a console that keeps the newest lines
        row->addWidget(memo, 2);
    }
    // The list trace is kept narrow; the receive and send traces share the rest.
    m_listTrace->setMaximumWidth(80);

    auto* buttons = new QVBoxLayout;
    m_rxCount = new QLabel(pnlDebug);
    m_txCount = new QLabel(pnlDebug);
    m_debugLabel = new QLabel(pnlDebug);
    m_debugLabel->setObjectName(QStringLiteral("lblDebug"));
    buttons->addWidget(m_rxCount);
    buttons->addWidget(m_txCount);
    buttons->addWidget(m_debugLabel);
    // Captures the layout and panel by reference; it is only called while the panel is being
    // built.
    const auto button = [&](const QString& caption, auto handler) {
        auto* b = new QPushButton(caption, pnlDebug);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("Memo löschen"), [this] {
        // The trace and the counters are cleared together, then redrawn at once.
        m_link.trace().clear();
        m_link.clearCounters();
        refreshTraces();
    });
    button(QStringLiteral("Zwischenablage"),
           [this] { QApplication::clipboard()->setText(m_link.trace().receivedText()); });
    button(QStringLiteral("Trace speichern"), [this] { saveTrace(); });
    button(QStringLiteral("Speichern"), [this] {
        if (m_flow.safe_and_getdaten()) {
            m_debugLabel->setText(QStringLiteral("Gespeichert"));
        }
    });
    button(QStringLiteral("Translate"), [this] {
        FormularAnzeigen(m_dm.Translator1, this);
        // After the translator dialog closes, the table titles and menu text are translated again.
        translate();
    });
    button(QStringLiteral("Close"), [this] { close(); });
    auto* tests = new QHBoxLayout;
    // Four fixed test commands, one for each x y pair.
    const std::pair<quint8, quint8> codes[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (const auto& [x, y] : codes) {
        auto* b = new QPushButton(QStringLiteral("A %1 %2").arg(x).arg(y), pnlDebug);
        connect(b, &QPushButton::clicked, this,
                [this, x, y] { m_link.send_command(ScaleCommand::bluetoothTest(x, y)); });
        tests->addWidget(b);
    }
    auto* text1 = new QLineEdit(pnlDebug);
    auto* text2 = new QLineEdit(pnlDebug);
    text1->setObjectName(QStringLiteral("edTest1"));
    text2->setObjectName(QStringLiteral("edTest2"));
    text1->setMaxLength(1);
    text2->setMaxLength(1);
    auto* fifth = new QPushButton(QStringLiteral("A"), pnlDebug);
    fifth->setObjectName(QStringLiteral("btnTestTexts"));
    connect(fifth, &QPushButton::clicked, this, [this, text1, text2] {
        // The letter A, the two one-character fields in Latin-1 and a byte 0x01; empty fields make
        // the payload shorter.
        m_link.send_command(QByteArray("A") + text1->text().toLatin1() + text2->text().toLatin1() +
                            QByteArray(1, 0x01));
    });
    tests->addWidget(text1);
    tests->addWidget(text2);
    tests->addWidget(fifth);
    buttons->addLayout(tests);
    row->addLayout(buttons, 1);
}

void TfrmScale::setDebugMode(bool on)
{
    // The flow also gets the debug flag, not only the panel.
    m_flow.debugMode = on;
    pnlDebug->setVisible(on);
    m_settingsAction->setVisible(on);
}

void TfrmScale::translate()
{
    QStringList list;
    for (const QString& t : ReadoutTable::columnTitles(ReadoutTable::Kind::SeriesList))
        list << tr(t);
    m_listModel->setTitles(list);
    QStringList weights;
    for (const QString& t : ReadoutTable::columnTitles(ReadoutTable::Kind::Weighings))
        weights << tr(t);
    m_weightsModel->setTitles(weights);
    m_settingsAction->setText(tr(QStringLiteral("Einstellungen")));
}

void TfrmScale::showEvent(QShowEvent* e)
{
    // The base handler runs first; runFlow is then queued with a zero timer, so it starts from the
    // event loop and not inside the show event.
    QDialog::showEvent(e);
    // The flow starts once per showing, not when one of its own dialogs closes.
    if (!m_running)
        QTimer::singleShot(0, this, &TfrmScale::runFlow);
}

void TfrmScale::runFlow()
{
    // Guards against running twice and against the window having been hidden before the queued
    // call arrived.
    if (m_running || !isVisible())
        return;
    m_running = true;
    // Reset so the next close of this showing tells the flow to close again.
    m_closing = false;
    translate();
    // Returns only when the read-out has ended, whether finished or aborted.
    m_flow.activate();
    m_running = false;
    // The flow's request to close is carried out only after activate has returned, and only while
    // the window is still visible.
    if (m_flow.closeRequested() && isVisible())
        close();
}

void TfrmScale::reject()
{
    // Escape goes through close, so closeEvent's handling of a running flow applies here as well.
    close();
}

void TfrmScale::closeEvent(QCloseEvent* e)
{
    if (m_running) {
        // The flow ends at its next wait and closes the window then.
        m_flow.abort();
        e->ignore();
        return;
    }
    // The flow is told to close only once per showing.
    if (!m_closing) {
        m_closing = true;
        m_flow.close();
    }
    e->accept();
    // The dialog always ends as Accepted, however it was closed.
    done(QDialog::Accepted);
}

void TfrmScale::refresh()
{
    lblIDStatus->setText(m_flow.statusLine());
    lblInfo->setText(m_flow.infoLine());
    VN->setText(m_flow.versionLabel());
    VN->setVisible(!m_flow.versionLabel().isEmpty());
    m_debugLabel->setText(m_flow.debugLabel());
    // The tables are reset only when the flow's row count differs from the model's, so a changed
    // signal that adds no rows costs only the label updates.
    if (m_listModel->rowCount() != m_flow.listRows().size()) {
        m_listModel->refresh();
        fitColumns(grdIDs);
    }
    if (m_weightsModel->rowCount() != m_flow.weightRows().size()) {
        m_weightsModel->refresh();
        // Fitting thousands of rows on every page would cost more than the page itself.
        if (m_flow.weightRows().size() < 200 || m_flow.weightRows().size() % 500 == 0)
            fitColumns(grdTestseries);
    }
    // The list trace is replaced in full on every refresh.
    m_listTrace->setPlainText(m_flow.listTrace().join(u'\n'));
}

void TfrmScale::refreshTraces()
{
    // While the panel is hidden nothing is drawn; once shown, the traces catch up at the next
    // traced signal.
    if (!pnlDebug->isVisible())
        return;
    // Only the last 64 Ki characters of each trace are shown.
    m_rxTrace->setPlainText(m_link.trace().receivedText().right(64 * 1024));
    m_txTrace->setPlainText(m_link.trace().sentText().right(64 * 1024));
    m_rxCount->setText(QStringLiteral("RX Count: %1").arg(m_link.rxTicks()));
    m_txCount->setText(QStringLiteral("TX Count: %1").arg(m_link.txBytes()));
}

void TfrmScale::fitColumns(QTableView* view)
{
    view->resizeColumnsToContents();
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        // After fitting to their contents, visible columns get 28 pixels more.
        if (!view->isColumnHidden(c))
            view->setColumnWidth(c, view->columnWidth(c) + 28);
    }
}

void TfrmScale::saveTrace()
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::SaveFile;
    request.title = tr(QStringLiteral("Trace speichern"));
    request.filter = QStringLiteral("Trace (*.txt)");
    request.inputText = QStringLiteral("trace.txt");
    const QString path = DialogService::instance().askFileName(request);
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    try {
        // Only the received text is saved; a failed write is shown as an error box with the
        // error's own message.
        AtomicFile::write(path, m_link.trace().receivedText().toUtf8());
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

void TfrmScale::openParameterDialog()
{
    // The dialog opens only with a freshly read parameter block.
    if (!m_flow.session().readParameters()) {
        // The standard error box; this service message is not translated.
        m_dm.dialogs().ShowError(QStringLiteral("Fehler: Parameter konnten nicht ausgelesen werden"));
        return;
    }
    // The settings dialog is created on first use and reused, but loaded with the latest
    // parameters each time.
    if (!m_settings)
        m_settings = new TfrmSettings(m_flow, m_link, this);
    m_settings->load(m_flow.session().parameters());
    m_settings->exec();
}
