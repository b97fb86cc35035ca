/*
 * Runs the main window. The layout's buttons, menu actions and combo boxes are wired to handlers,
 * and each handler does its database or file work through guarded before refreshing the series
 * list, statistics, chart and status bar. FormActivate is the full refresh: it runs once after the
 * first showing and again after every window opened through showModalWindow. reload reads the data
 * again after it changed. m_browser holds the selected series and Filterauswahl keeps it across
 * refreshes, while m_showNewestSeries lets a read-out or test data switch to the newest series.
 */
#include "TfrmMain.h"

#include "FieldColumnModel.h"
#include "GridColumns.h"
#include "LanguageFlags.h"
#include "RepeatedMessageFilter.h"
#include "TfrmAbout.h"
#include "chick/ui/TfrmKucken.h"
#include "core/AppVersion.h"
#include "core/KorvaError.h"
#include "core/ui/WindowBranding.h"
#include "data/SeriesMaintenance.h"
#include "data/Tdm.h"
#include "export/DeviceList.h"
#include "export/GaussTestData.h"
#include "export/RandomSource.h"
#include "export/SeriesExport.h"
#include "export/TestData.h"
#include "flocks/ui/TfrmHorde.h"
#include "flocks/ui/Tfrmhordecheckin.h"
#include "flocks/ui/Tfrmhouseslist.h"
#include "growth/FlockAlarms.h"
#include "growth/FlockReport.h"
#include "growth/ui/GrowthFlockWindow.h"
#include "i18n/ui/TTranslatorForm.h"
#include "print/ReportInputs.h"
#include "print/WeighingReport.h"
#include "print/ui/TDruckVorschau.h"
#include "print/ui/TfrmLogo.h"
#include "scale/ScaleProtocol.h"
#include "scale/ui/TfrmScale.h"
#include "upload/ui/TfrmCloudGeraet.h"
#include "upload/ui/TfrmDBcheckin.h"
#include "upload/ui/UploadMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {
const QString dashes = QStringLiteral("-----------------------------------------------------");
} // namespace

TfrmMain::TfrmMain(Tdm& dm, SelectionState& state, const QString& reportFile, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_state(state), m_browser(dm, state), m_histogram(state.unit),
      m_chart(m_histogram, dm.con(), state, [this](const QString& text) { return tr(text); }),
      m_frmScale(new TfrmScale(dm, this)), m_frmAbout(new TfrmAbout(dm, state, this)),
      m_druckVorschau(new TDruckVorschau(m_speicher, m_pictures, dm.home(), reportFile, this)),
      m_frmLogo(new TfrmLogo(dm, state, this)), m_frmhordecheckin(new Tfrmhordecheckin(dm, state, this)),
      m_frmhouseslist(new Tfrmhouseslist(dm, this))
{
    // The growth window moves into the flock window, which owns it from here on; its report
    // callback ends in showFlockReport, so flock reports use this window's preview and page store.
    TfrmHorde& frmHorde = m_frmhordecheckin->frmHorde();
    auto growth = std::make_unique<GrowthFlockWindow>(frmHorde, dm, state);
    growth->setReport([this](const FlockRow& flock) { showFlockReport(flock); });
    frmHorde.setAddition(std::move(growth));
    // Printed pages show the chart as it is when they are drawn, also pages read from a file.
    m_pictures.setSource(PicturePool::Histogram, [this] { return m_chart.histoImage(); });
    m_pictures.setSource(PicturePool::TrendArrows, [this] { return m_chart.arrowImage(); });
    // setupUi builds the widgets the connections refer to, so it comes first; connectUpload
    // creates m_upload, which the first FormActivate dereferences for its logo.
    setupUi(*this, dm);
    connectHandlers();
    connectUpload();
    m_firstActivationDone = false;
    // A log that stops being written (a full disk, a read-only home) is shown while it lasts; the
    // work goes on.
    m_dm.Protokoll1.setFailureListener([this](const QString&) { showStatusWarnings(); });
}

TfrmMain::~TfrmMain()
{
    // The log belongs to the data module and its listener captures this window, so clearing it
    // keeps a later log failure from calling into a destroyed window.
    m_dm.Protokoll1.setFailureListener({});
}

void TfrmMain::connectHandlers()
{
    // activated fires only on a user's choice, not when the lists are refilled in code, so a
    // refresh never filters again by itself.
    connect(cbfilterbox, &QComboBox::activated, this, [this](int entry) { cbfilterboxClick(entry); });
    connect(cbfilterboxstall, &QComboBox::activated, this,
            [this](int entry) { cbfilterboxstallClick(entry); });
    connect(tenkg, &QComboBox::activated, this, [this](int index) { tenkgClick(index); });
    connect(FastEnglish, &QToolButton::clicked, this, [this] { FastEnglishClick(); });
    connect(bnthorde, &QPushButton::clicked, this, [this] { bnthordeClick(); });
    connect(scale_wage, &QPushButton::clicked, this, [this] { scale_wageClick(); });
    connect(btdelete, &QPushButton::clicked, this, [this] { btdeleteClick(); });
    connect(btnprint, &QPushButton::clicked, this, [this] { btnprintClick(); });
    connect(Quenta, &QToolButton::clicked, this, [this] { QuentaClick(); });
    // The debug button goes through the HelloWorld1 action, so both ways of switching debug mode
    // share one handler.
    connect(debugg, &QPushButton::clicked, this,
            [this] { m_actions.value(QStringLiteral("HelloWorld1"))->trigger(); });
    connect(loeschen, &QAction::triggered, this, [this] { loeschenClick(); });
    connect(verschieben, &QAction::triggered, this, [this] { verschiebenClick(); });
    // The two left arrow panels share one handler and the two right ones another; `left` picks the
    // chart method the click calls.
    for (auto [panel, left] : {std::pair{pnlpfeilLgerade, true}, std::pair{pnlpfeilLhoch, true},
                               std::pair{pnlpfeilRhoch, false}, std::pair{pnlpfeilRgerade, false}})
        connect(panel, &QToolButton::clicked, this, [this, left] { arrowPanelClick(left); });
    // Mouse moves over the histogram image reach eventFilter, which shows the value under the
    // cursor.
    I_Histo->installEventFilter(this);
    connect(dbtestseries, &QTableView::clicked, this, [this] { dbtestseriesCellClick(); });
    // Keyboard moves change the current row without a click; the row check skips changes within
    // the same row, such as moving between columns.
    connect(dbtestseries->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.isValid() && current.row() != previous.row())
                    dbtestseriesCellClick();
            });
    // reload runs whether the wipe succeeded or threw, so the list shows what is left.
    connect(Button6, &QPushButton::clicked, this, [this] {
        guarded([this] { SeriesMaintenance(m_dm).wipeAll(); });
        reload();
    });
    connect(btnGaustest, &QPushButton::clicked, this, [this] { btngaustestdataClick(); });
    connect(btnTestData, &QPushButton::clicked, this, [this] { btntestdataClick(); });
    connect(btnKomandoA, &QPushButton::clicked, this,
            [this] { m_frmScale->link().send_command(ScaleCommand::bluetoothTest(1, 1)); });
    connect(btntranslator, &QPushButton::clicked, this, [this] {
        FormularAnzeigen(m_dm.Translator1, this);
        translate();
    });
    connect(m_actions.value(QStringLiteral("HelloWorld1")), &QAction::triggered, this,
            [this] { HelloWorld1Click(); });
    connect(m_actions.value(QStringLiteral("translator2")), &QAction::triggered, this, [this] {
        FormularAnzeigen(m_dm.Translator1, this);
        translate();
    });
    // Binds a menu entry to a SeriesMaintenance member without arguments; each click makes a fresh
    // SeriesMaintenance, and the window reloads only when the member returned true.
    const auto maintenance = [this](const QString& item, bool (SeriesMaintenance::*action)()) {
        connect(m_actions.value(item), &QAction::triggered, this, [this, action] {
            bool changed = false;
            guarded([&] { changed = (SeriesMaintenance(m_dm).*action)(); });
            if (changed)
                reload();
        });
    };
    maintenance(QStringLiteral("EinzelnArchivieren"), &SeriesMaintenance::archiveOne);
    maintenance(QStringLiteral("AllesArchivieren"), &SeriesMaintenance::archiveAll);
    maintenance(QStringLiteral("Backup1"), &SeriesMaintenance::backup);
    connect(m_actions.value(QStringLiteral("ExportImport1")), &QAction::triggered, this,
            [this] { ExportImport1Click(); });
    connect(Gramm1, &QAction::triggered, this, [this] { Gramm1Click(); });
    connect(lbs1, &QAction::triggered, this, [this] { lbs1Click(); });
    connect(m_actions.value(QStringLiteral("RManual")), &QAction::triggered, this,
            [this] { RManualClick(); });
    connect(m_actions.value(QStringLiteral("Logo")), &QAction::triggered, this,
            [this] { showModalWindow(*m_frmLogo); });
    connect(m_actions.value(QStringLiteral("Stallbezeichnung1")), &QAction::triggered, this,
            [this] { showModalWindow(*m_frmhouseslist); });
    connect(m_actions.value(QStringLiteral("About1")), &QAction::triggered, this,
            [this] { showModalWindow(*m_frmAbout); });
    connect(m_actions.value(QStringLiteral("Kkenwiegung1")), &QAction::triggered, this, [this] {
        // The chick window is created once as a child of this window and found again by findChild
        // on later clicks, so it is reused between openings.
        auto* frm = findChild<TfrmKucken*>();
        showModalWindow(frm ? *frm : *new TfrmKucken(m_dm, this));
    });
}

void TfrmMain::connectUpload()
{
    // The upload menu reports progress in pnlprogress; FormActivate also takes its logo for
    // branding.
    m_upload = new UploadMenu(m_dm, *pnlprogress, this);
    // The cloud upload reloads even when it threw.
    connect(m_actions.value(QStringLiteral("uploadcloud")), &QAction::triggered, this, [this] {
        guarded([this] { m_upload->uploadcloudClick(); });
        reload();
    });
    connect(m_actions.value(QStringLiteral("uploadserver")), &QAction::triggered, this, [this] {
        // The check-in window opens only when uploadserverClick returns true.
        if (m_upload->uploadserverClick())
            showModalWindow(m_upload->frmDBcheckin());
    });
    connect(btnAddDevice, &QPushButton::clicked, this,
            [this] { showModalWindow(m_upload->frmCloudGeraet()); });
    connect(btnTest, &QPushButton::clicked, this, [this] {
        guarded([this] { m_upload->Button1Click(); });
        reload();
    });
}

void TfrmMain::GetDebug(bool onoff)
{
    // Each control flips, so switching off restores exactly what switching on changed.
    for (QWidget* w : std::initializer_list<QWidget*>{btnTestData, btntranslator, btnMySql, pnldebug})
        w->setVisible(!w->isVisible());
    // The translator menu entry flips in step with the debug controls.
    QAction* translatorEntry = m_actions.value(QStringLiteral("translator2"));
    translatorEntry->setVisible(!translatorEntry->isVisible());
    pnldebug->raise();
    // onoff reaches only the read-out window and the log; the controls above flip regardless of
    // it, so callers pass the state pnldebug takes after the flip.
    m_frmScale->setDebugMode(onoff);
    guarded([&] {
        log(onoff ? QStringLiteral("Debugmodus aktiviert") : QStringLiteral("Debugmodus Deaktiviert"));
    });
}

void TfrmMain::HelloWorld1Click()
{
    // The negated visibility of pnldebug is its state after GetDebug's flip, which keeps onoff in
    // step with the controls.
    GetDebug(!pnldebug->isVisible());
}

void TfrmMain::btdeleteClick()
{
    // The id goes to deleteSeries as it is, with the language index; reload runs only when it
    // returns true.
    const int id = m_browser.selectedSeriesId();
    bool changed = false;
    guarded([&] { changed = SeriesMaintenance(m_dm).deleteSeries(id, m_state.LanguageIndex); });
    if (changed)
        reload();
}

void TfrmMain::btnprintClick()
{
    const int id = m_browser.selectedSeriesId();
    // Without a selected series there is nothing to print.
    if (id <= 0)
        return;
    // The report gets the selection and the arrow positions currently set on the histogram, so it
    // prints the range the user chose.
    ReportInputs inputs;
    inputs.seriesId = id;
    inputs.selection = m_state;
    inputs.leftArrow = m_histogram.leftArrow();
    inputs.rightArrow = m_histogram.rightArrow();
    int pages = 0;
    // built stays false when the report threw, so a failed report never opens the preview; the
    // wait cursor is restored either way because guarded catches the error.
    bool built = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        guarded([&] {
            pages = WeighingReport(m_dm, m_speicher, m_pictures, inputs).WiegeberichtDrucken();
            built = true;
        });
        QApplication::restoreOverrideCursor();
    }
    if (!built)
        return;
    // FormActivate follows the preview, as showModalWindow does for other windows.
    m_druckVorschau->showReport(pages);
    FormActivate();
}

void TfrmMain::showFlockReport(const FlockRow& flock)
{
    int pages = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // pages stays 0 when the report threw or built nothing, and then no preview opens.
    guarded([&] { pages = FlockReport(m_dm, m_speicher, m_pictures, m_state).build(flock); });
    QApplication::restoreOverrideCursor();
    if (pages > 0)
        m_druckVorschau->showReport(pages);
}

void TfrmMain::verschiebenClick()
{
    const int id = m_browser.selectedSeriesId();
    bool changed = false;
    guarded([&] { changed = SeriesMaintenance(m_dm).moveSeries(id); });
    if (changed)
        reload();
}

void TfrmMain::loeschenClick()
{
    // Without a current row in the weighings grid, 0 is passed as the weighing; the row's _id is
    // read from fd_measurements, so the grid's rows must match that query's rows.
    const QModelIndex current = dbmeasurements->currentIndex();
    const int measurement =
        current.isValid() ? m_dm.fd_measurements.value(current.row(), QStringLiteral("_id")).toInt() : 0;
    bool changed = false;
    guarded(
        [&] { changed = SeriesMaintenance(m_dm).deleteWeighing(m_browser.selectedSeriesId(), measurement); });
    if (changed)
        reload();
}

void TfrmMain::QuentaClick()
{
    const int id = m_browser.selectedSeriesId();
    if (id <= 0)
        return;
    const SeriesExport exporter(m_dm, {m_state.DatenbankData.Anzahl, m_state.statistics, m_state.unit});
    QString path;
    guarded([&] { path = exporter.askFileName(id); });
    // An empty path ends the export before the wait cursor is set, also when askFileName threw.
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded([&] { exporter.write(id, path); });
    QApplication::restoreOverrideCursor();
}

void TfrmMain::ExportImport1Click()
{
    // Export and import work relative to the current directory.
    guarded([this] { DeviceList(m_dm).ExportImport1Click(QDir::currentPath()); });
}

void TfrmMain::btngaustestdataClick()
{
    RandomSource random = RandomSource::fromClock();
    guarded([&] {
        // The newest series is shown afterwards only when generated series came back;
        // Filterauswahl in reload consumes the flag, and an exception leaves it as it was.
        m_showNewestSeries =
            !GaussTestData(m_dm, random).btngaustestdataClick(QDateTime::currentDateTime()).isEmpty();
    });
    reload();
}

void TfrmMain::btntestdataClick()
{
    RandomSource random = RandomSource::fromClock();
    guarded([&] {
        m_showNewestSeries =
            TestData(m_dm, random).btntestdataClick(QDateTime::currentDateTime()).has_value();
    });
    reload();
}

QString TfrmMain::tr(const QString& text) const
{
    // This hides QObject::tr, so tr calls in this class use the program's own translator.
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmMain::log(const QString& line)
{
    m_dm.Protokoll1.Schreiben(line);
}

void TfrmMain::guarded(const std::function<void()>& action)
{
    // Only KorvaError is caught and shown; the caller then goes on with its next step, which is
    // why refresh steps after a guarded call still run.
    try {
        action();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

bool TfrmMain::event(QEvent* e)
{
    // The base class handles the event first, so the window is shown or active before the deferred
    // first activation.
    const bool handled = QMainWindow::event(e);
    // The first showing counts as the first activation too: without a window manager (a kiosk
    // display, a virtual screen) the window is never activated.
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && !m_firstActivationDone)
        QTimer::singleShot(0, this, [this] {
            // Show and WindowActivate may both queue a call before either runs; FormActivate sets
            // the flag at once, so this check lets only the first do the first activation. The
            // zero delay runs it after the current event is done.
            if (!m_firstActivationDone)
                FormActivate();
        });
    return handled;
}

void TfrmMain::closeEvent(QCloseEvent* e)
{
    guarded([this] {
        // A log error is shown but does not stop the window from closing.
        log(QStringLiteral("Programm beendet"));
        log(dashes);
    });
    e->accept();
}

void TfrmMain::showModalWindow(QWidget& window, const std::function<void()>& closed)
{
    // exec blocks until a dialog closes, so `closed` and FormActivate see what the user did there;
    // other widgets are only shown.
    window.setWindowModality(Qt::ApplicationModal);
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->exec();
    else
        window.show();
    if (closed)
        closed();
    FormActivate();
}

void TfrmMain::scale_wageClick()
{
    // The read-out window is branded with the distributor and scale name each time it opens.
    WindowBranding(*m_frmScale).apply(m_state.DistributorCode, m_state.ScaleName, m_dm.home().folder());
    // The flag set in this callback is consumed by Filterauswahl in the FormActivate that
    // showModalWindow runs next.
    showModalWindow(*m_frmScale, [this] {
        // What was just read is what the user wants to see.
        m_showNewestSeries = !m_frmScale->flow().stored().isEmpty();
        guarded([this] { log(QStringLiteral("Waage Einlesen")); });
    });
}

void TfrmMain::FormActivate()
{
    const RepeatedMessageFilter once; // a database that cannot be read fails every step alike
    // first is read before the flag is set, so a queued first-activation call arriving later only
    // does the common refresh.
    const bool first = !m_firstActivationDone;
    if (first) {
        m_firstActivationDone = true;
        m_histogram.applyInterval(2); // 1000 to 2000 g on every start
        const Settings settings = m_dm.settings();
        m_state.DistributorCode = settings.distributor();
        m_state.ScaleName = settings.scaleName();
        // The website menu is hidden only when the cloud setting is exactly "0".
        Websitemenu->menuAction()->setVisible(settings.getCloud() != QStringLiteral("0"));
        m_state.LanguageIndex = m_dm.language().storedIndex();
        FastEnglish->setVisible(settings.language() != QStringLiteral("en"));
        // Without a language file the program runs in German.
        guarded([this] { m_dm.language().load(m_state.LanguageIndex); });
    }
    // Branding and the start lines of the log are redone at every activation, not only the first.
    WindowBranding(*this, LogoWindow::Main, *Image1, &m_upload->progressPanel().logo())
        .apply(m_state.DistributorCode, m_state.ScaleName, m_dm.home().folder());
    guarded([this] {
        log(dashes);
        log(QStringLiteral("Start des Programms"));
    });
    Quenta->setEnabled(true);
    // The language menu is built once; later activations only retranslate.
    if (first)
        SprachItems();
    translate();
    Filterauswahl();
    Filterauswahl2();
    filterauswahl3();
    // The unit is read from the settings at every activation, and the menu checks follow it.
    guarded([this] { m_state.unit.einheitladen(m_dm.settings()); });
    updateUnitChecks();
    schriftgr_anpassen();
    updateStatusText();
}

void TfrmMain::reload()
{
    // Unlike FormActivate, reload reads the series data again and redraws the chart, keeping the
    // selected series through Filterauswahl.
    const RepeatedMessageFilter once;
    // When loading throws, the remaining steps still run with the data already held.
    guarded([this] { loadDBData(); });
    zeichnegrafik();
    Filterauswahl();
    Filterauswahl2();
    filterauswahl3();
    schriftgr_anpassen();
    translate();
    updateStatusText();
}

void TfrmMain::Filterauswahl()
{
    // Every refresh keeps the series the user looks at, so a question that follows (a deletion)
    // is about the series still shown; the newest is selected when it is gone, at the start and
    // after this window's read-out or test data stored series.
    const int selected = m_showNewestSeries ? 0 : m_browser.selectedSeriesId();
    // The flag is cleared before the refresh, so each stored read-out or test data selects the
    // newest series once only. With selected 0, or a series no longer listed, any negative row
    // from rowOf becomes 0 through std::max, the top row.
    m_showNewestSeries = false;
    guarded([this] { m_browser.Filterauswahl(); });
    selectSeriesRow(std::max(0, m_browser.rowOf(selected)));
}

void TfrmMain::selectFirstSeries()
{
    selectSeriesRow(0);
}

void TfrmMain::selectSeriesRow(int row)
{
    // A row past the end, such as row 0 of an empty list, leaves the current index unchanged; the
    // cell handler still runs so the panels follow the list.
    if (row < m_seriesColumns->rowCount())
        dbtestseries->setCurrentIndex(m_seriesColumns->index(row, 0));
    dbtestseriesCellClick();
}

void TfrmMain::Filterauswahl2()
{
    FilterSN();
    FilterStallnr();
}

void TfrmMain::FilterSN()
{
    // The blocker keeps the refill and the reset to the first entry from emitting index changes.
    const QSignalBlocker block(cbfilterbox);
    cbfilterbox->clear();
    cbfilterbox->addItems(m_browser.FilterSN());
    cbfilterbox->setCurrentIndex(0);
}

void TfrmMain::FilterStallnr()
{
    const QSignalBlocker block(cbfilterboxstall);
    cbfilterboxstall->clear();
    cbfilterboxstall->addItems(m_browser.FilterStallnr());
    cbfilterboxstall->setCurrentIndex(0);
}

void TfrmMain::cbfilterboxClick(int entry)
{
    // The entry's index and text both go to the browser; the list then starts at its first series.
    guarded([&] { m_browser.chooseSerialFilter(entry, cbfilterbox->itemText(entry)); });
    selectFirstSeries();
}

void TfrmMain::cbfilterboxstallClick(int entry)
{
    guarded([&] { m_browser.chooseHouseFilter(entry, cbfilterboxstall->itemText(entry)); });
    selectFirstSeries();
}

void TfrmMain::dbtestseriesCellClick()
{
    // An invalid current index becomes row -1 for the browser; visible stays false when select
    // returns false or throws.
    const QModelIndex current = dbtestseries->currentIndex();
    bool visible = false;
    guarded([&] {
        visible = m_browser.select(current.isValid() ? current.row() : -1);
        showStatistics();
    });
    // The chart is drawn outside the guard, so it follows the selection even when the statistics
    // failed.
    zeichnegrafik();
    Pnlstat->setVisible(visible);
    Pnl_Grafik_Anzeige->setVisible(visible);
    pnlMeasurements->setVisible(visible);
    // Deleting and moving a weighing need a series id above 0.
    loeschen->setEnabled(m_browser.selectedSeriesId() > 0);
    verschieben->setEnabled(m_browser.selectedSeriesId() > 0);
}

void TfrmMain::loadDBData()
{
    m_browser.loadDBData();
    showStatistics();
}

void TfrmMain::zeichnegrafik()
{
    // showChart runs even after a failed drawing and shows the images the chart holds.
    guarded([this] { m_chart.zeichnegrafik(m_browser.selectedSeriesId()); });
    showChart();
}

void TfrmMain::showChart()
{
    I_Histo->setPixmap(QPixmap::fromImage(m_chart.histoImage()));
    I_arrow->setPixmap(QPixmap::fromImage(m_chart.arrowImage()));
    for (QWidget* w : std::initializer_list<QWidget*>{pnlpfeilLgerade, pnlpfeilLhoch})
        w->setVisible(m_chart.leftPanelsVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{pnlpfeilRgerade, pnlpfeilRhoch})
        w->setVisible(m_chart.rightPanelsVisible());
}

void TfrmMain::filterauswahl3()
{
    const QSignalBlocker block(tenkg);
    tenkg->clear();
    // The interval list comes from the chart and the entry from the histogram's interval, so the
    // box shows the range drawn.
    tenkg->addItems(m_chart.filterauswahl3());
    tenkg->setCurrentIndex(m_histogram.intervalIndex());
}

void TfrmMain::tenkgClick(int index)
{
    guarded([&] { m_chart.tenkgClick(index); });
    showChart();
}

void TfrmMain::arrowPanelClick(bool left)
{
    guarded([&] { left ? m_chart.pnlpfeilLClick() : m_chart.pnlpfeilRClick(); });
    showChart();
    // The arrows change the histogram interval, so the box is set to the new index with its
    // signals blocked.
    const QSignalBlocker block(tenkg);
    tenkg->setCurrentIndex(m_histogram.intervalIndex());
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == I_Histo && e->type() == QEvent::MouseMove) {
        // The position is in I_Histo's coordinates; adding I_Histo's position and offsetting by 10
        // puts the label right of and above the cursor, e.g. a move at (40, 30) over an image at
        // (100, 200) places it at (150, 220).
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        LB_value->setText(m_chart.hoverText(at.x()));
        LB_value->adjustSize();
        LB_value->move(at.x() + I_Histo->x() + 10, at.y() + I_Histo->y() - 10);
        LB_value->show();
        LB_value->raise();
    } else if (watched == I_Histo && e->type() == QEvent::Leave) {
        LB_value->hide();
    }
    // The event is always passed on, so the image still gets its mouse events.
    return QMainWindow::eventFilter(watched, e);
}

void TfrmMain::showStatistics()
{
    const StatisticsGrid& grid = m_browser.grid();
    // A font size of 0 or less falls back to 15.
    statistikgrid1->setFont(tahomaFont(grid.fontSize > 0 ? grid.fontSize : 15));
    // statistikgrid1 must already hold an item in each of the grid's rows and columns, since item
    // returns null for an empty cell; grid.cell takes the column first.
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
            statistikgrid1->item(r, c)->setText(grid.cell(c, r));
    FitGridColumns({statistikgrid1}, 5);
    lbldate->setText(m_browser.dateText());
    lblMinTime->setText(m_browser.minTimeText());
    lblMaxTime->setText(m_browser.maxTimeText());
    lblmulti->setText(m_browser.multiText());
    lblmulti->setVisible(m_browser.multiVisible());
}

void TfrmMain::einheitspeichern(const QString& unitget)
{
    // The series data is loaded again only when a series with values is selected, so its
    // statistics appear in the new unit.
    guarded([&] {
        Settings settings = m_dm.settings();
        m_state.unit.einheitspeichern(unitget, settings);
        updateUnitChecks();
        if (m_browser.selectedSeriesId() > 0 && m_state.DatenbankData.Anzahl > 0)
            loadDBData();
    });
}

void TfrmMain::Gramm1Click()
{
    // The stored unit is read before saving gram; both unit handlers reload afterwards to redraw
    // in the new unit.
    guarded([this] { m_state.unit.einheitladen(m_dm.settings()); });
    einheitspeichern(QStringLiteral("g"));
    reload();
}

void TfrmMain::lbs1Click()
{
    einheitspeichern(QStringLiteral("lbs"));
    reload();
}

void TfrmMain::updateUnitChecks()
{
    Gramm1->setChecked(m_state.unit.grammChecked);
    lbs1->setChecked(m_state.unit.lbsChecked);
}

void TfrmMain::bnthordeClick()
{
    const int id = m_browser.selectedSeriesId();
    // A selected series' data is loaded for the check-in window; without one the window opens with
    // what it held.
    if (id > 0)
        guarded([&] { m_browser.testseriesdata(id); });
    showModalWindow(*m_frmhordecheckin);
}

void TfrmMain::RManualClick()
{
    // The manual is looked up in the current directory, which can differ from the program's
    // folder.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("Manual"))));
}

void TfrmMain::SprachItems()
{
    // Deleting the earlier actions removes them from the menu, so rebuilding never doubles the
    // entries.
    qDeleteAll(m_languageEntries);
    m_languageEntries.clear();
    const QStringList& names = m_dm.Translator1.languages();
    // The entry at position i stands for the translator's language i; SpracheSetzen and
    // SpracheSetzen2 index m_languageEntries by language on this basis.
    for (int i = 0; i < names.size(); ++i) {
        QAction* entry = Sprache1->addAction(names[i]);
        entry->setObjectName(QStringLiteral("Sprache%1").arg(i));
        entry->setCheckable(true);
        entry->setChecked(i == m_state.LanguageIndex);
        entry->setIcon(languageFlag(i));
        connect(entry, &QAction::triggered, this, [this, entry] { SpracheSetzen(*entry); });
        m_languageEntries << entry;
    }
    Sprache1->setIcon(languageFlag(m_state.LanguageIndex));
    if (!names.isEmpty()) // without a language file there is nothing to load
        guarded([this] { m_dm.language().load(m_state.LanguageIndex); });
    updateStatusText();
}

void TfrmMain::SpracheSetzen(const QAction& entry)
{
    // The menu may have put an accelerator into the caption.
    const QString caption = QString(entry.text()).remove(u'&');
    const QStringList& names = m_dm.Translator1.languages();
    // Each entry is checked only when its language matches; with no match the index stays and
    // every entry is unchecked.
    for (int i = 0; i < names.size(); ++i) {
        const bool match = names[i] == caption;
        if (match) {
            m_state.LanguageIndex = i;
            guarded([&] { m_dm.language().choose(i); });
            reload();
        }
        if (i < m_languageEntries.size())
            m_languageEntries[i]->setChecked(match);
    }
    Sprache1->setIcon(languageFlag(m_state.LanguageIndex));
    // FastEnglish is offered only while another language is set.
    FastEnglish->setVisible(m_state.LanguageIndex != Language::English);
    if (m_browser.selectedSeriesId() > 0 && m_state.DatenbankData.Anzahl > 0)
        reload();
}

void TfrmMain::FastEnglishClick()
{
    if (m_state.LanguageIndex == Language::English)
        return;
    m_state.LanguageIndex = Language::English;
    SpracheSetzen2();
    FastEnglish->hide();
}

void TfrmMain::SpracheSetzen2()
{
    // All entries are unchecked, then the English one is checked if the menu has that many
    // entries.
    for (QAction* entry : std::as_const(m_languageEntries))
        entry->setChecked(false);
    guarded([this] { m_dm.language().choose(m_state.LanguageIndex); });
    translate();
    if (m_languageEntries.size() > Language::English)
        m_languageEntries[Language::English]->setChecked(true);
    Sprache1->setIcon(languageFlag(Language::English));
    // Filters and data are refreshed only when a series with values is selected.
    if (m_browser.selectedSeriesId() > 0 && m_state.DatenbankData.Anzahl > 0) {
        FilterStallnr();
        FilterSN();
        guarded([this] { loadDBData(); });
    }
    // Also without a series, or the sizes of the language before would stay.
    schriftgr_anpassen();
}

void TfrmMain::translate()
{
    retranslateUi([this](const QString& text) { return tr(text); }, m_state.ScaleName);
    tr(m_state.unit.WeightUnit);
    // Column widths are fitted again, since translated titles can be wider.
    fitWeighingColumns();
    updateStatusText();
}

void TfrmMain::schriftgr_anpassen()
{
    // Russian gets smaller fonts throughout; English with pounds shrinks only the date and time
    // labels. For example Russian gives 14 on the top bar and 13 on those labels, English with lbs
    // 18 and 14, any other case 18 and 15.
    const bool russian = m_state.LanguageIndex == Language::Russian;
    const bool englishPounds =
        m_state.LanguageIndex == Language::English && m_state.unit.WeightUnit == QStringLiteral("lbs");
    const int topBar = russian ? 14 : 18;
    for (QWidget* w : std::initializer_list<QWidget*>{scale_wage, btnprint, btdelete, lblsn, lblstallnr,
                                                      lblintervall, bnthorde})
        w->setFont(tahomaFont(topBar));
    const int small = russian ? 13 : (englishPounds ? 14 : 15);
    for (QLabel* l : {lbldate, lblMinTime, lblMaxTime})
        l->setFont(tahomaFont(small));
    for (QTableView* grid : {dbtestseries, dbmeasurements}) {
        grid->setFont(tahomaFont(russian ? 10 : 11));
        grid->horizontalHeader()->setFont(tahomaFont(russian ? 13 : 16));
    }
    // The header font just changed, so the column widths follow it.
    fitWeighingColumns();
}

// The weighings grid's narrow columns grow with their translated titles.
void TfrmMain::fitWeighingColumns()
{
    const QFontMetrics titles(dbmeasurements->horizontalHeader()->font());
    // Each of columns 0, 2 and 3 gets its minimum width, or its title's width plus 16 px when that
    // is more; a 100 px title in column 2 gives 116, a 50 px one gives 90. Other columns keep
    // their widths.
    for (const auto& [c, width] : {std::pair{0, 60}, std::pair{2, 90}, std::pair{3, 90}}) {
        const QString title = m_measurementColumns->headerData(c, Qt::Horizontal).toString();
        dbmeasurements->setColumnWidth(c, std::max(width, titles.horizontalAdvance(title) + 16));
    }
}

void TfrmMain::updateStatusText()
{
    // The first panel shows the version with translated words.
    m_statusPanels[0]->setText(versionText(tr(QStringLiteral("Version")), tr(QStringLiteral("vom"))));
    // The second panel warns of the flocks in their houses that need a look.
    m_alarms.clear();
    // m_alarms was cleared first, so a failed alarm read leaves no stale warnings.
    guarded([&] {
        m_alarms =
            FlockAlarms::statusLine(m_dm.con(), AlarmLimits::read(m_dm.settings()), QDate::currentDate(),
                                    [this](const QString& text) { return tr(text); });
    });
    showStatusWarnings();
}

void TfrmMain::showStatusWarnings()
{
    // Called from updateStatusText and from the log's failure listener; the listener path reuses
    // m_alarms from the last status refresh instead of reading the database.
    QStringList warnings;
    // A log failure comes first, then the alarms, joined by a dash; the tooltip holds the same
    // text for when the panel cuts it off.
    if (!m_dm.Protokoll1.failure().isEmpty())
        warnings << tr(QStringLiteral("Das Tagesprotokoll wird nicht geschrieben: %1"))
                        .arg(m_dm.Protokoll1.failure());
    if (!m_alarms.isEmpty())
        warnings << m_alarms;
    const QString text = warnings.join(QStringLiteral(" \u2014 "));
    m_statusPanels[1]->setText(text);
    m_statusPanels[1]->setToolTip(text);
}
