/*
 * Implements the flock window: a house filter, the flocks table with a context menu for check-out,
 * editing and deleting, the records grid of the current flock beside it, and a statistics box and
 * chart below. The current row drives the lower part: dbhordeCellClick loads that flock and fills
 * statistics, records and chart. Every action that stores data ends in reloadSelecting or
 * showRecords, so the window shows what was stored. An optional FlockWindowAddition adds table
 * columns, prepares the chart and is told when a flock is shown or its records change. Showing the
 * window fills, places and translates it; hiding it saves its size.
 */
#include "TfrmHorde.h"

#include "FlockRecordsGrid.h"
#include "TfrmFlockEdit.h"
#include "core/DialogService.h"
#include "core/KorvaError.h"
#include "core/Settings.h"
#include "core/WindowPlacement.h"
#include "core/ui/WindowBranding.h"
#include "data/Tdm.h"
#include "flocks/FlockChart.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockDays.h"
#include "flocks/FlockEditing.h"
#include "flocks/FlockGridModel.h"
#include "flocks/FlockRecords.h"
#include "flocks/RecordSheet.h"
#include "stats/SelectionState.h"
#include "stats/StatisticsGrid.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TfrmHorde::TfrmHorde(Tdm& dm, SelectionState& state, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_state(state)
{
    setObjectName(QStringLiteral("frmHorde"));
    setSizeGripEnabled(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);
    // The house filter over the flocks, the flocks taking what room the window has, statistics and
    // chart side by side below.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_tools = new QHBoxLayout;
    lblstall = new QLabel(QStringLiteral("Stall-Nr"), this);
    lblstall->setObjectName(QStringLiteral("lblstall"));
    cbstall = new QComboBox(this);
    cbstall->setObjectName(QStringLiteral("cbstall"));
    cbstall->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblstall->setBuddy(cbstall);
    m_tools->addWidget(lblstall);
    m_tools->addWidget(cbstall);
    m_tools->addStretch(1);
    layout->addLayout(m_tools);

    // The model wraps the data module's fd_flocks, the query that showFlocks reloads and that
    // flockIdAt reads by source row.
    m_grid = new FlockGridModel(m_dm.fd_flocks, QStringLiteral("number"), this);
    dbhorde = new QTableView(this);
    dbhorde->setObjectName(QStringLiteral("dbhorde"));
    dbhorde->setModel(m_grid);
    dbhorde->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbhorde->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table is read-only; changes go through the context menu and the dialogs.
    dbhorde->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbhorde->horizontalHeader()->setStretchLastSection(true);
    // Rows as high as their text needs: a farm's years of flocks fill many.
    dbhorde->verticalHeader()->setDefaultSectionSize(dbhorde->fontMetrics().height() + 6);
    // Unsorted until a header is clicked; a third click on it gives the program's order back.
    dbhorde->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    dbhorde->horizontalHeader()->setSortIndicatorClearable(true);
    dbhorde->setSortingEnabled(true);
    dbhorde->setContextMenuPolicy(Qt::CustomContextMenu);
    // The flocks and the records of the selected one side by side, the divider movable.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("flocksplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(dbhorde);
    auto* recordsPanel = new QWidget(splitter);
    auto* recordsLayout = new QVBoxLayout(recordsPanel);
    recordsLayout->setContentsMargins(0, 0, 0, 0);
    auto* recordsHead = new QHBoxLayout;
    m_recordsTitle = new QLabel(QStringLiteral("Tagesdaten"), recordsPanel);
    m_recordsTitle->setObjectName(QStringLiteral("lblrecords"));
    m_importRecords = new QPushButton(QStringLiteral("CSV importieren…"), recordsPanel);
    m_importRecords->setObjectName(QStringLiteral("btnImportRecords"));
    recordsHead->addWidget(m_recordsTitle);
    recordsHead->addStretch(1);
    recordsHead->addWidget(m_importRecords);
    recordsLayout->addLayout(recordsHead);
    m_records = new FlockRecordsGrid(recordsPanel);
    // storeRecords is the only receiver of changes from the records grid.
    m_records->changed = [this](const RecordSheet::Change& change) { storeRecords(change); };
    recordsLayout->addWidget(m_records, 1);
    splitter->addWidget(recordsPanel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    // The menu is a child of the table and opens at the click point, mapped from viewport to
    // global coordinates.
    m_popup = new QMenu(dbhorde);
    Checkout = m_popup->addAction(QStringLiteral("Checkout"));
    Checkout->setObjectName(QStringLiteral("Checkout"));
    Bearbeiten = m_popup->addAction(QStringLiteral("Bearbeiten"));
    Bearbeiten->setObjectName(QStringLiteral("Bearbeiten"));
    Loeschen = m_popup->addAction(QStringLiteral("Löschen"));
    Loeschen->setObjectName(QStringLiteral("Loeschen"));

    auto* bottom = new QHBoxLayout;
    m_bottom = bottom;
    gbstatistic = new QGroupBox(this);
    gbstatistic->setObjectName(QStringLiteral("gbstatistic"));
    // Hidden until a flock is shown, the box keeps its room: the chart does not jump.
    QSizePolicy keep = gbstatistic->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    gbstatistic->setSizePolicy(keep);
    auto* box = new QVBoxLayout(gbstatistic);
    statistikgrid12 = new QTableWidget(7, 2, gbstatistic);
    statistikgrid12->setObjectName(QStringLiteral("statistikgrid12"));
    statistikgrid12->horizontalHeader()->hide();
    statistikgrid12->verticalHeader()->hide();
    statistikgrid12->setShowGrid(false);
    statistikgrid12->setEditTriggers(QAbstractItemView::NoEditTriggers);
    statistikgrid12->setFocusPolicy(Qt::NoFocus);
    box->addWidget(statistikgrid12);
    gbstatistic->hide();
    imgdiagram = new QLabel(this);
    imgdiagram->setObjectName(QStringLiteral("imgdiagram"));
    // The label's size is fixed to the chart's default size, and dbhordeCellClick draws each chart
    // at this size.
    imgdiagram->setFixedSize(FlockChart::DefaultSize);
    bottom->addWidget(gbstatistic, 1);
    bottom->addWidget(imgdiagram, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    setMinimumSize(1100, 520);
    // placeOnScreen also falls back to DefaultSize when no size is saved.
    resize(DefaultSize);

    // activated fires only on a user choice, not on setCurrentIndex in fillHouses or showHouse.
    // Entry 0 carries no data and means all houses.
    connect(cbstall, &QComboBox::activated, this, [this](int entry) {
        const QVariant house = cbstall->itemData(entry);
        showHouse(house.isValid() ? std::optional(house.toLongLong()) : std::nullopt);
    });
    connect(dbhorde, &QTableView::clicked, this, [this] { dbhordeCellClick(); });
    connect(dbhorde, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popup->popup(dbhorde->viewport()->mapToGlobal(at)); });
    connect(Checkout, &QAction::triggered, this, [this] { CheckoutClick(); });
    connect(Bearbeiten, &QAction::triggered, this, [this] { BearbeitenClick(); });
    connect(Loeschen, &QAction::triggered, this, [this] { LoeschenClick(); });
    connect(m_importRecords, &QPushButton::clicked, this, [this] { importRecordsClick(); });
}

void TfrmHorde::setAddition(std::unique_ptr<FlockWindowAddition> addition)
{
    // Setting an addition shows its column captions at once; its cells arrive with the next
    // showAddedCells.
    m_addition = std::move(addition);
    if (m_addition)
        m_grid->setAddedColumns(m_addition->flockColumns());
}

void TfrmHorde::showAddedCells()
{
    // Reads all flocks from the connection again for the addition. Runs after each flock reload
    // and after each stored records change.
    if (m_addition)
        m_grid->setAddedCells(m_addition->flockCells(flockRows(m_dm.con())));
}

QString TfrmHorde::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmHorde::showEvent(QShowEvent* e)
{
    // The window is filled before its geometry is set, and both happen on every show.
    FormActivate();
    placeOnScreen();
    QDialog::showEvent(e);
}

void TfrmHorde::hideEvent(QHideEvent* e)
{
    Settings settings = m_dm.settings();
    // The size is written only when it differs from the saved one, e.g. not when the window is
    // closed without a resize.
    if (WindowPlacement::savedSize(settings, objectName()) != size())
        WindowPlacement::saveSize(settings, objectName(), size());
    QDialog::hideEvent(e);
}

void TfrmHorde::placeOnScreen()
{
    const QWidget* anchor = parentWidget() ? parentWidget()->window() : nullptr;
    // Uses the screen of the parent's window, or the primary screen without a parent; with no
    // screen, the geometry stays as it is.
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Known once the window has been shown; until then the frame is taken as none.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    // Frame widths per side; e.g. a 1-pixel border and a 30-pixel title bar give margins of 1, 30,
    // 1 and 1.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QSize wanted = WindowPlacement::savedSize(m_dm.settings(), objectName()).value_or(DefaultSize);
    // The window is centred on the parent's window, or on the screen's free area when there is no
    // parent.
    const QPoint centre = anchor ? anchor->frameGeometry().center() : available.center();
    setGeometry(WindowPlacement::placed(wanted, minimumSize(), frame, centre, available));
}

void TfrmHorde::FormActivate()
{
    WindowBranding(*this).apply(m_state.DistributorCode, m_state.ScaleName, m_dm.home().folder());
    showFlocks();
    dbhordeCellClick();
    Translate();
}

void TfrmHorde::showFlocks()
{
    // When the reload fails, the error is shown, and the steps after it still run on whatever the
    // model holds.
    try {
        m_dm.ShowFlocks();
        showAddedCells();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
    // The first column is hidden; Translate sets captions from column 1 on.
    dbhorde->setColumnHidden(0, true);
    fillHouses();
    // A first row becomes current only when none is. It points at column 1, since column 0 is
    // hidden.
    if (m_grid->rowCount() > 0 && !dbhorde->currentIndex().isValid())
        dbhorde->setCurrentIndex(m_grid->index(0, 1));
    Translate();
}

void TfrmHorde::fillHouses()
{
    const QList<qint64> houses = m_grid->houses();
    // A house whose last flock went keeps no entry: the filter shows every house again.
    if (m_grid->house() && !houses.contains(*m_grid->house()))
        m_grid->setHouse(std::nullopt);
    // The combo is rebuilt from scratch: entry 0 has no data, and each further entry carries its
    // house number, e.g. houses 3 and 7 give three entries.
    cbstall->clear();
    cbstall->addItem(tr(QStringLiteral("Alle Ställe")));
    for (const qint64 house : houses) {
        cbstall->addItem(tr(QStringLiteral("Stall %1")).arg(house), house);
        // The filtered house's entry becomes current. Without a filter, entry 0 stays current
        // after clear and the first addItem.
        if (m_grid->house() == house)
            cbstall->setCurrentIndex(cbstall->count() - 1);
    }
}

void TfrmHorde::showHouse(std::optional<qint64> house)
{
    m_grid->setHouse(house);
    // No house selects entry 0. A house missing from the combo makes findData return -1, and the
    // combo keeps its entry.
    const int entry = house ? cbstall->findData(*house) : 0;
    if (entry >= 0)
        cbstall->setCurrentIndex(entry);
    if (m_grid->rowCount() > 0 && !dbhorde->currentIndex().isValid())
        dbhorde->setCurrentIndex(m_grid->index(0, 1));
    // An empty result clears statistics, chart and records. dbhordeCellClick then returns at once,
    // because no row is current.
    if (m_grid->rowCount() == 0) {
        gbstatistic->hide();
        imgdiagram->clear();
        m_records->clearFlock();
    }
    dbhordeCellClick();
}

int TfrmHorde::flockIdAt(int row) const
{
    // Maps the view row through the model's sorting and filtering to the source row of fd_flocks
    // and reads its _id; a null value gives 0.
    return m_dm.fd_flocks.value(m_grid->sourceRow(row), QStringLiteral("_id")).toInt();
}

// Loads the current row's flock by id through flockById; with no current row the result is none.
std::optional<FlockRow> TfrmHorde::selectedFlock() const
{
    const QModelIndex current = dbhorde->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return flockById(m_dm.con(), flockIdAt(current.row()));
}

// The ids follow view row order, since the list from selectedRows is sorted first.
QList<int> TfrmHorde::selectedFlockIds() const
{
    QList<int> ids;
    QModelIndexList rows = dbhorde->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        ids << flockIdAt(row.row());
    return ids;
}

void TfrmHorde::dbhordeCellClick()
{
    const QModelIndex current = dbhorde->currentIndex();
    // A row without a number value changes nothing in the lower part.
    if (!current.isValid() ||
        m_dm.fd_flocks.value(m_grid->sourceRow(current.row()), QStringLiteral("number")).isNull())
        return;
    try {
        const std::optional<FlockRow> flock = selectedFlock();
        if (!flock)
            return;
        const QList<DayRow> rows = dayRows(m_dm.con(), flock->id);
        // Statistics show the last of the flock's day rows, or an empty DayRow when it has none.
        getstatsistic(rows.isEmpty() ? DayRow{} : rows.last());
        gbstatistic->show();
        showRecords(*flock);
        // Each call draws a new chart at the label's size, using the window's language index and
        // weight unit.
        FlockChart chart([this](const QString& text) { return tr(text); }, m_state.LanguageIndex,
                         m_state.unit, imgdiagram->size());
        chart.setTitleSubject(QString::number(flock->number) + u' ' + flock->name + u' ' +
                              periodText(*flock));
        // The addition prepares the chart before plotting, and it is told about the flock only
        // after the pixmap is set.
        if (m_addition)
            m_addition->prepareChart(*flock, chart);
        chart.plotflock(quint32(flock->number), rows, maxDailyMax(rows));
        imgdiagram->setPixmap(QPixmap::fromImage(chart.image()));
        if (m_addition)
            m_addition->flockShown(*flock);
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

void TfrmHorde::showRecords(const FlockRow& flock)
{
    // The sheet runs up to the current date, so an open flock's sheet gains a row each day the
    // window is shown.
    m_records->showFlock(flock, FlockRecords(m_dm.con()).records(flock.id), QDate::currentDate());
}

void TfrmHorde::storeRecords(const RecordSheet::Change& change)
{
    const std::optional<FlockRow> flock = selectedFlock();
    if (!flock)
        return;
    bool stored = false;
    try {
        // A text that is no value for its column is reported with that column's translated
        // caption, and nothing is stored.
        if (!change.bad.isEmpty()) {
            m_dm.dialogs().ShowMessage(
                tr(QStringLiteral("„%1“ ist keine gültige Angabe für %2."))
                    .arg(change.bad, tr(RecordSheet::captions().at(change.badColumn))));
        } else if (const std::optional<RecordRefusal> refusal =
                       FlockRecords(m_dm.con()).set(flock->id, change.records, change.named)) {
            m_dm.dialogs().ShowMessage(
                RecordSheet::refusalText(*refusal, *flock, [this](const QString& text) { return tr(text); }));
        } else {
            // An empty change counts as not stored, so the addition is not told about it.
            stored = !change.records.isEmpty();
        }
        // The grid is reloaded in every case, so after bad text or a refusal it shows the stored
        // values in place of what was typed.
        showRecords(*flock);
        if (stored && m_addition) {
            m_addition->recordsChanged(*flock);
            showAddedCells();
        }
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

void TfrmHorde::importRecordsClick()
{
    const std::optional<FlockRow> flock = selectedFlock();
    if (!flock)
        return;
    DialogRequest request;
    request.kind = DialogRequest::Kind::OpenFile;
    request.title = tr(QStringLiteral("CSV importieren…"));
    request.filter = QStringLiteral("CSV (*.csv *.txt)");
    request.id = QStringLiteral("records-import");
    // An empty path means the user chose no file.
    const QString path = DialogService::instance().askFileName(request);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_dm.dialogs().ShowError(tr(QStringLiteral("Die Datei %1 lässt sich nicht lesen.")).arg(path));
        return;
    }
    try {
        const std::optional<RecordRefusal> refusal =
            FlockRecords(m_dm.con()).importCsv(flock->id, QString::fromUtf8(file.readAll()));
        if (refusal)
            m_dm.dialogs().ShowMessage(
                RecordSheet::refusalText(*refusal, *flock, [this](const QString& text) { return tr(text); }));
        // The grid is reloaded after a refusal too, so it shows what is stored.
        showRecords(*flock);
        if (!refusal && m_addition) {
            m_addition->recordsChanged(*flock);
            showAddedCells();
        }
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

void TfrmHorde::getstatsistic(const DayRow& day)
{
    // Weights are multiplied by the unit factor before display, e.g. a factor of 2 shows an
    // average of 1.5 as 3. Count, cv and uniformity pass unchanged.
    const double f = m_state.unit.UnitFactor;
    StatisticsGrid grid(2, 7);
    StatisticsGridContext context{m_state.LanguageIndex, m_state.unit.WeightUnit,
                                  [this](const QString& text) { return tr(text); }};
    LoadgridIn(grid, day.count, 15, 1, day.min * f, day.max * f, day.sd * f, day.cv, day.uniformity,
               day.avg * f, context);
    QFont font = statistikgrid12->font();
    font.setPointSize(grid.fontSize);
    statistikgrid12->setFont(font);
    for (int r = 0; r < grid.rows; ++r) {
        // Each setItem replaces the cell's previous item, which the table deletes.
        for (int c = 0; c < grid.columns; ++c)
            statistikgrid12->setItem(r, c, new QTableWidgetItem(grid.cell(c, r)));
    }
    statistikgrid12->resizeColumnsToContents();
    statistikgrid12->resizeRowsToContents();
}

// Reloads the flocks and makes the row of `id` current. An id that is not found selects the first
// row, and LoeschenClick passes 0 after a delete.
void TfrmHorde::reloadSelecting(int id)
{
    showFlocks();
    int row = 0;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        if (flockIdAt(r) == id)
            row = r;
    }
    if (m_grid->rowCount() > 0)
        dbhorde->setCurrentIndex(m_grid->index(row, 1));
    else
        gbstatistic->hide();
    // The old chart is cleared first, so a flock that dbhordeCellClick skips leaves no stale
    // picture.
    imgdiagram->clear();
    dbhordeCellClick();
    Translate();
}

void TfrmHorde::CheckoutClick()
{
    const std::optional<FlockRow> flock = selectedFlock();
    if (!flock)
        return;
    // The input starts as today's date in the locale's short format. The typed text goes to
    // FlockEditing::checkout as text.
    QString text = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    if (!m_dm.dialogs().InputTextDlg(
            tr(QStringLiteral("Check-out")),
            tr(QStringLiteral("Geben Sie das Check-out Datum ein, um den Stall freizugeben")) +
                QStringLiteral("."),
            text, QStringLiteral("flock-checkout")))
        return;
    // Only a successful check-out reloads the window.
    if (FlockEditing(m_dm).checkout(*flock, text))
        reloadSelecting(flock->id);
}

void TfrmHorde::BearbeitenClick()
{
    const std::optional<FlockRow> flock = selectedFlock();
    if (!flock)
        return;
    // The edit dialog runs modally, and only an accepted edit reloads.
    TfrmFlockEdit dialog(m_dm, *flock, this);
    if (dialog.exec() == QDialog::Accepted)
        reloadSelecting(flock->id);
}

void TfrmHorde::LoeschenClick()
{
    const std::optional<FlockRow> flock = selectedFlock();
    // The window is reloaded only when remove reports success.
    if (flock && FlockEditing(m_dm).remove(*flock))
        reloadSelecting(0);
}

void TfrmHorde::Translate()
{
    const QStringList titles{QStringLiteral("Bezeichnung"),  QStringLiteral("Stall-Nr"),
                             QStringLiteral("Schlupfdatum"), QStringLiteral("Herrkunft"),
                             QStringLiteral("Tierart"),      QStringLiteral("Checkin"),
                             QStringLiteral("Checkout")};
    // Captions go to column 1 onwards. The second condition stops at the query's last column, e.g.
    // five columns get captions only in columns 1 to 4.
    for (int i = 0; i < titles.size() && i + 1 < m_dm.fd_flocks.columnCount(); ++i)
        m_dm.fd_flocks.setHeaderData(i + 1, Qt::Horizontal, tr(titles[i]));
    dbhorde->resizeColumnsToContents();
    gbstatistic->setTitle(m_state.ScaleName + QStringLiteral(" - ") +
                          tr(QStringLiteral("Statistik der letzten Messreihe")));
    lblstall->setText(tr(QStringLiteral("Stall-Nr")));
    if (cbstall->count() > 0)
        cbstall->setItemText(0, tr(QStringLiteral("Alle Ställe")));
    Checkout->setText(tr(QStringLiteral("Checkout")));
    Bearbeiten->setText(tr(QStringLiteral("Bearbeiten")));
    Loeschen->setText(tr(QStringLiteral("Löschen")));
    m_recordsTitle->setText(tr(QStringLiteral("Tagesdaten")));
    m_importRecords->setText(tr(QStringLiteral("CSV importieren…")));
    QStringList captions;
    for (const QString& caption : RecordSheet::captions())
        captions << tr(caption);
    m_records->setCaptions(captions);
    // The addition's captions are set again so they follow a language change.
    if (m_addition)
        m_grid->setAddedColumns(m_addition->flockColumns());
    // The results are discarded; the calls only pass each of these texts through the translator.
    for (const char* text : {"Woche", "Tag", "Gewicht", "Uniformität", "Gewichtsanalyse", "Check-out",
                             "Geben Sie das Check-out Datum ein, um den Stall freizugeben", "OK", "Abbrechen",
                             "Wollen Sie die Herde wirklich löschen?",
                             "Die Tageswerte der Herde werden gelöscht, ihre Messreihen bleiben erhalten.",
                             "Stall-Nr", "Ja", "Nein"})
        tr(QString::fromUtf8(text));
}
