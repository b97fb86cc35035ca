#include "TfrmHorde.h"

#include "TfrmFlockEdit.h"
#include "core/KorvaError.h"
#include "core/ui/WindowBranding.h"
#include "data/Tdm.h"
#include "flocks/FlockChart.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockDays.h"
#include "flocks/FlockEditing.h"
#include "stats/SelectionState.h"
#include "stats/StatisticsGrid.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TfrmHorde::TfrmHorde(Tdm& dm, SelectionState& state, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_state(state)
{
    setObjectName(QStringLiteral("frmHorde"));
    setFixedSize(1255, 520);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);
    // A fixed window: the flocks across the top, statistics and chart side by side below.
    const QSize chartSize = FlockChart::DefaultSize;
    const int top = height() - chartSize.height() - 8;
    dbhorde = new QTableView(this);
    dbhorde->setGeometry(8, 8, width() - 16, top - 16);
    dbhorde->setObjectName(QStringLiteral("dbhorde"));
    dbhorde->setModel(&m_dm.fd_flocks);
    dbhorde->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbhorde->setSelectionMode(QAbstractItemView::SingleSelection);
    dbhorde->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbhorde->horizontalHeader()->setStretchLastSection(true);
    dbhorde->setContextMenuPolicy(Qt::CustomContextMenu);
    m_popup = new QMenu(dbhorde);
    Checkout = m_popup->addAction(QStringLiteral("Checkout"));
    Checkout->setObjectName(QStringLiteral("Checkout"));
    Bearbeiten = m_popup->addAction(QStringLiteral("Bearbeiten"));
    Bearbeiten->setObjectName(QStringLiteral("Bearbeiten"));
    Loeschen = m_popup->addAction(QStringLiteral("Löschen"));
    Loeschen->setObjectName(QStringLiteral("Loeschen"));

    gbstatistic = new QGroupBox(this);
    gbstatistic->setGeometry(8, top - 8, width() - chartSize.width() - 32, chartSize.height() + 8);
    gbstatistic->setObjectName(QStringLiteral("gbstatistic"));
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
    imgdiagram->setGeometry(width() - chartSize.width() - 8, top, chartSize.width(), chartSize.height());

    connect(dbhorde, &QTableView::clicked, this, [this] { dbhordeCellClick(); });
    connect(dbhorde, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popup->popup(dbhorde->viewport()->mapToGlobal(at)); });
    connect(Checkout, &QAction::triggered, this, [this] { CheckoutClick(); });
    connect(Bearbeiten, &QAction::triggered, this, [this] { BearbeitenClick(); });
    connect(Loeschen, &QAction::triggered, this, [this] { LoeschenClick(); });
}

QString TfrmHorde::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmHorde::showEvent(QShowEvent* e)
{
    FormActivate();
    QDialog::showEvent(e);
    if (parentWidget()) {
        QRect frame = geometry();
        frame.moveCenter(parentWidget()->window()->geometry().center());
        move(frame.topLeft());
    }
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
    try {
        m_dm.ShowFlocks();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
    dbhorde->setColumnHidden(0, true);
    if (m_dm.fd_flocks.rowCount() > 0 && !dbhorde->currentIndex().isValid())
        dbhorde->setCurrentIndex(m_dm.fd_flocks.index(0, 1));
    Translate();
}

std::optional<FlockRow> TfrmHorde::selectedFlock() const
{
    const QModelIndex current = dbhorde->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return flockById(m_dm.con(), m_dm.fd_flocks.value(current.row(), QStringLiteral("_id")).toInt());
}

QList<int> TfrmHorde::selectedFlockIds() const
{
    QList<int> ids;
    QModelIndexList rows = dbhorde->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        ids << m_dm.fd_flocks.value(row.row(), QStringLiteral("_id")).toInt();
    return ids;
}

void TfrmHorde::dbhordeCellClick()
{
    const QModelIndex current = dbhorde->currentIndex();
    if (!current.isValid() || m_dm.fd_flocks.value(current.row(), QStringLiteral("number")).isNull())
        return;
    try {
        const std::optional<FlockRow> flock = selectedFlock();
        if (!flock)
            return;
        const QList<DayRow> rows = dayRows(m_dm.con(), flock->id);
        getstatsistic(rows.isEmpty() ? DayRow{} : rows.last());
        gbstatistic->show();
        FlockChart chart([this](const QString& text) { return tr(text); }, m_state.LanguageIndex,
                         m_state.unit, imgdiagram->size());
        chart.setTitleSubject(QString::number(flock->number) + u' ' + flock->name + u' ' +
                              periodText(*flock));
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

void TfrmHorde::getstatsistic(const DayRow& day)
{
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
        for (int c = 0; c < grid.columns; ++c)
            statistikgrid12->setItem(r, c, new QTableWidgetItem(grid.cell(c, r)));
    }
    statistikgrid12->resizeColumnsToContents();
    statistikgrid12->resizeRowsToContents();
}

void TfrmHorde::reloadSelecting(int id)
{
    showFlocks();
    int row = 0;
    for (int r = 0; r < m_dm.fd_flocks.rowCount(); ++r) {
        if (m_dm.fd_flocks.value(r, QStringLiteral("_id")).toInt() == id)
            row = r;
    }
    if (m_dm.fd_flocks.rowCount() > 0)
        dbhorde->setCurrentIndex(m_dm.fd_flocks.index(row, 1));
    else
        gbstatistic->hide();
    imgdiagram->clear();
    dbhordeCellClick();
    Translate();
}

void TfrmHorde::CheckoutClick()
{
    const std::optional<FlockRow> flock = selectedFlock();
    if (!flock)
        return;
    QString text = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    if (!m_dm.dialogs().InputTextDlg(
            tr(QStringLiteral("Check-out")),
            tr(QStringLiteral("Geben Sie das Check-out Datum ein, um den Stall freizugeben")) +
                QStringLiteral("."),
            text, QStringLiteral("flock-checkout")))
        return;
    if (FlockEditing(m_dm).checkout(*flock, text))
        reloadSelecting(flock->id);
}

void TfrmHorde::BearbeitenClick()
{
    const std::optional<FlockRow> flock = selectedFlock();
    if (!flock)
        return;
    TfrmFlockEdit dialog(m_dm, *flock, this);
    if (dialog.exec() == QDialog::Accepted)
        reloadSelecting(flock->id);
}

void TfrmHorde::LoeschenClick()
{
    const std::optional<FlockRow> flock = selectedFlock();
    if (flock && FlockEditing(m_dm).remove(*flock))
        reloadSelecting(0);
}

void TfrmHorde::Translate()
{
    const QStringList titles{QStringLiteral("Bezeichnung"),  QStringLiteral("Stall-Nr"),
                             QStringLiteral("Schlupfdatum"), QStringLiteral("Herrkunft"),
                             QStringLiteral("Tierart"),      QStringLiteral("Checkin"),
                             QStringLiteral("Checkout")};
    for (int i = 0; i < titles.size() && i + 1 < m_dm.fd_flocks.columnCount(); ++i)
        m_dm.fd_flocks.setHeaderData(i + 1, Qt::Horizontal, tr(titles[i]));
    dbhorde->resizeColumnsToContents();
    gbstatistic->setTitle(m_state.ScaleName + QStringLiteral(" - ") +
                          tr(QStringLiteral("Statistik der letzten Messreihe")));
    Checkout->setText(tr(QStringLiteral("Checkout")));
    Bearbeiten->setText(tr(QStringLiteral("Bearbeiten")));
    Loeschen->setText(tr(QStringLiteral("Löschen")));
    for (const char* text : {"Woche", "Tag", "Gewicht", "Uniformität", "Gewichtsanalyse", "Check-out",
                             "Geben Sie das Check-out Datum ein, um den Stall freizugeben", "OK", "Abbrechen",
                             "Wollen Sie die Herde wirklich löschen?",
                             "Die Tageswerte der Herde werden gelöscht, ihre Messreihen bleiben erhalten.",
                             "Stall-Nr", "Ja", "Nein"})
        tr(QString::fromUtf8(text));
}
