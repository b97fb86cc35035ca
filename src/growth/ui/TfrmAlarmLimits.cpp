/*
 * A dialog that edits the flock alarm limits. Its four fields start from the stored limits, each
 * bounded by the limits' own constants. On OK it builds new limits, has them checked, stores them
 * in the settings, and closes only when every step succeeds. Either a refusal or a KorvaError
 * leaves the dialog open with an error shown.
 */
#include "TfrmAlarmLimits.h"

#include "core/KorvaError.h"
#include "core/Settings.h"
#include "data/Tdm.h"
#include "growth/FlockAlarms.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

TfrmAlarmLimits::TfrmAlarmLimits(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmAlarmLimits"));
    setWindowTitle(tr(QStringLiteral("Alarmgrenzen")));
    const AlarmLimits limits = AlarmLimits::read(dm.settings());
    auto* form = new QFormLayout(this);
    m_percent = new QDoubleSpinBox(this);
    m_percent->setObjectName(QStringLiteral("alarmpercent"));
    m_percent->setRange(0, AlarmLimits::MaxPercent);
    m_percent->setDecimals(2);
    m_percent->setValue(limits.percent);
    m_uniformity = new QDoubleSpinBox(this);
    m_uniformity->setObjectName(QStringLiteral("alarmuniformity"));
    m_uniformity->setRange(0, AlarmLimits::MaxUniformity);
    m_uniformity->setDecimals(2);
    m_uniformity->setValue(limits.uniformity);
    m_days = new QSpinBox(this);
    m_days->setObjectName(QStringLiteral("alarmdays"));
    m_days->setRange(0, AlarmLimits::MaxDays);
    m_days->setValue(limits.days);
    m_band = new QSpinBox(this);
    m_band->setObjectName(QStringLiteral("band"));
    m_band->setRange(AlarmLimits::MinBand, AlarmLimits::MaxBand);
    m_band->setValue(limits.band);
    form->addRow(tr(QStringLiteral("Alarm unter % vom Ziel")), m_percent);
    form->addRow(tr(QStringLiteral("Alarm unter Uniformität [%]")), m_uniformity);
    form->addRow(tr(QStringLiteral("Tage ohne Wiegung über dem üblichen Abstand")), m_days);
    form->addRow(tr(QStringLiteral("Uniformitätsband ± [%]")), m_band);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr(QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr(QStringLiteral("Abbrechen")));
    form->addRow(buttons);
    // OK goes through this class's accept(), so the checks and storing happen before the dialog
    // closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAlarmLimits::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString TfrmAlarmLimits::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmAlarmLimits::accept()
{
    AlarmLimits limits;
    limits.percent = m_percent->value();
    limits.uniformity = m_uniformity->value();
    limits.days = m_days->value();
    limits.band = m_band->value();
    // The refusal text is translated here. Returning without calling QDialog::accept keeps the
    // dialog open for correction.
    if (const QString why = limits.refusal(); !why.isEmpty()) {
        m_dm.dialogs().ShowError(tr(why));
        return;
    }
    try {
        Settings settings = m_dm.settings();
        // A failed store shows its message and also keeps the dialog open. Only a successful store
        // reaches QDialog::accept.
        limits.store(settings);
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
        return;
    }
    QDialog::accept();
}
