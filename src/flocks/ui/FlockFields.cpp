/*
 * Builds the flock master data editors in a two-column grid layout and converts between those
 * widgets and a FlockMasterData value. The constructor creates every widget as a child of the
 * given parent and adds a label and an editor to each row. The caller adds `layout` to its own
 * layout. show fills the widgets from stored data, data reads them back, and translate replaces
 * the German captions set in the constructor and can be called again.
 */
#include "FlockFields.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>

namespace {

// Makes a date editor with a calendar popup. Its display format is fixed to the default locale's
// short format at the moment it is built, so a later change of the default locale does not
// reformat it.
QDateEdit* datePicker(QWidget* parent, const QString& name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return picker;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

FlockFields::FlockFields(QWidget* parent)
    : layout(new QGridLayout), e_name(lineEdit(parent, QStringLiteral("e_name"))),
      e_herrkunft(lineEdit(parent, QStringLiteral("e_herrkunft"))),
      e_rasse(lineEdit(parent, QStringLiteral("e_rasse"))),
      dtpschlupf(datePicker(parent, QStringLiteral("dtpschlupf"))),
      dtpStart(datePicker(parent, QStringLiteral("dtpStart"))), e_placed(new QSpinBox(parent)),
      checkoutaktiv(new QCheckBox(QStringLiteral("Check-Out"), parent)),
      dtpend(datePicker(parent, QStringLiteral("dtpend")))
{
    // Counts the grid rows used so far. The lambda captures it by reference, so each call of field
    // fills the next row and the check-out row lands below the last one.
    int row = 0;
    // Creates the label into the member passed by reference, then puts the label in column 0 and
    // the editor in column 1 of the current row.
    const auto field = [&](QLabel*& label, const QString& labelName, const QString& caption,
                           QWidget* editor) {
        label = new QLabel(caption, parent);
        label->setObjectName(labelName);
        layout->addWidget(label, row, 0);
        layout->addWidget(editor, row, 1);
        ++row;
    };
    field(lbl_name, QStringLiteral("lbl_name"), QStringLiteral("Bezeichnung"), e_name);
    field(lbl_herkunft, QStringLiteral("lbl_herkunft"), QStringLiteral("Herrkunft"), e_herrkunft);
    field(lbl_rasse, QStringLiteral("lbl_rasse"), QStringLiteral("Tierart"), e_rasse);
    field(lbl_schlupf, QStringLiteral("lbl_schlupf"), QStringLiteral("Schlupfdatum"), dtpschlupf);
    field(lbl_checkin, QStringLiteral("lbl_checkin"), QStringLiteral("Check-In"), dtpStart);
    e_placed->setObjectName(QStringLiteral("e_placed"));
    // -1 lies below any real count and stands for not known. setSpecialValueText shows this
    // minimum as a dash, and data leaves placed unset for it.
    e_placed->setRange(-1, 10'000'000);
    e_placed->setSpecialValueText(QStringLiteral("–"));
    // The spin box starts as not known until show sets a stored count.
    e_placed->setValue(-1);
    e_placed->setGroupSeparatorShown(true);
    field(lbl_placed, QStringLiteral("lbl_placed"), QStringLiteral("Eingestallt"), e_placed);
    checkoutaktiv->setObjectName(QStringLiteral("checkoutaktiv"));
    // The date stays hidden until show or setCheckoutVisible reveals it; the check box itself
    // always sits in the grid.
    dtpend->hide();
    // The box takes the caption column of the last row, so it sits beside the date it controls.
    layout->addWidget(checkoutaktiv, row, 0);
    layout->addWidget(dtpend, row, 1);
}

FlockMasterData FlockFields::data() const
{
    FlockMasterData data;
    data.name = e_name->text();
    data.origin = e_herrkunft->text();
    data.race = e_rasse->text();
    data.hatchdate = dtpschlupf->date();
    data.checkin = dtpStart->date();
    // Only counts of 0 or more are stored; the -1 behind the dash leaves placed unset.
    if (e_placed->value() >= 0)
        data.placed = e_placed->value();
    // An unticked box drops the check-out, even when a date is still held by the hidden picker.
    if (checkoutaktiv->isChecked())
        data.checkout = dtpend->date();
    return data;
}

void FlockFields::show(const FlockMasterData& data)
{
    e_name->setText(data.name);
    e_herrkunft->setText(data.origin);
    e_rasse->setText(data.race);
    dtpschlupf->setDate(data.hatchdate);
    dtpStart->setDate(data.checkin);
    // A missing count becomes -1, which the spin box shows as the dash.
    e_placed->setValue(data.placed.value_or(-1));
    checkoutaktiv->setChecked(data.checkout.has_value());
    // Without a check-out the picker keeps whatever date it had, so ticking the box later starts
    // from that date.
    if (data.checkout)
        dtpend->setDate(*data.checkout);
    setCheckoutVisible(data.checkout.has_value());
}

void FlockFields::setCheckoutVisible(bool visible)
{
    dtpend->setVisible(visible);
}

void FlockFields::translate(const std::function<QString(const QString&)>& tr)
{
    // Only the labels and the box caption are translated. The dash and the date format stay as
    // built.
    lbl_name->setText(tr(QStringLiteral("Bezeichnung")));
    lbl_schlupf->setText(tr(QStringLiteral("Schlupfdatum")));
    lbl_checkin->setText(tr(QStringLiteral("Check-In")));
    lbl_placed->setText(tr(QStringLiteral("Eingestallt")));
    checkoutaktiv->setText(tr(QStringLiteral("Check-Out")));
    lbl_herkunft->setText(tr(QStringLiteral("Herrkunft")));
    lbl_rasse->setText(tr(QStringLiteral("Tierart")));
}
