#include "GrowthFlockWindow.h"

#include "TfrmFlockDays.h"
#include "TfrmZielkurve.h"
#include "core/KorvaError.h"
#include "data/Tdm.h"
#include "flocks/FlockChart.h"
#include "flocks/ui/TfrmHorde.h"
#include "growth/TargetLine.h"
#include "stats/SelectionState.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>

namespace {
const QColor targetColour(0x00, 0x66, 0xCC);
} // namespace

GrowthFlockWindow::GrowthFlockWindow(TfrmHorde& window, Tdm& dm, SelectionState& state)
    : m_window(window), m_dm(dm), m_state(state)
{
    m_window.popupMenu().addSeparator();
    m_targetAction = m_window.popupMenu().addAction(tr(QStringLiteral("Zielkurve")));
    m_targetAction->setObjectName(QStringLiteral("Zielkurve"));
    m_daysAction = m_window.popupMenu().addAction(tr(QStringLiteral("Tage als Tabelle")));
    m_daysAction->setObjectName(QStringLiteral("TageAlsTabelle"));
    QObject::connect(m_targetAction, &QAction::triggered, &m_window, [this] { chooseTarget(); });
    QObject::connect(m_daysAction, &QAction::triggered, &m_window, [this] { showDays(); });

    m_values = new QLabel(&m_window.statisticsBox());
    m_values->setObjectName(QStringLiteral("growthValues"));
    QFont font = m_values->font();
    font.setPointSize(11);
    m_values->setFont(font);
    m_values->hide();
    m_window.statisticsBox().layout()->addWidget(m_values);
}

QString GrowthFlockWindow::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void GrowthFlockWindow::prepareChart(const FlockRow& flock, FlockChart& chart)
{
    m_targetAction->setText(tr(QStringLiteral("Zielkurve")));
    m_daysAction->setText(tr(QStringLiteral("Tage als Tabelle")));
    m_growth = FlockGrowth::load(m_dm.con(), flock);
    if (!m_growth->curve)
        return;
    if (m_growth->target->ageAxis && flock.hatchdate.isValid() && !m_growth->days.isEmpty())
        chart.setAgeAxis(int(flock.hatchdate.daysTo(m_growth->days.first().day.date)));
    const GrowthCurve curve = *m_growth->curve;
    const QDate hatch = flock.hatchdate;
    const double factor = m_state.unit.UnitFactor;
    const int column = m_growth->target->weightColumn - 1;
    chart.setBackdrop([curve, hatch, factor, column](FlockChart& c) {
        c.drawCurve(targetLinePoints(c, curve, hatch, factor, column), targetColour);
    });
}

void GrowthFlockWindow::flockShown(const FlockRow& flock)
{
    if (!m_growth || m_growth->flock.id != flock.id)
        m_growth = FlockGrowth::load(m_dm.con(), flock);
    const QStringList lines =
        valueLines(*m_growth, m_state.unit, [this](const QString& text) { return tr(text); });
    m_values->setText(lines.join(u'\n'));
    m_values->setVisible(!lines.isEmpty());
}

QStringList GrowthFlockWindow::valueLines(const FlockGrowth& growth, const WeightUnit& unit,
                                          const std::function<QString(const QString&)>& tr)
{
    if (!growth.curve)
        return {};
    const auto weight = [&](double grams) {
        return Floatformatierung(grams * unit.UnitFactor, unit.WeightUnit) + u' ' + tr(unit.WeightUnit);
    };
    QStringList lines;
    lines << tr(QStringLiteral("Zielkurve")) + QStringLiteral(": ") + growth.curve->name;
    const GrowthDay* newest = newestWeighedDay(growth.days);
    if (newest && newest->percent) {
        const double difference = newest->day.avg - *newest->target;
        lines << tr(QStringLiteral("Tag")) + QStringLiteral(" %1: ").arg(*newest->age) +
                     fixedText(*newest->percent, 1) + QStringLiteral(" % ") + tr(QStringLiteral("vom Ziel")) +
                     QStringLiteral(" ") + weight(*newest->target) + QStringLiteral(" (") +
                     (difference >= 0 ? QStringLiteral("+") : QString()) + weight(difference) + u')';
    } else {
        lines << tr(QStringLiteral("Kein Zielwert für den letzten Tag"));
    }
    if (newest && newest->gain)
        lines << tr(QStringLiteral("Zunahme")) + QStringLiteral(": ") + weight(*newest->gain) +
                     QStringLiteral("/") + tr(QStringLiteral("Tag"));
    lines << tr(QStringLiteral("Prognose")) + QStringLiteral(" ") + tr(QStringLiteral("Tag")) +
                 QStringLiteral(" %1: ").arg(growth.target->targetAge) +
                 (growth.projection ? weight(*growth.projection) : QStringLiteral("-"));
    return lines;
}

void GrowthFlockWindow::chooseTarget()
{
    const std::optional<FlockRow> flock = m_window.selectedFlock();
    if (!flock)
        return;
    try {
        TfrmZielkurve dialog(m_dm, *flock, &m_window);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.store();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
        return;
    }
    m_window.dbhordeCellClick();
}

void GrowthFlockWindow::showDays()
{
    const std::optional<FlockRow> flock = m_window.selectedFlock();
    if (!flock)
        return;
    try {
        FlockGrowth growth = FlockGrowth::load(m_dm.con(), *flock);
        growth.countUniformityInBand(m_dm.con(), m_dm.settings());
        TfrmFlockDays dialog(m_dm, m_state.unit, std::move(growth), &m_window);
        dialog.exec();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}
