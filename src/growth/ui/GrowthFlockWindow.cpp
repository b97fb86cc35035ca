/*
 * Adds the growth features to the flock window. The constructor puts the actions into the window's
 * pop-up menu, buttons into its tool row, and labels and a figures box beside the statistics. All
 * of these start hidden or inert. prepareChart loads the flock's growth and draws the chart;
 * flockShown reuses that loaded growth when the flock id matches, then fills the value lines,
 * alarms and performance table. The weight asked for with "Wann erreicht?" is kept together with
 * the id of the flock it was asked for, and flockShown drops it when another flock appears. Every
 * dialog action catches KorvaError and shows its message instead of letting it escape.
 */
#include "GrowthFlockWindow.h"

#include "TfrmAlarmLimits.h"
#include "TfrmFlockCompare.h"
#include "TfrmFlockDays.h"
#include "TfrmZielkurve.h"
#include "core/KorvaError.h"
#include "data/Tdm.h"
#include "flocks/FlockChart.h"
#include "flocks/ui/TfrmHorde.h"
#include "growth/FlockAlarms.h"
#include "growth/GrowthChart.h"
#include "growth/GrowthReach.h"
#include "stats/SelectionState.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

GrowthFlockWindow::GrowthFlockWindow(TfrmHorde& window, Tdm& dm, SelectionState& state)
    : m_window(window), m_dm(dm), m_state(state)
{
    m_window.popupMenu().addSeparator();
    m_targetAction = m_window.popupMenu().addAction(tr(QStringLiteral("Zielkurve")));
    m_targetAction->setObjectName(QStringLiteral("Zielkurve"));
    m_daysAction = m_window.popupMenu().addAction(tr(QStringLiteral("Tage als Tabelle")));
    m_daysAction->setObjectName(QStringLiteral("TageAlsTabelle"));
    // With the window as context object, these connections are removed when the window is
    // destroyed. Because the lambdas capture this, this object must stay alive at least as long as
    // the window.
    QObject::connect(m_targetAction, &QAction::triggered, &m_window, [this] { chooseTarget(); });
    QObject::connect(m_daysAction, &QAction::triggered, &m_window, [this] { showDays(); });
    // Flocks are compared by selecting several rows, of any houses.
    m_window.flocksGrid().setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_compareAction = m_window.popupMenu().addAction(tr(QStringLiteral("Vergleichen")));
    m_compareAction->setObjectName(QStringLiteral("Vergleichen"));
    QObject::connect(m_compareAction, &QAction::triggered, &m_window, [this] { compare(); });
    m_reachAction = m_window.popupMenu().addAction(tr(QStringLiteral("Wann erreicht?")));
    m_reachAction->setObjectName(QStringLiteral("WannErreicht"));
    QObject::connect(m_reachAction, &QAction::triggered, &m_window, [this] { askReach(); });

    m_compareLast = new QPushButton(tr(QStringLiteral("Letzte Herden vergleichen")), &m_window);
    m_compareLast->setObjectName(QStringLiteral("btnLetzteHerden"));
    m_lastCount = new QSpinBox(&m_window);
    m_lastCount->setObjectName(QStringLiteral("lastFlocks"));
    // The spin box takes the comparison's own bounds, so compareLast never asks for more or fewer
    // flocks than a comparison accepts.
    m_lastCount->setRange(FlockComparison::MinFlocks, FlockComparison::MaxFlocks);
    m_lastCount->setValue(FlockComparison::DefaultLast);
    m_alarmLimits = new QPushButton(tr(QStringLiteral("Alarmgrenzen")), &m_window);
    m_alarmLimits->setObjectName(QStringLiteral("btnAlarmgrenzen"));
    m_window.toolRow().addWidget(m_compareLast);
    m_window.toolRow().addWidget(m_lastCount);
    m_window.toolRow().addSpacing(16);
    m_window.toolRow().addWidget(m_alarmLimits);
    QObject::connect(m_compareLast, &QPushButton::clicked, &m_window, [this] { compareLast(); });
    QObject::connect(m_alarmLimits, &QPushButton::clicked, &m_window, [this] { editAlarmLimits(); });

    // Both labels belong to the statistics box's layout and stay hidden until flockShown gives
    // them text.
    m_values = new QLabel(&m_window.statisticsBox());
    m_values->setObjectName(QStringLiteral("growthValues"));
    QFont font = m_values->font();
    font.setPointSize(11);
    m_values->setFont(font);
    m_values->setWordWrap(true);
    m_values->hide();
    m_window.statisticsBox().layout()->addWidget(m_values);

    m_alarms = new QLabel(&m_window.statisticsBox());
    m_alarms->setObjectName(QStringLiteral("flockAlarms"));
    m_alarms->setFont(font);
    m_alarms->setWordWrap(true);
    m_alarms->setStyleSheet(QStringLiteral("color: #FF0000"));
    m_alarms->hide();
    m_window.statisticsBox().layout()->addWidget(m_alarms);

    m_figuresBox = new QGroupBox(&m_window);
    m_figuresBox->setObjectName(QStringLiteral("gbfigures"));
    auto* figuresLayout = new QVBoxLayout(m_figuresBox);
    // Narrow: the statistics beside it need their room.
    figuresLayout->setContentsMargins(4, 4, 4, 4);
    m_figures = new QLabel(m_figuresBox);
    m_figures->setObjectName(QStringLiteral("flockFigures"));
    // This is a copy of the 11-point font, so the figures get 9 points while the value and alarm
    // labels keep 11.
    QFont small = font;
    small.setPointSize(9);
    m_figures->setFont(small);
    m_figures->setTextFormat(Qt::RichText);
    m_figures->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    figuresLayout->addWidget(m_figures);
    m_figuresBox->hide();
    // Index 1 puts the box after the first widget already in the statistics row.
    m_window.statisticsRow().insertWidget(1, m_figuresBox);
}

QString GrowthFlockWindow::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void GrowthFlockWindow::prepareChart(const FlockRow& flock, FlockChart& chart)
{
    // The captions are translated again on every chart preparation, so they follow what
    // Translator1 returns now rather than at construction. The report action exists only after
    // setReport, hence the null check.
    m_targetAction->setText(tr(QStringLiteral("Zielkurve")));
    m_daysAction->setText(tr(QStringLiteral("Tage als Tabelle")));
    m_reachAction->setText(tr(QStringLiteral("Wann erreicht?")));
    m_compareAction->setText(tr(QStringLiteral("Vergleichen")));
    m_compareLast->setText(tr(QStringLiteral("Letzte Herden vergleichen")));
    m_alarmLimits->setText(tr(QStringLiteral("Alarmgrenzen")));
    if (m_reportAction)
        m_reportAction->setText(tr(QStringLiteral("Bericht")));
    // This reloads unconditionally and replaces the cached growth; flockShown relies on this cache
    // to skip a second load for the same flock.
    m_growth = FlockGrowth::load(m_dm.con(), flock);
    GrowthChart::prepare(chart, *m_growth, m_state.unit.UnitFactor,
                         [this](const QString& text) { return tr(text); });
}

void GrowthFlockWindow::flockShown(const FlockRow& flock)
{
    // This loads only when nothing is cached or the cache holds another flock, for example when
    // flockShown runs without a prior prepareChart.
    if (!m_growth || m_growth->flock.id != flock.id)
        m_growth = FlockGrowth::load(m_dm.con(), flock);
    // A weight asked for one flock does not carry over to another; valueLines then falls back to
    // the default weight. Before any question, m_reachFlock is 0 and the reset is harmless.
    if (m_reachFlock != flock.id)
        m_reachWeight.reset();
    const QStringList lines = valueLines(
        *m_growth, m_state.unit, [this](const QString& text) { return tr(text); }, m_reachWeight);
    m_values->setText(lines.join(u'\n'));
    // Without a curve and without a weight, there are no lines and the label is hidden.
    m_values->setVisible(!lines.isEmpty());

    // A flock that has left its house raises no alarms.
    QString alarms;
    const AlarmLimits limits = AlarmLimits::read(m_dm.settings());
    if (flock.open() && FlockAlarms::watched(*m_growth, limits)) {
        // The status is judged against today's date, not the flock's newest weighing.
        const FlockStatus status = FlockAlarms::statusOf(m_dm.con(), *m_growth, limits, QDate::currentDate());
        alarms = FlockAlarms::alarmText(status, [this](const QString& text) { return tr(text); });
    }
    m_alarms->setText(alarms);
    m_alarms->setVisible(!alarms.isEmpty());

    const FlockFigures figures =
        FlockKpi::figures(m_dm.con(), flock, PerformanceSettings::read(m_dm.settings()));
    QString table = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const auto& [caption, value] :
         figureRows(figures, m_state.unit, [this](const QString& text) { return tr(text); }))
        table += QStringLiteral("<tr><td>%1</td><td align=\"right\">&nbsp;&nbsp;%2</td></tr>")
                     .arg(caption.toHtmlEscaped(), value.toHtmlEscaped());
    m_figures->setText(table + QStringLiteral("</table>"));
    m_figuresBox->setTitle(tr(QStringLiteral("Leistung")));
    // A flock without birds placed and without records has nothing to show.
    m_figuresBox->setVisible(figures.placed || figures.feedKg ||
                             figures.dead + figures.culled + figures.removed > 0);
}

QStringList GrowthFlockWindow::flockColumns()
{
    return {tr(QStringLiteral("Eingestallt")), tr(QStringLiteral("Lebensfähigkeit %")), QStringLiteral("FCR"),
            QStringLiteral("EPEF")};
}

QHash<int, QList<FlockGridCell>> GrowthFlockWindow::flockCells(const QList<FlockRow>& flocks)
{
    // A missing figure becomes the dash with no number behind it. A present one keeps its value
    // next to its text, with the decimals given per column.
    const auto cell = [](const auto& value, int decimals) {
        return value ? FlockGridCell{fixedText(double(*value), decimals), double(*value)}
                     : FlockGridCell{QStringLiteral("–"), std::nullopt};
    };
    QHash<int, QList<FlockGridCell>> cells;
    // All flocks are computed in one call. A flock missing from the result gets no entry in the
    // returned hash.
    const QHash<int, FlockFigures> all =
        FlockKpi::figuresOfAll(m_dm.con(), flocks, PerformanceSettings::read(m_dm.settings()));
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        cells.insert(it.key(),
                     {cell(it->placed, 0), cell(it->livability, 2), cell(it->fcr, 3), cell(it->epef, 0)});
    return cells;
}

QList<std::pair<QString, QString>>
GrowthFlockWindow::figureRows(const FlockFigures& figures, const WeightUnit& unit,
                              const std::function<QString(const QString&)>& tr)
{
    const QString none = QStringLiteral("–");
    const auto whole = [&](const auto& value) { return value ? QString::number(*value) : none; };
    const auto fixed = [&](const std::optional<double>& value, int decimals) {
        return value ? fixedText(*value, decimals) : none;
    };
    const QString weight = figures.weight
                               ? Floatformatierung(*figures.weight * unit.UnitFactor, unit.WeightUnit) +
                                     u' ' + tr(unit.WeightUnit)
                               : none;
    // Grams keep one decimal, while other units keep four. For example, 55 g a day with a unit
    // factor of 0.001 is 0.055, shown with four decimals.
    const QString adg = figures.adg ? fixedText(*figures.adg * unit.UnitFactor, unit.isGrams() ? 1 : 4) +
                                          u' ' + tr(unit.WeightUnit)
                                    : none;
    return {{tr(QStringLiteral("Eingestallt")), whole(figures.placed)},
            {tr(QStringLiteral("Lebend")), whole(figures.alive)},
            {tr(QStringLiteral("Lebensfähigkeit %")), fixed(figures.livability, 2)},
            {tr(QStringLiteral("Gewicht")), weight},
            {tr(QStringLiteral("Alter")), whole(figures.age)},
            {tr(QStringLiteral("Tageszunahme")), adg},
            {QStringLiteral("FCR"), fixed(figures.fcr, 3)},
            {QStringLiteral("cFCR"), fixed(figures.cfcr, 3)},
            {QStringLiteral("EPEF"), whole(figures.epef)}};
}

namespace {

// Why a weight has no day, as the window says it.
QString reachReason(const GrowthReach& reach, const std::function<QString(double)>& weight,
                    const std::function<QString(const QString&)>& tr)
{
    switch (reach.reason) {
    // Reached has no reason, so the switch ends in the empty string.
    case GrowthReach::Reason::Reached:
        break;
    case GrowthReach::Reason::CurveEnds:
        // A missing end age prints as 0, and a missing end weight as "-".
        return tr(QStringLiteral("die Zielkurve endet an Tag %1 bei %2"))
            .arg(reach.curveEndAge.value_or(0))
            .arg(reach.curveEndWeight ? weight(*reach.curveEndWeight) : QStringLiteral("-"));
    case GrowthReach::Reason::NoCurveDays:
        return tr(QStringLiteral("ohne Zielkurve keine Prognose über %1 Tage nach der letzten Wiegung"))
            .arg(GrowthReach::NoCurveDays);
    case GrowthReach::Reason::NoGain:
        return tr(QStringLiteral("keine Zunahme in den letzten 7 Tagen"));
    case GrowthReach::Reason::NoTarget:
        return tr(QStringLiteral("kein Zielwert in den letzten 7 Tagen"));
    }
    return {};
}

} // namespace

QStringList GrowthFlockWindow::valueLines(const FlockGrowth& growth, const WeightUnit& unit,
                                          const std::function<QString(const QString&)>& tr,
                                          std::optional<double> reachWeight)
{
    // Grams are converted into the display unit and followed by the translated unit name.
    const auto weight = [&](double grams) {
        return Floatformatierung(grams * unit.UnitFactor, unit.WeightUnit) + u' ' + tr(unit.WeightUnit);
    };
    QStringList lines;
    if (growth.curve) {
        // When a curve is present, growth.target is dereferenced without a check, so a loaded
        // growth with a curve must also carry a target.
        lines << tr(QStringLiteral("Zielkurve")) + QStringLiteral(": ") + growth.curve->name +
                     GrowthChart::columnText(*growth.target, tr);
        const GrowthDay* newest = newestWeighedDay(growth.days);
        // A percentage is taken to imply both a target and an age for that day, since both are
        // dereferenced here.
        if (newest && newest->percent) {
            const double difference = newest->day.avg - *newest->target;
            lines << tr(QStringLiteral("Tag")) + QStringLiteral(" %1: ").arg(*newest->age) +
                         fixedText(*newest->percent, 1) + QStringLiteral(" % ") +
                         tr(QStringLiteral("vom Ziel")) + QStringLiteral(" ") + weight(*newest->target) +
                         QStringLiteral(" (") + (difference >= 0 ? QStringLiteral("+") : QString()) +
                         weight(difference) + u')';
        } else {
            lines << tr(QStringLiteral("Kein Zielwert für den letzten Tag"));
        }
        if (newest && newest->gain)
            lines << tr(QStringLiteral("Zunahme")) + QStringLiteral(": ") + weight(*newest->gain) +
                         QStringLiteral("/") + tr(QStringLiteral("Tag"));
        lines << tr(QStringLiteral("Prognose")) + QStringLiteral(" ") + tr(QStringLiteral("Tag")) +
                     QStringLiteral(" %1: ").arg(growth.target->targetAge) +
                     (growth.projection ? weight(*growth.projection) : QStringLiteral("-"));
    }
    if (!reachWeight)
        reachWeight = GrowthReach::defaultWeight(growth);
    if (reachWeight) {
        const std::optional<GrowthReach> reach = GrowthReach::of(growth, *reachWeight);
        QString when = QStringLiteral("-");
        // A reached date shows as "Tag N, date", or as the date alone when there is no age. An
        // unreached weight shows "-" with its reason. When there is no weighed day at all, there
        // is no reach and the line shows just "-".
        if (reach && reach->date) {
            when = QLocale().toString(*reach->date, QLocale::ShortFormat);
            if (reach->age)
                when = tr(QStringLiteral("Tag")) + QStringLiteral(" %1, ").arg(*reach->age) + when;
        } else if (reach) {
            when += QStringLiteral(" (") + reachReason(*reach, weight, tr) + u')';
        }
        lines << weight(*reachWeight) + u' ' + tr(QStringLiteral("erreicht")) + QStringLiteral(": ") + when;
    }
    return lines;
}

void GrowthFlockWindow::askReach()
{
    const std::optional<FlockRow> flock = m_window.selectedFlock();
    if (!flock)
        return;
    const double factor = m_state.unit.UnitFactor;
    QString text;
    if (m_reachWeight)
        text = Floatformatierung(*m_reachWeight * factor, m_state.unit.WeightUnit);
    if (!m_dm.dialogs().InputTextDlg(tr(QStringLiteral("Wann erreicht?")),
                                     tr(QStringLiteral("Gewicht")) + QStringLiteral(" [") +
                                         tr(m_state.unit.WeightUnit) + u']',
                                     text, QStringLiteral("flock-reach")))
        return;
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    // !(value > 0) rejects zero, negatives and NaN. The upper bound is checked in grams after
    // conversion: with a factor of 0.001, an entry of 2.5 becomes 2500 g.
    if (!ok || !(value > 0) || value / factor > 1e6) {
        m_dm.dialogs().ShowError(tr(QStringLiteral("Geben Sie ein Gewicht über 0 ein")));
        return;
    }
    // The flock is stored with the weight so flockShown keeps it. flockShown is called right away
    // so the new line appears without reselecting the flock.
    m_reachFlock = flock->id;
    m_reachWeight = value / factor;
    flockShown(*flock);
}

void GrowthFlockWindow::chooseTarget()
{
    const std::optional<FlockRow> flock = m_window.selectedFlock();
    if (!flock)
        return;
    try {
        TfrmZielkurve dialog(m_dm, *flock, &m_window);
        // Only an accepted dialog is stored. A KorvaError from building, running or storing shows
        // its message and skips the refresh.
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.store();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
        return;
    }
    // This runs only after a stored choice, so the window's cell-click handling picks up the new
    // curve.
    m_window.dbhordeCellClick();
}

void GrowthFlockWindow::setReport(std::function<void(const FlockRow&)> report)
{
    // Each call replaces the callback, but the action is added only on the first call. The lambda
    // reads m_report when triggered, so the newest callback is always used.
    m_report = std::move(report);
    if (m_reportAction)
        return;
    m_reportAction = m_window.popupMenu().addAction(tr(QStringLiteral("Bericht")));
    m_reportAction->setObjectName(QStringLiteral("Bericht"));
    QObject::connect(m_reportAction, &QAction::triggered, &m_window, [this] {
        if (const std::optional<FlockRow> flock = m_window.selectedFlock(); flock && m_report)
            m_report(*flock);
    });
}

void GrowthFlockWindow::compare()
{
    const QList<int> ids = m_window.selectedFlockIds();
    // Too few or too many selected rows get a message, and no comparison is opened.
    if (ids.size() < FlockComparison::MinFlocks || ids.size() > FlockComparison::MaxFlocks) {
        m_dm.dialogs().ShowError(tr(QStringLiteral("Wählen Sie zwei bis sechs Herden zum Vergleichen")));
        return;
    }
    showComparison(ids);
}

void GrowthFlockWindow::compareLast()
{
    const std::optional<FlockRow> flock = m_window.selectedFlock();
    if (!flock)
        return;
    try {
        const QList<int> ids =
            FlockComparison::lastOfHouse(m_dm.con(), quint32(flock->number), m_lastCount->value());
        // A house with fewer flocks than a comparison needs gets a message instead of a dialog.
        if (ids.size() < FlockComparison::MinFlocks) {
            m_dm.dialogs().ShowError(tr(QStringLiteral("Der Stall hat nur eine Herde")));
            return;
        }
        showComparison(ids);
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

void GrowthFlockWindow::showComparison(const QList<int>& flockIds)
{
    try {
        // Loading happens inside the try, so a failing load shows its error and no dialog opens.
        TfrmFlockCompare dialog(m_dm, m_state.unit, FlockComparison::load(m_dm.con(), flockIds), &m_window);
        dialog.exec();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

void GrowthFlockWindow::editAlarmLimits()
{
    TfrmAlarmLimits dialog(m_dm, &m_window);
    // Only an accepted dialog has stored new limits, so only then is the shown flock refreshed.
    if (dialog.exec() == QDialog::Accepted)
        m_window.dbhordeCellClick();
}

void GrowthFlockWindow::showDays()
{
    const std::optional<FlockRow> flock = m_window.selectedFlock();
    if (!flock)
        return;
    try {
        // This loads a fresh growth rather than the cached one. The uniformity is counted with the
        // stored band before the dialog takes ownership by move.
        FlockGrowth growth = FlockGrowth::load(m_dm.con(), *flock);
        growth.countUniformityInBand(m_dm.con(), m_dm.settings());
        TfrmFlockDays dialog(m_dm, m_state.unit, std::move(growth), &m_window);
        dialog.exec();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}
