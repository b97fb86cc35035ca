#include "TfrmMain.h"

#include "FieldColumnModel.h"
#include "GridColumns.h"
#include "LanguageFlags.h"
#include "PanelDragger.h"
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
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A small red arrow for the range panels: pointing left or right, flat or rising.
QImage smallArrow(bool left, bool up)
{
    QImage image(40, 22, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    QPolygonF arrow{{2, 11}, {14, 2}, {14, 7}, {38, 7}, {38, 15}, {14, 15}, {14, 20}};
    QTransform t;
    if (!left)
        t = QTransform(-1, 0, 0, 1, 40, 0);
    if (up)
        t = QTransform().translate(20, 11).rotate(left ? 30 : -30).translate(-20, -11) * t;
    p.drawPolygon(t.map(arrow));
    return image;
}

const QString dashes = QStringLiteral("-----------------------------------------------------");
const QString tahoma = QStringLiteral("Tahoma");

QFont tahomaFont(int size, bool bold = false)
{
    QFont f(tahoma, size);
    f.setBold(bold);
    return f;
}

QLabel* captionLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QTableView* gridView(QWidget* parent, const QString& name)
{
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->verticalHeader()->setMinimumWidth(12);
    view->setAlternatingRowColors(false);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

} // namespace

TfrmMain::TfrmMain(Tdm& dm, SelectionState& state, const QString& reportFile, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_state(state), m_browser(dm, state), m_histogram(state.unit),
      m_chart(m_histogram, dm.con(), state, [this](const QString& text) { return tr(text); }),
      m_frmScale(new TfrmScale(dm, this)), m_frmAbout(new TfrmAbout(dm, state, this)),
      m_druckVorschau(new TDruckVorschau(m_speicher, m_pictures, dm.home(), reportFile, this)),
      m_frmLogo(new TfrmLogo(dm, state, this)), m_frmhordecheckin(new Tfrmhordecheckin(dm, state, this)),
      m_frmhouseslist(new Tfrmhouseslist(dm, this))
{
    setObjectName(QStringLiteral("frmMain"));
    TfrmHorde& frmHorde = m_frmhordecheckin->frmHorde();
    auto growth = std::make_unique<GrowthFlockWindow>(frmHorde, dm, state);
    growth->setReport([this](const FlockRow& flock) { showFlockReport(flock); });
    frmHorde.setAddition(std::move(growth));
    setFont(tahomaFont(10));
    // Printed pages show the chart as it is when they are drawn, also pages read from a file.
    m_pictures.setSource(PicturePool::Histogram, [this] { return m_chart.histoImage(); });
    m_pictures.setSource(PicturePool::TrendArrows, [this] { return m_chart.arrowImage(); });
    setMinimumWidth(1316);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTopBar(central);
    buildClientArea(central);
    setCentralWidget(central);
    buildMenu();
    buildStatusBar();
    connectUpload();

    resize(1316, 860);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_firstActivationDone = false;
}

void TfrmMain::buildTopBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("pnlTop"));
    bar->setFixedHeight(68);
    bar->setAutoFillBackground(true);
    QPalette cream = bar->palette();
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    bar->setPalette(cream);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(8);

    const auto button = [&](QPushButton*& b, const QString& name) {
        b = new QPushButton(bar);
        b->setObjectName(name);
        b->setMinimumHeight(54);
        row->addWidget(b);
    };
    button(scale_wage, QStringLiteral("scale_wage"));
    Quenta = new QToolButton(bar);
    Quenta->setObjectName(QStringLiteral("Quenta"));
    Quenta->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Quenta->setIconSize(QSize(36, 36));
    Quenta->setAutoRaise(true);
    row->addWidget(Quenta);
    button(btnprint, QStringLiteral("btnprint"));
    button(btdelete, QStringLiteral("btdelete"));
    button(bnthorde, QStringLiteral("bnthorde"));

    const auto filter = [&](QLabel*& label, QComboBox*& box, const QString& labelName,
                            const QString& boxName) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        label = captionLabel(bar, labelName);
        box = new QComboBox(bar);
        box->setObjectName(boxName);
        box->setMinimumWidth(130);
        box->setFont(tahomaFont(11));
        column->addWidget(label);
        column->addWidget(box);
        row->addLayout(column);
    };
    filter(lblstallnr, cbfilterboxstall, QStringLiteral("lblstallnr"), QStringLiteral("cbfilterboxstall"));
    filter(lblsn, cbfilterbox, QStringLiteral("lblsn"), QStringLiteral("cbfilterbox"));
    filter(lblintervall, tenkg, QStringLiteral("lblintervall"), QStringLiteral("tenkg"));
    autointervall = new QCheckBox(bar);
    autointervall->setObjectName(QStringLiteral("autointervall"));
    autointervall->hide();

    FastEnglish = new QToolButton(bar);
    FastEnglish->setObjectName(QStringLiteral("FastEnglish"));
    FastEnglish->setIcon(languageFlag(Language::English));
    FastEnglish->setIconSize(QSize(36, 24));
    FastEnglish->setAutoRaise(true);
    row->addWidget(FastEnglish);
    cbSprachen = new QComboBox(bar);
    cbSprachen->setObjectName(QStringLiteral("cbSprachen"));
    cbSprachen->hide();
    debugg = new QPushButton(bar);
    debugg->setObjectName(QStringLiteral("debugg"));
    debugg->hide();

    row->addStretch(1);
    Image1 = new QLabel(bar);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(261, 60);
    row->addWidget(Image1);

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
    connect(debugg, &QPushButton::clicked, this,
            [this] { m_actions.value(QStringLiteral("HelloWorld1"))->trigger(); });

    parent->layout()->addWidget(bar);
}

void TfrmMain::buildClientArea(QWidget* parent)
{
    auto* client = new QWidget(parent);
    client->setObjectName(QStringLiteral("pnlClient"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    // Upper part: series grid and statistics panel.
    auto* upper = new QWidget(client);
    upper->setFixedHeight(200);
    auto* upperRow = new QHBoxLayout(upper);
    upperRow->setContentsMargins(0, 0, 0, 0);
    dbtestseries = gridView(upper, QStringLiteral("dbtestseries"));
    dbtestseries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    m_seriesColumns =
        new FieldColumnModel(m_dm.fd_testseries,
                             {{QStringLiteral("date(t.date)"), QStringLiteral("Datum")},
                              {QStringLiteral("description"), QStringLiteral("Herde")},
                              {QStringLiteral("dev_sn"), QStringLiteral("Seriennummer"), right},
                              {QStringLiteral("farms_id"), QStringLiteral("Farm-Nr")},
                              {QStringLiteral("houses_id"), QStringLiteral("Stall-Nr")},
                              {QStringLiteral("testseries_id"), QStringLiteral("Messreihen-Nr")},
                              {QStringLiteral("farms_id"), QStringLiteral("farms_id")},
                              {QStringLiteral("_id"), QStringLiteral("_id")}},
                             this);
    dbtestseries->setModel(m_seriesColumns);
    const int seriesWidths[] = {88, 80, 144, 0, 100, 171, 0, 0};
    for (int c = 0; c < 8; ++c) {
        dbtestseries->setColumnWidth(c, seriesWidths[c]);
        dbtestseries->setColumnHidden(c, seriesWidths[c] == 0);
    }
    upperRow->addWidget(dbtestseries, 1);

    Pnlstat = new QWidget(upper);
    Pnlstat->setObjectName(QStringLiteral("Pnlstat"));
    auto* statColumn = new QVBoxLayout(Pnlstat);
    statColumn->setContentsMargins(4, 0, 4, 0);
    gbstatistic = new QGroupBox(Pnlstat);
    gbstatistic->setObjectName(QStringLiteral("gbstatistic"));
    gbstatistic->setFont(tahomaFont(10, true));
    auto* gbLayout = new QVBoxLayout(gbstatistic);
    statistikgrid1 = new QTableWidget(4, 5, gbstatistic);
    statistikgrid1->setObjectName(QStringLiteral("statistikgrid1"));
    statistikgrid1->horizontalHeader()->hide();
    statistikgrid1->verticalHeader()->hide();
    statistikgrid1->setShowGrid(false);
    statistikgrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    statistikgrid1->setSelectionMode(QAbstractItemView::NoSelection);
    statistikgrid1->setFocusPolicy(Qt::NoFocus);
    statistikgrid1->setFrameShape(QFrame::NoFrame);
    statistikgrid1->setFont(tahomaFont(15));
    statistikgrid1->verticalHeader()->setDefaultSectionSize(28);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            statistikgrid1->setItem(r, c, new QTableWidgetItem);
    gbLayout->addWidget(statistikgrid1);
    statColumn->addWidget(gbstatistic, 1);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(16);
    lbldate = captionLabel(Pnlstat, QStringLiteral("lbldate"));
    lblMinTime = captionLabel(Pnlstat, QStringLiteral("lblMinTime"));
    lblMaxTime = captionLabel(Pnlstat, QStringLiteral("lblMaxTime"));
    lblmulti = captionLabel(Pnlstat, QStringLiteral("lblmulti"));
    lblmulti->setStyleSheet(QStringLiteral("color: #b00000"));
    lblmulti->hide();
    for (QLabel* l : {lbldate, lblMinTime, lblMaxTime})
        timeRow->addWidget(l);
    timeRow->addStretch(1);
    timeRow->addWidget(lblmulti);
    statColumn->addLayout(timeRow);
    upperRow->addWidget(Pnlstat, 1);
    column->addWidget(upper);

    // Lower part: weighings grid and chart panel.
    auto* lower = new QWidget(client);
    auto* lowerRow = new QHBoxLayout(lower);
    lowerRow->setContentsMargins(0, 0, 0, 0);
    pnlMeasurements = new QWidget(lower);
    pnlMeasurements->setObjectName(QStringLiteral("pnlMeasurements"));
    auto* measureColumn = new QVBoxLayout(pnlMeasurements);
    measureColumn->setContentsMargins(0, 0, 0, 0);
    dbmeasurements = gridView(pnlMeasurements, QStringLiteral("dbmeasurements"));
    dbmeasurements->setSelectionMode(QAbstractItemView::SingleSelection);
    m_measurementColumns = new FieldColumnModel(m_dm.fd_measurements,
                                                {{QStringLiteral("number"), QStringLiteral("Nr.")},
                                                 {QStringLiteral("timestamp"), QStringLiteral("Zeitstempel")},
                                                 {QStringLiteral("value"), QStringLiteral("Gewicht"), right},
                                                 {QStringLiteral("mt"), QStringLiteral("Multitier"), right}},
                                                this);
    dbmeasurements->setModel(m_measurementColumns);
    dbmeasurements->setColumnWidth(0, 60);
    dbmeasurements->setColumnWidth(1, 168);
    dbmeasurements->setColumnWidth(2, 90);
    dbmeasurements->setColumnWidth(3, 90);
    dbmeasurements->setContextMenuPolicy(Qt::ActionsContextMenu);
    loeschen = new QAction(dbmeasurements);
    loeschen->setObjectName(QStringLiteral("loeschen"));
    dbmeasurements->addAction(loeschen);
    connect(loeschen, &QAction::triggered, this, [this] { loeschenClick(); });
    measureColumn->addWidget(dbmeasurements);
    lowerRow->addWidget(pnlMeasurements, 1);

    Pnl_Grafik_Anzeige = new QWidget(lower);
    Pnl_Grafik_Anzeige->setObjectName(QStringLiteral("Pnl_Grafik_Anzeige"));
    auto* chartColumn = new QVBoxLayout(Pnl_Grafik_Anzeige);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    // The small red arrow panels beside the range: the left pair goes to smaller birds, the right
    // pair to heavier ones.
    auto* arrows = new QHBoxLayout;
    const auto arrowPanel = [&](QToolButton*& b, const QString& name, bool left, bool up) {
        b = new QToolButton(Pnl_Grafik_Anzeige);
        b->setObjectName(name);
        b->setIcon(QPixmap::fromImage(smallArrow(left, up)));
        b->setIconSize(QSize(40, 22));
        b->setAutoRaise(true);
        // The row keeps its height without arrows, so the histogram below never jumps.
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, left] { arrowPanelClick(left); });
    };
    arrowPanel(pnlpfeilLgerade, QStringLiteral("pnlpfeilLgerade"), true, false);
    arrowPanel(pnlpfeilLhoch, QStringLiteral("pnlpfeilLhoch"), true, true);
    arrowPanel(pnlpfeilRhoch, QStringLiteral("pnlpfeilRhoch"), false, true);
    arrowPanel(pnlpfeilRgerade, QStringLiteral("pnlpfeilRgerade"), false, false);
    arrows->addWidget(pnlpfeilLgerade);
    arrows->addWidget(pnlpfeilLhoch);
    arrows->addStretch(1);
    arrows->addWidget(pnlpfeilRhoch);
    arrows->addWidget(pnlpfeilRgerade);
    I_arrow = captionLabel(Pnl_Grafik_Anzeige, QStringLiteral("I_arrow"));
    I_arrow->setFixedHeight(HistogramChart::ArrowHeight);
    I_Histo = captionLabel(Pnl_Grafik_Anzeige, QStringLiteral("I_Histo"));
    I_Histo->setFixedSize(HistogramChart::MinimumSize);
    I_Histo->setMouseTracking(true);
    I_Histo->installEventFilter(this);
    LB_value = captionLabel(Pnl_Grafik_Anzeige, QStringLiteral("LB_value"));
    LB_value->setStyleSheet(QStringLiteral("background: #ffffe0; border: 1px solid #808080;"));
    LB_value->hide();
    chartColumn->addLayout(arrows);
    chartColumn->addWidget(I_arrow);
    chartColumn->addWidget(I_Histo);
    chartColumn->addStretch(1);
    lowerRow->addWidget(Pnl_Grafik_Anzeige);
    column->addWidget(lower, 1);
    parent->layout()->addWidget(client);

    // Floating panels, moved by the mouse; shown by the debug mode and the upload.
    buildDebugPanel();
    pnlprogress = new QFrame(this);
    pnlprogress->setObjectName(QStringLiteral("pnlprogress"));
    pnlprogress->hide();
    new PanelDragger(*pnlprogress);

    connect(dbtestseries, &QTableView::clicked, this, [this] { dbtestseriesCellClick(); });
    connect(dbtestseries->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.isValid() && current.row() != previous.row())
                    dbtestseriesCellClick();
            });
}

void TfrmMain::buildDebugPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnldebug"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(panel);
    lbldebug = captionLabel(panel, QStringLiteral("lbldebug"));
    column->addWidget(lbldebug);
    const auto button = [&](const QString& name, const QString& text, bool visible) {
        auto* b = new QPushButton(text, panel);
        b->setObjectName(name);
        b->setVisible(visible);
        column->addWidget(b);
        return b;
    };
    // The first three only appear with the debug mode; the others belong to the panel itself.
    btnTestData = button(QStringLiteral("btnTestData"), QStringLiteral("TestData"), false);
    btntranslator = button(QStringLiteral("btntranslator"), QStringLiteral("Translator"), false);
    btnMySql = button(QStringLiteral("btnMySql"), QStringLiteral("MYSQL"), false);
    QPushButton* gaustest = button(QStringLiteral("btnGaustest"), QStringLiteral("Gaustest"), true);
    button(QStringLiteral("btnAddDevice"), QStringLiteral("Gerät hinzufügen"), true);
    button(QStringLiteral("btnTest"), QStringLiteral("btn test"), true);
    QPushButton* wipe = button(QStringLiteral("Button6"), QStringLiteral("DeleteALLDB"), true);
    QPushButton* commandA = button(QStringLiteral("btnKomandoA"), QStringLiteral("Komando A"), true);
    button(QStringLiteral("btnSwapDis"), QStringLiteral("Swap Dis"), true);
    panel->adjustSize();
    panel->move(420, 260);
    panel->hide();
    pnldebug = panel;
    new PanelDragger(*pnldebug);

    connect(wipe, &QPushButton::clicked, this, [this] {
        guarded([this] { SeriesMaintenance(m_dm).wipeAll(); });
        reload();
    });
    connect(gaustest, &QPushButton::clicked, this, [this] { btngaustestdataClick(); });
    connect(btnTestData, &QPushButton::clicked, this, [this] { btntestdataClick(); });
    connect(commandA, &QPushButton::clicked, this,
            [this] { m_frmScale->link().send_command(ScaleCommand::bluetoothTest(1, 1)); });
    connect(btntranslator, &QPushButton::clicked, this, [this] {
        FormularAnzeigen(m_dm.Translator1, this);
        translate();
    });
}

void TfrmMain::connectUpload()
{
    m_upload = new UploadMenu(m_dm, *pnlprogress, this);
    connect(m_actions.value(QStringLiteral("uploadcloud")), &QAction::triggered, this, [this] {
        guarded([this] { m_upload->uploadcloudClick(); });
        reload();
    });
    connect(m_actions.value(QStringLiteral("uploadserver")), &QAction::triggered, this, [this] {
        if (m_upload->uploadserverClick())
            showModalWindow(m_upload->frmDBcheckin());
    });
    connect(pnldebug->findChild<QPushButton*>(QStringLiteral("btnAddDevice")), &QPushButton::clicked, this,
            [this] { showModalWindow(m_upload->frmCloudGeraet()); });
    connect(pnldebug->findChild<QPushButton*>(QStringLiteral("btnTest")), &QPushButton::clicked, this,
            [this] {
                guarded([this] { m_upload->Button1Click(); });
                reload();
            });
}

void TfrmMain::GetDebug(bool onoff)
{
    // Each control flips, so switching off restores exactly what switching on changed.
    for (QWidget* w : std::initializer_list<QWidget*>{btnTestData, btntranslator, btnMySql, pnldebug})
        w->setVisible(!w->isVisible());
    QAction* translatorEntry = m_actions.value(QStringLiteral("translator2"));
    translatorEntry->setVisible(!translatorEntry->isVisible());
    pnldebug->raise();
    m_frmScale->setDebugMode(onoff);
    guarded([&] {
        log(onoff ? QStringLiteral("Debugmodus aktiviert") : QStringLiteral("Debugmodus Deaktiviert"));
    });
}

void TfrmMain::HelloWorld1Click()
{
    GetDebug(!pnldebug->isVisible());
}

void TfrmMain::btdeleteClick()
{
    const int id = m_browser.selectedSeriesId();
    const QModelIndex current = dbtestseries->currentIndex();
    const int number = current.isValid()
                           ? m_dm.fd_testseries.value(current.row(), QStringLiteral("testseries_id")).toInt()
                           : 0;
    bool changed = false;
    guarded([&] { changed = SeriesMaintenance(m_dm).deleteSeries(id, number, m_state.LanguageIndex); });
    if (changed)
        reload();
}

void TfrmMain::btnprintClick()
{
    const int id = m_browser.selectedSeriesId();
    if (id <= 0)
        return;
    ReportInputs inputs;
    inputs.seriesId = id;
    inputs.selection = m_state;
    inputs.leftArrow = m_histogram.leftArrow();
    inputs.rightArrow = m_histogram.rightArrow();
    int pages = 0;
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
    m_druckVorschau->showReport(pages);
    FormActivate();
}

void TfrmMain::showFlockReport(const FlockRow& flock)
{
    int pages = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded([&] { pages = FlockReport(m_dm, m_speicher, m_pictures, m_state).build(flock); });
    QApplication::restoreOverrideCursor();
    if (pages > 0)
        m_druckVorschau->showReport(pages);
}

void TfrmMain::loeschenClick()
{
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
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded([&] { exporter.write(id, path); });
    QApplication::restoreOverrideCursor();
}

void TfrmMain::ExportImport1Click()
{
    guarded([this] { DeviceList(m_dm).ExportImport1Click(QDir::currentPath()); });
}

void TfrmMain::btngaustestdataClick()
{
    RandomSource random = RandomSource::fromClock();
    guarded([&] { GaussTestData(m_dm, random).btngaustestdataClick(QDateTime::currentDateTime()); });
    reload();
}

void TfrmMain::btntestdataClick()
{
    RandomSource random = RandomSource::fromClock();
    guarded([&] { TestData(m_dm, random).btntestdataClick(QDateTime::currentDateTime()); });
    reload();
}

void TfrmMain::buildMenu()
{
    QMenuBar* bar = menuBar();
    const auto action = [&](QMenu* menu, const QString& name, const QString& caption, bool visible = true) {
        QAction* a = menu ? menu->addAction(caption) : bar->addAction(caption);
        a->setObjectName(name);
        a->setVisible(visible);
        m_actions.insert(name, a);
        return a;
    };
    const auto submenu = [&](QMenu* menu, const QString& name, const QString& caption, bool visible = true) {
        QMenu* m = menu ? menu->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        m->menuAction()->setVisible(visible);
        m_actions.insert(name, m->menuAction());
        return m;
    };

    QAction* helloWorld =
        action(nullptr, QStringLiteral("HelloWorld1"), QStringLiteral("Hello World"), false);
    helloWorld->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    // Qt switches the shortcut of a hidden entry off, so the key gets one of its own that works
    // while the entry stays hidden.
    auto* debugKey = new QShortcut(helloWorld->shortcut(), this);
    connect(debugKey, &QShortcut::activated, helloWorld, &QAction::trigger);
    action(nullptr, QStringLiteral("translator2"), QStringLiteral("translator"), false);
    QMenu* archiv = submenu(nullptr, QStringLiteral("Archiv1"), QStringLiteral("Archiv"), false);
    action(archiv, QStringLiteral("EinzelnArchivieren"), QStringLiteral("Einzeln Archivieren"));
    action(archiv, QStringLiteral("AllesArchivieren"), QStringLiteral("Alles Archivieren"));

    Einstellungen = submenu(nullptr, QStringLiteral("Einstellungen"), QStringLiteral("Einstellungen"));
    Sprache1 = submenu(Einstellungen, QStringLiteral("Sprache1"), QStringLiteral("Sprache"));
    QMenu* druckoptionen =
        submenu(Einstellungen, QStringLiteral("Druckoptionen"), QStringLiteral("Druckoptionen"));
    action(druckoptionen, QStringLiteral("Logo"), QStringLiteral("Logo"));
    Websitemenu = submenu(Einstellungen, QStringLiteral("Websitemenu"), QStringLiteral("Upload"));
    action(Websitemenu, QStringLiteral("uploadserver"), QStringLiteral("Server"), false);
    action(Websitemenu, QStringLiteral("uploadcloud"), QStringLiteral("Cloud"));
    QMenu* einheit = submenu(Einstellungen, QStringLiteral("Einheit1"), QStringLiteral("Einheit"));
    Gramm1 = action(einheit, QStringLiteral("Gramm1"), QStringLiteral("Gramm"));
    lbs1 = action(einheit, QStringLiteral("lbs1"), QStringLiteral("lbs"));
    Gramm1->setCheckable(true);
    lbs1->setCheckable(true);
    action(Einstellungen, QStringLiteral("ExportImport1"), QStringLiteral("Export/Import"), false);
    action(Einstellungen, QStringLiteral("Stallbezeichnung1"), QStringLiteral("Stallbezeichnung"), false);
    action(Einstellungen, QStringLiteral("Kkenwiegung1"), QStringLiteral("Kükenwiegung"));
    QMenu* datenbank =
        submenu(Einstellungen, QStringLiteral("Datenbank1"), QStringLiteral("Datenbank"), false);
    action(datenbank, QStringLiteral("Aktualisieren1"), QStringLiteral("Aktualisieren"));
    action(datenbank, QStringLiteral("Backup1"), QStringLiteral("Backup"));
    QMenu* help = submenu(nullptr, QStringLiteral("helpcenter"), QStringLiteral("?"));
    action(help, QStringLiteral("About1"), QStringLiteral("About"));
    action(help, QStringLiteral("RManual"), QStringLiteral("Manual"));

    connect(helloWorld, &QAction::triggered, this, [this] { HelloWorld1Click(); });
    connect(m_actions.value(QStringLiteral("translator2")), &QAction::triggered, this, [this] {
        FormularAnzeigen(m_dm.Translator1, this);
        translate();
    });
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
        auto* frm = findChild<TfrmKucken*>();
        showModalWindow(frm ? *frm : *new TfrmKucken(m_dm, this));
    });
}

void TfrmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 2; ++i) {
        m_statusPanels[i] = new QLabel(bar);
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (i == 1)
            m_statusPanels[i]->setStyleSheet(QStringLiteral("color: #FF0000"));
        bar->addWidget(m_statusPanels[i], 1); // equal stretch: each half of the window
    }
}

QString TfrmMain::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmMain::log(const QString& line)
{
    m_dm.Protokoll1.Schreiben(line);
}

void TfrmMain::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

bool TfrmMain::event(QEvent* e)
{
    const bool handled = QMainWindow::event(e);
    // The first showing counts as the first activation too: without a window manager (a kiosk
    // display, a virtual screen) the window is never activated.
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && !m_firstActivationDone)
        QTimer::singleShot(0, this, [this] {
            if (!m_firstActivationDone)
                FormActivate();
        });
    return handled;
}

void TfrmMain::closeEvent(QCloseEvent* e)
{
    guarded([this] {
        log(QStringLiteral("Programm beendet"));
        log(dashes);
    });
    e->accept();
}

void TfrmMain::showModalWindow(QWidget& window, const std::function<void()>& closed)
{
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
    WindowBranding(*m_frmScale).apply(m_state.DistributorCode, m_state.ScaleName, m_dm.home().folder());
    showModalWindow(*m_frmScale, [this] { guarded([this] { log(QStringLiteral("Waage Einlesen")); }); });
}

void TfrmMain::FormActivate()
{
    const RepeatedMessageFilter once; // a database that cannot be read fails every step alike
    const bool first = !m_firstActivationDone;
    if (first) {
        m_firstActivationDone = true;
        m_histogram.applyInterval(2); // 1000 to 2000 g on every start
        const Settings settings = m_dm.settings();
        m_state.DistributorCode = settings.distributor();
        m_state.ScaleName = settings.scaleName();
        Websitemenu->menuAction()->setVisible(settings.getCloud() != QStringLiteral("0"));
        m_state.LanguageIndex = m_dm.language().storedIndex();
        FastEnglish->setVisible(settings.language() != QStringLiteral("en"));
        // Without a language file the program runs in German.
        guarded([this] { m_dm.language().load(m_state.LanguageIndex); });
    }
    WindowBranding(*this, LogoWindow::Main, *Image1, &m_upload->progressPanel().logo())
        .apply(m_state.DistributorCode, m_state.ScaleName, m_dm.home().folder());
    guarded([this] {
        log(dashes);
        log(QStringLiteral("Start des Programms"));
    });
    Quenta->setEnabled(true);
    if (first)
        SprachItems();
    translate();
    Filterauswahl();
    Filterauswahl2();
    filterauswahl3();
    guarded([this] { m_state.unit.einheitladen(m_dm.settings()); });
    updateUnitChecks();
    schriftgr_anpassen();
    updateStatusText();
}

void TfrmMain::reload()
{
    const RepeatedMessageFilter once;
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
    guarded([this] { m_browser.Filterauswahl(); });
    selectFirstSeries();
}

void TfrmMain::selectFirstSeries()
{
    if (m_seriesColumns->rowCount() > 0)
        dbtestseries->setCurrentIndex(m_seriesColumns->index(0, 0));
    dbtestseriesCellClick();
}

void TfrmMain::Filterauswahl2()
{
    FilterSN();
    FilterStallnr();
}

void TfrmMain::FilterSN()
{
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
    const QModelIndex current = dbtestseries->currentIndex();
    bool visible = false;
    guarded([&] {
        visible = m_browser.select(current.isValid() ? current.row() : -1);
        showStatistics();
    });
    zeichnegrafik();
    Pnlstat->setVisible(visible);
    Pnl_Grafik_Anzeige->setVisible(visible);
    pnlMeasurements->setVisible(visible);
    loeschen->setEnabled(m_browser.selectedSeriesId() > 0);
}

void TfrmMain::loadDBData()
{
    m_browser.loadDBData();
    showStatistics();
}

void TfrmMain::zeichnegrafik()
{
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
    const QSignalBlocker block(tenkg);
    tenkg->setCurrentIndex(m_histogram.intervalIndex());
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == I_Histo && e->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        LB_value->setText(m_chart.hoverText(at.x()));
        LB_value->adjustSize();
        LB_value->move(at.x() + I_Histo->x() + 10, at.y() + I_Histo->y() - 10);
        LB_value->show();
        LB_value->raise();
    } else if (watched == I_Histo && e->type() == QEvent::Leave) {
        LB_value->hide();
    }
    return QMainWindow::eventFilter(watched, e);
}

void TfrmMain::showStatistics()
{
    const StatisticsGrid& grid = m_browser.grid();
    statistikgrid1->setFont(tahomaFont(grid.fontSize > 0 ? grid.fontSize : 15));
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
    if (id > 0)
        guarded([&] { m_browser.testseriesdata(id); });
    showModalWindow(*m_frmhordecheckin);
}

void TfrmMain::RManualClick()
{
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("Manual"))));
}

void TfrmMain::SprachItems()
{
    qDeleteAll(m_languageEntries);
    m_languageEntries.clear();
    const QStringList& names = m_dm.Translator1.languages();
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
    for (QAction* entry : std::as_const(m_languageEntries))
        entry->setChecked(false);
    guarded([this] { m_dm.language().choose(m_state.LanguageIndex); });
    translate();
    if (m_languageEntries.size() > Language::English)
        m_languageEntries[Language::English]->setChecked(true);
    Sprache1->setIcon(languageFlag(Language::English));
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
    btdelete->setText(tr(QStringLiteral("Löschen")));
    loeschen->setText(tr(QStringLiteral("Löschen")));
    const std::pair<const char*, const char*> captions[] = {
        {"Archiv1", "Archiv"},
        {"Druckoptionen", "Druckoptionen"},
        {"Logo", "Logo"},
        {"uploadcloud", "Cloud"},
        {"About1", "About"},
        {"Einheit1", "Einheit"},
        {"Gramm1", "Gramm"},
        {"lbs1", "lbs"},
        {"RManual", "Manual"},
        {"Websitemenu", "Upload"},
        {"Kkenwiegung1", "Kükenwiegung"},
        {"Datenbank1", "Datenbank"},
        {"Aktualisieren1", "Aktualisieren"},
        {"Sprache1", "Sprache"},
        {"Einstellungen", "Einstellungen"},
        {"EinzelnArchivieren", "Einzeln Archivieren"},
        {"AllesArchivieren", "Alles Archivieren"},
        {"uploadserver", "Server"},
        {"ExportImport1", "Export/Import"},
        {"Stallbezeichnung1", "Stallbezeichnung"},
        {"Backup1", "Backup"},
    };
    for (const auto& [item, text] : captions) {
        if (QAction* a = m_actions.value(QString::fromLatin1(item)))
            a->setText(tr(QString::fromUtf8(text)));
    }
    gbstatistic->setTitle(m_state.ScaleName + QStringLiteral(" - ") + tr(QStringLiteral("Auswertung")));
    const char* seriesTitles[] = {"Datum", "Herde", "Seriennummer", "Farm-Nr", "Stall-Nr", "Messreihen-Nr"};
    for (int c = 0; c < 6; ++c)
        m_seriesColumns->setTitle(c, tr(QString::fromUtf8(seriesTitles[c])));
    const char* weighingTitles[] = {"Nr.", "Zeitstempel", "Gewicht", "Multitier"};
    for (int c = 0; c < 4; ++c)
        m_measurementColumns->setTitle(c, tr(QString::fromUtf8(weighingTitles[c])));
    scale_wage->setText(tr(QStringLiteral("Waage einlesen")));
    btnprint->setText(tr(QStringLiteral("Drucken")));
    bnthorde->setText(tr(QStringLiteral("Herde")));
    lblstallnr->setText(tr(QStringLiteral("Stall-Nr")));
    lblsn->setText(tr(QStringLiteral("Seriennummer")));
    lblintervall->setText(tr(QStringLiteral("Intervall")));
    debugg->setText(tr(QStringLiteral("Debug(STRG+B)")));
    lbldebug->setText(tr(QStringLiteral("Debug (Bewegbar)")));
    Quenta->setToolTip(tr(QStringLiteral("Export")));
    tr(m_state.unit.WeightUnit);
    fitWeighingColumns();
    updateStatusText();
}

void TfrmMain::schriftgr_anpassen()
{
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
    fitWeighingColumns();
}

// The weighings grid's narrow columns grow with their translated titles.
void TfrmMain::fitWeighingColumns()
{
    const QFontMetrics titles(dbmeasurements->horizontalHeader()->font());
    for (const auto& [c, width] : {std::pair{0, 60}, std::pair{2, 90}, std::pair{3, 90}}) {
        const QString title = m_measurementColumns->headerData(c, Qt::Horizontal).toString();
        dbmeasurements->setColumnWidth(c, std::max(width, titles.horizontalAdvance(title) + 16));
    }
}

void TfrmMain::updateStatusText()
{
    m_statusPanels[0]->setText(versionText(tr(QStringLiteral("Version")), tr(QStringLiteral("vom"))));
    // The second panel warns of the flocks in their houses that need a look.
    QString alarms;
    guarded([&] {
        alarms = FlockAlarms::statusLine(m_dm.con(), AlarmLimits::read(m_dm.settings()), QDate::currentDate(),
                                         [this](const QString& text) { return tr(text); });
    });
    m_statusPanels[1]->setText(alarms);
    m_statusPanels[1]->setToolTip(alarms);
}
