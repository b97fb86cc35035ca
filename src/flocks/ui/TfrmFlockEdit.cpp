/*
 * Implements the dialog that edits one stored flock: a title bar without logo, a line with the
 * house number and period, the master data fields filled from the flock, and Save and Cancel
 * buttons. Save hands the fields' data to FlockEditing::edit and accepts only when that reports
 * success, so a refused edit leaves the dialog open with what the user typed. Texts go through the
 * data module's translator.
 */
#include "TfrmFlockEdit.h"

#include "FlockFields.h"
#include "FlockTitleBar.h"
#include "data/Tdm.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockEditing.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFlockEdit::TfrmFlockEdit(Tdm& dm, const FlockRow& flock, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_flock(flock)
{
    setObjectName(QStringLiteral("frmFlockEdit"));
    setFont(flockPixelFont(17));
    setWindowTitle(tr(QStringLiteral("Bearbeiten")) + QStringLiteral(" - ") + flock.name);
    resize(560, 400);
    auto* layout = new QVBoxLayout(this);
    // The title bar is a local value, but its widgets have the dialog as parent and live on after
    // it.
    const FlockTitleBar title(this, tr(QStringLiteral("Stammdaten")), QStringLiteral("ueberschrift"));
    title.logo->hide();
    layout->addWidget(title.widget);
    auto* house = new QLabel(tr(QStringLiteral("Stall-Nr")) + u' ' + QString::number(flock.number) +
                                 QStringLiteral(" - ") + periodText(flock),
                             this);
    house->setObjectName(QStringLiteral("lbl_house"));
    layout->addWidget(house);
    // The dialog owns FlockFields through a unique_ptr, while its widgets are children of the
    // dialog.
    m_fields = std::make_unique<FlockFields>(this);
    m_fields->translate([this](const QString& text) { return tr(text); });
    m_fields->show(masterDataOf(flock));
    layout->addLayout(m_fields->layout);
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* save = new QPushButton(tr(QStringLiteral("Speichern")), this);
    save->setObjectName(QStringLiteral("btn_Speichern"));
    auto* cancel = new QPushButton(tr(QStringLiteral("Abbrechen")), this);
    cancel->setObjectName(QStringLiteral("bnt_cancel"));
    for (QPushButton* b : {save, cancel}) {
        b->setMinimumSize(120, 34);
        // With auto-default off, Enter in a field presses neither Save nor Cancel.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);

    // clicked fires only on user clicks, not on the setChecked in show, which sets the visibility
    // itself.
    connect(m_fields->checkoutaktiv, &QCheckBox::clicked, this,
            [this] { m_fields->setCheckoutVisible(m_fields->checkoutaktiv->isChecked()); });
    connect(save, &QPushButton::clicked, this, [this] { btn_SpeichernClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

TfrmFlockEdit::~TfrmFlockEdit() = default;

QString TfrmFlockEdit::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmFlockEdit::btn_SpeichernClick()
{
    // A fresh FlockEditing on the data module checks and stores the data; a false result keeps the
    // dialog open.
    if (FlockEditing(m_dm).edit(m_flock, m_fields->data()))
        accept();
}
