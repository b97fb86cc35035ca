/*
 * Builds the main window's widgets in code and keeps them in members. setupUi lays out a top bar
 * of buttons and filters, a client area with the series and weighings grids, the statistics table
 * and the chart panel, two floating hidden panels, the menu and a two-panel status bar, then sizes
 * and centres the window. Both grids show Tdm queries through FieldColumnModel. retranslateUi only
 * writes texts into what setupUi made, so it must run after it; menu entries are reached by object
 * name through m_actions.
 */
#include "MainWindowLayout.h"

#include "FieldColumnModel.h"
#include "LanguageFlags.h"
#include "PanelDragger.h"
#include "data/Tdm.h"
#include "i18n/LanguageSelection.h"
#include "stats/HistogramChart.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A small red arrow for the range panels: pointing left or right, flat or rising.
QImage smallArrow(bool left, bool up)
{
    // The polygon is a left-pointing arrow in a 40 by 22 image: tip at (2, 11), head reaching x 14
    // between y 2 and 20, shaft 8 pixels high on to x 38.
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

QLabel* captionLabel(QWidget* parent, const QString& name)
{
    // Labels start without text; the object name is all they get here.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QTableView* gridView(QWidget* parent, const QString& name)
{
    // A read-only grid that selects whole rows, with 22-pixel rows; each caller sets its own
    // selection mode.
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

QFont MainWindowLayout::tahomaFont(int size, bool bold)
{
    // The size is in points.
    QFont f(QStringLiteral("Tahoma"), size);
    f.setBold(bold);
    return f;
}

void MainWindowLayout::setupUi(QMainWindow& window, Tdm& dm)
{
    window.setObjectName(QStringLiteral("frmMain"));
    window.setFont(tahomaFont(10));
    window.setMinimumWidth(1316);

    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both builders add their widget through parent->layout(), so the vertical layout must already
    // sit on central; the bar goes in first and so stays above the client area.
    buildTopBar(central);
    // dm supplies the queries behind the two grids; the window parents the column models and the
    // floating panels.
    buildClientArea(central, window, dm);
    window.setCentralWidget(central);
    // buildMenu fills m_actions, which retranslateUi looks captions up in.
    buildMenu(window);
    buildStatusBar(window);

    // Starts at the minimum width and is then centred in the primary screen's free area: with 1920
    // by 1040 available, the top-left lands near (302, 90). Without a primary screen the window
    // stays where the platform puts it.
    window.resize(1316, 860);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

void MainWindowLayout::buildTopBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("pnlTop"));
    // A fixed 68-pixel cream strip; the 54-pixel buttons and the 60-pixel logo fit inside it with
    // the 4-pixel margins.
    bar->setFixedHeight(68);
    bar->setAutoFillBackground(true);
    QPalette cream = bar->palette();
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    bar->setPalette(cream);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(8);

    // Takes the member pointer by reference, so the new button is stored in that member and added
    // to the row in call order.
    const auto button = [&](QPushButton*& b, const QString& name) {
        b = new QPushButton(bar);
        b->setObjectName(name);
        b->setMinimumHeight(54);
        row->addWidget(b);
    };
    button(scale_wage, QStringLiteral("scale_wage"));
    Quenta = new QToolButton(bar);
    Quenta->setObjectName(QStringLiteral("Quenta"));
    Quenta->setIcon(parent->style()->standardIcon(QStyle::SP_DialogSaveButton));
    Quenta->setIconSize(QSize(36, 36));
    Quenta->setAutoRaise(true);
    row->addWidget(Quenta);
    button(btnprint, QStringLiteral("btnprint"));
    button(btdelete, QStringLiteral("btdelete"));
    button(bnthorde, QStringLiteral("bnthorde"));

    // Each filter is a caption stacked above its combo box in a small column of the row.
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
    // autointervall, cbSprachen and debugg are made hidden and never added to the row, so they
    // take no space in the bar.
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

    // The stretch pushes Image1 to the right edge, whatever width the window has.
    row->addStretch(1);
    Image1 = new QLabel(bar);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(261, 60);
    row->addWidget(Image1);
    // Relies on setupUi having set a layout on parent before this call.
    parent->layout()->addWidget(bar);
}

void MainWindowLayout::buildClientArea(QWidget* parent, QMainWindow& window, Tdm& dm)
{
    auto* client = new QWidget(parent);
    client->setObjectName(QStringLiteral("pnlClient"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    // Upper part: series grid and statistics panel.
    auto* upper = new QWidget(client);
    // The upper part keeps 200 pixels; the lower part, added with stretch 1, takes all remaining
    // height.
    upper->setFixedHeight(200);
    auto* upperRow = new QHBoxLayout(upper);
    upperRow->setContentsMargins(0, 0, 0, 0);
    dbtestseries = gridView(upper, QStringLiteral("dbtestseries"));
    dbtestseries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Fields are looked up by these exact names in the query, so a name the query lacks gives an
    // empty column. farms_id is listed twice, once per title, and only Seriennummer is
    // right-aligned.
    m_seriesColumns =
        new FieldColumnModel(dm.fd_testseries,
                             {{QStringLiteral("date(t.date)"), QStringLiteral("Datum")},
                              {QStringLiteral("description"), QStringLiteral("Herde")},
                              {QStringLiteral("dev_sn"), QStringLiteral("Seriennummer"), right},
                              {QStringLiteral("farms_id"), QStringLiteral("Farm-Nr")},
                              {QStringLiteral("houses_id"), QStringLiteral("Stall-Nr")},
                              {QStringLiteral("testseries_id"), QStringLiteral("Messreihen-Nr")},
                              {QStringLiteral("farms_id"), QStringLiteral("farms_id")},
                              {QStringLiteral("_id"), QStringLiteral("_id")}},
                             &window);
    dbtestseries->setModel(m_seriesColumns);
    // A width of 0 marks a hidden column: Farm-Nr and the last two columns stay in the model but
    // are not shown, leaving Datum, Herde, Seriennummer, Stall-Nr and Messreihen-Nr.
    const int seriesWidths[] = {88, 80, 144, 0, 100, 171, 0, 0};
    for (int c = 0; c < 8; ++c) {
        dbtestseries->setColumnWidth(c, seriesWidths[c]);
        dbtestseries->setColumnHidden(c, seriesWidths[c] == 0);
    }
    // With ActionsContextMenu a right click lists the actions added to the grid, such as
    // verschieben.
    dbtestseries->setContextMenuPolicy(Qt::ActionsContextMenu);
    verschieben = new QAction(dbtestseries);
    verschieben->setObjectName(QStringLiteral("verschieben"));
    dbtestseries->addAction(verschieben);
    upperRow->addWidget(dbtestseries, 1);

    Pnlstat = new QWidget(upper);
    Pnlstat->setObjectName(QStringLiteral("Pnlstat"));
    auto* statColumn = new QVBoxLayout(Pnlstat);
    statColumn->setContentsMargins(4, 0, 4, 0);
    gbstatistic = new QGroupBox(Pnlstat);
    gbstatistic->setObjectName(QStringLiteral("gbstatistic"));
    gbstatistic->setFont(tahomaFont(10, true));
    auto* gbLayout = new QVBoxLayout(gbstatistic);
    // Four rows by five columns; every cell gets an empty item at once, so item(r, c) never
    // returns null for this table.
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
    // The time labels sit at the left, and the red lblmulti, hidden at first, sits at the right
    // end after the stretch.
    for (QLabel* l : {lbldate, lblMinTime, lblMaxTime})
        timeRow->addWidget(l);
    timeRow->addStretch(1);
    timeRow->addWidget(lblmulti);
    statColumn->addLayout(timeRow);
    // The series grid and the statistics panel both have stretch 1, so they share the spare upper
    // width equally.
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
    // Four columns of the weighings query; value and mt are right-aligned.
    m_measurementColumns = new FieldColumnModel(dm.fd_measurements,
                                                {{QStringLiteral("number"), QStringLiteral("Nr.")},
                                                 {QStringLiteral("timestamp"), QStringLiteral("Zeitstempel")},
                                                 {QStringLiteral("value"), QStringLiteral("Gewicht"), right},
                                                 {QStringLiteral("mt"), QStringLiteral("Multitier"), right}},
                                                &window);
    dbmeasurements->setModel(m_measurementColumns);
    dbmeasurements->setColumnWidth(0, 60);
    dbmeasurements->setColumnWidth(1, 168);
    dbmeasurements->setColumnWidth(2, 90);
    dbmeasurements->setColumnWidth(3, 90);
    dbmeasurements->setContextMenuPolicy(Qt::ActionsContextMenu);
    loeschen = new QAction(dbmeasurements);
    loeschen->setObjectName(QStringLiteral("loeschen"));
    dbmeasurements->addAction(loeschen);
    measureColumn->addWidget(dbmeasurements);
    // The weighings grid takes stretch 1 and the chart panel none, so extra width goes to the grid
    // while the chart keeps its size.
    lowerRow->addWidget(pnlMeasurements, 1);

    Pnl_Grafik_Anzeige = new QWidget(lower);
    Pnl_Grafik_Anzeige->setObjectName(QStringLiteral("Pnl_Grafik_Anzeige"));
    auto* chartColumn = new QVBoxLayout(Pnl_Grafik_Anzeige);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    // The small red arrow panels beside the range: the left pair goes to smaller birds, the right
    // pair to heavier ones.
    auto* arrows = new QHBoxLayout;
    // Same reference trick as the top bar: each call fills the named member and gives it an icon
    // from smallArrow.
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
    };
    // Row order is left flat, left up, stretch, right up, right flat; the stretch pushes each pair
    // to its own edge.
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
    // The histogram label is fixed to HistogramChart::MinimumSize; mouse tracking makes it receive
    // move events with no button pressed.
    I_Histo->setFixedSize(HistogramChart::MinimumSize);
    I_Histo->setMouseTracking(true);
    LB_value = captionLabel(Pnl_Grafik_Anzeige, QStringLiteral("LB_value"));
    LB_value->setStyleSheet(QStringLiteral("background: #ffffe0; border: 1px solid #808080;"));
    // LB_value is made hidden and is not put in the chart column.
    LB_value->hide();
    chartColumn->addLayout(arrows);
    chartColumn->addWidget(I_arrow);
    chartColumn->addWidget(I_Histo);
    chartColumn->addStretch(1);
    lowerRow->addWidget(Pnl_Grafik_Anzeige);
    column->addWidget(lower, 1);
    parent->layout()->addWidget(client);

    // Floating panels, moved by the mouse; shown by the debug mode and the upload.
    buildDebugPanel(window);
    // pnlprogress is a child of the window outside any layout, so it floats over the client area
    // and starts hidden.
    pnlprogress = new QFrame(&window);
    pnlprogress->setObjectName(QStringLiteral("pnlprogress"));
    pnlprogress->hide();
    new PanelDragger(*pnlprogress);
}

void MainWindowLayout::buildDebugPanel(QMainWindow& window)
{
    // Also a child of the window outside any layout, so it floats; it is sized to its buttons,
    // placed at (420, 260) and hidden.
    auto* panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("pnldebug"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(panel);
    lbldebug = captionLabel(panel, QStringLiteral("lbldebug"));
    column->addWidget(lbldebug);
    // Returns the button so the caller can keep it; btnSwapDis is kept in no member.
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
    btnGaustest = button(QStringLiteral("btnGaustest"), QStringLiteral("Gaustest"), true);
    btnAddDevice = button(QStringLiteral("btnAddDevice"), QStringLiteral("Gerät hinzufügen"), true);
    btnTest = button(QStringLiteral("btnTest"), QStringLiteral("btn test"), true);
    Button6 = button(QStringLiteral("Button6"), QStringLiteral("DeleteALLDB"), true);
    btnKomandoA = button(QStringLiteral("btnKomandoA"), QStringLiteral("Komando A"), true);
    button(QStringLiteral("btnSwapDis"), QStringLiteral("Swap Dis"), true);
    // adjustSize counts only the buttons not set invisible, so the panel first fits the label and
    // the six visible buttons.
    panel->adjustSize();
    panel->move(420, 260);
    panel->hide();
    pnldebug = panel;
    new PanelDragger(*pnldebug);
}

void MainWindowLayout::buildMenu(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    // A null menu puts the entry straight on the menu bar; every entry is stored in m_actions
    // under its object name for retranslateUi.
    const auto action = [&](QMenu* menu, const QString& name, const QString& caption, bool visible = true) {
        QAction* a = menu ? menu->addAction(caption) : bar->addAction(caption);
        a->setObjectName(name);
        a->setVisible(visible);
        m_actions.insert(name, a);
        return a;
    };
    // The object name goes on both the menu and its menu action. The action is what gets hidden
    // and stored, so a menu title can be renamed like any entry.
    const auto submenu = [&](QMenu* menu, const QString& name, const QString& caption, bool visible = true) {
        QMenu* m = menu ? menu->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        m->menuAction()->setVisible(visible);
        m_actions.insert(name, m->menuAction());
        return m;
    };

    // HelloWorld1 stays out of sight on the bar; only its key reaches it.
    QAction* helloWorld =
        action(nullptr, QStringLiteral("HelloWorld1"), QStringLiteral("Hello World"), false);
    helloWorld->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    // Qt switches the shortcut of a hidden entry off, so the key gets one of its own that works
    // while the entry stays hidden.
    auto* debugKey = new QShortcut(helloWorld->shortcut(), &window);
    QObject::connect(debugKey, &QShortcut::activated, helloWorld, &QAction::trigger);
    action(nullptr, QStringLiteral("translator2"), QStringLiteral("translator"), false);
    // Archiv1 and its two entries are built, but the submenu's action is hidden on the bar.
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
    // Gramm and lbs are checkable but not put in an action group here, so nothing in this file
    // keeps them exclusive.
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
}

void MainWindowLayout::buildStatusBar(QMainWindow& window)
{
    QStatusBar* bar = window.statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // StatusPanel0 and StatusPanel1; the second shows its text in red.
    for (int i = 0; i < 2; ++i) {
        m_statusPanels[i] = new QLabel(bar);
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (i == 1)
            m_statusPanels[i]->setStyleSheet(QStringLiteral("color: #FF0000"));
        bar->addWidget(m_statusPanels[i], 1); // equal stretch: each half of the window
    }
}

void MainWindowLayout::retranslateUi(const std::function<QString(const QString&)>& tr,
                                     const QString& scaleName)
{
    // Each call passes the German text as the key to tr; the same text can serve several widgets,
    // as Löschen does for the button and the grid action.
    btdelete->setText(tr(QStringLiteral("Löschen")));
    loeschen->setText(tr(QStringLiteral("Löschen")));
    // The ellipsis is appended after translation, so the text handed to tr never carries it.
    verschieben->setText(tr(QStringLiteral("In anderen Stall verschieben")) + QStringLiteral("…"));
    // Object name and German caption for each menu entry found through m_actions.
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
        // Names are ASCII and read as Latin-1, and captions such as Kükenwiegung are read as
        // UTF-8; a name missing from m_actions is passed over.
        if (QAction* a = m_actions.value(QString::fromLatin1(item)))
            a->setText(tr(QString::fromUtf8(text)));
    }
    // The scale name is not translated; only the word after the dash is.
    gbstatistic->setTitle(scaleName + QStringLiteral(" - ") + tr(QStringLiteral("Auswertung")));
    // Only the first six series titles are set; the hidden farms_id and _id columns keep their
    // field names as titles.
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
    // Quenta shows only an icon, so its text goes to the tooltip.
    Quenta->setToolTip(tr(QStringLiteral("Export")));
}
