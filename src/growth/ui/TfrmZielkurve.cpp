#include "TfrmZielkurve.h"

#include "data/Tdm.h"
#include "growth/CurveStore.h"
#include "growth/FlockTargets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

TfrmZielkurve::TfrmZielkurve(Tdm& dm, const FlockRow& flock, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_flock(flock)
{
    const auto tr = [&dm](const char* text) { return dm.Translator1.Uebersetzen(QString::fromUtf8(text)); };
    setObjectName(QStringLiteral("frmZielkurve"));
    setWindowTitle(tr("Zielkurve") + QStringLiteral(" - ") + flock.name);
    auto* form = new QFormLayout(this);
    m_curve = new QComboBox(this);
    m_curve->setObjectName(QStringLiteral("curve"));
    m_curve->addItem(tr("Keine"), 0);
    for (const GrowthCurve& c : CurveStore(dm.con()).curves())
        m_curve->addItem(c.name, c.id);
    m_age = new QSpinBox(this);
    m_age->setObjectName(QStringLiteral("targetAge"));
    m_age->setRange(1, 3650);
    m_ageAxis = new QCheckBox(tr("Zeitachse in Lebenstagen"), this);
    m_ageAxis->setObjectName(QStringLiteral("ageAxis"));
    const FlockTarget current = FlockTargets::get(dm.con(), flock.id).value_or(FlockTarget{});
    m_curve->setCurrentIndex(std::max(0, m_curve->findData(current.curveId)));
    m_age->setValue(current.targetAge);
    m_ageAxis->setChecked(current.ageAxis);
    form->addRow(tr("Zielkurve"), m_curve);
    form->addRow(tr("Prognose für Tag"), m_age);
    form->addRow(QString(), m_ageAxis);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfrmZielkurve::store()
{
    const int curveId = m_curve->currentData().toInt();
    if (curveId == 0)
        FlockTargets::clear(m_dm.con(), m_flock.id);
    else
        FlockTargets::set(m_dm.con(), m_flock.id, {curveId, m_age->value(), m_ageAxis->isChecked()});
}
