/*
 * The dialog edits the master data of the flock in the house held by the shared selection state.
 * Each show looks up that house's open flock, then either fills the fields from it or resets them
 * for a new flock, and translates the captions. Saving hands the field data to FlockCheckin, which
 * decides between insert, update and refusal. On success the stored flock is read back by id, so
 * the house label names it, or names no flock when it was checked out at once. The flock window is
 * built with the dialog and runs modally after "Formular" closes this dialog.
 */
#include "Tfrmhordecheckin.h"

#include "FlockFields.h"
#include "FlockTitleBar.h"
#include "TfrmHorde.h"
#include "core/KorvaError.h"
#include "core/ui/WindowBranding.h"
#include "data/Tdm.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockDays.h"
#include "stats/SelectionState.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The flock window gets the given parent, or this dialog when there is none, so Qt deletes it with
// that owner; it is built once and reused for each "Formular" click.
Tfrmhordecheckin::Tfrmhordecheckin(Tdm& dm, SelectionState& state, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_state(state), m_frmHorde(new TfrmHorde(dm, state, parent ? parent : this))
{
    setObjectName(QStringLiteral("frmhordecheckin"));
    setFont(flockPixelFont(17));
    resize(560, 430);
    auto* layout = new QVBoxLayout(this);

    // The title bar supplies the caption and logo labels, which Translate and the branding in
    // FormActivate fill later.
    const FlockTitleBar title(this, QStringLiteral("Stammdaten"), QStringLiteral("ueberschrift"));
    ueberschrift = title.caption;
    Image1 = title.logo;
    layout->addWidget(title.widget);

    lbl_house = new QLabel(this);
    lbl_house->setObjectName(QStringLiteral("lbl_house"));
    layout->addWidget(lbl_house);
    m_fields = std::make_unique<FlockFields>(this);
    layout->addLayout(m_fields->layout);
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    lbl_nohouse = new QLabel(QStringLiteral("NO House"), this);
    lbl_nohouse->setObjectName(QStringLiteral("lbl_nohouse"));
    lbl_nohouse->setStyleSheet(QStringLiteral("color: red"));
    lbl_nohouse->hide();
    bottom->addWidget(lbl_nohouse, 1);
    // Each button gets a minimum size and no auto-default, so Return in a field does not press
    // save or close.
    const auto button = [&](QPushButton*& b, const QString& name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumSize(120, 34);
        b->setAutoDefault(false);
        bottom->addWidget(b);
    };
    button(btnformular, QStringLiteral("btnformular"), QStringLiteral("Formular"));
    button(btn_Speichern, QStringLiteral("btn_Speichern"), QStringLiteral("Speichern"));
    button(bnt_cancel, QStringLiteral("bnt_cancel"), QStringLiteral("Abbrechen"));
    layout->addLayout(bottom);

    connect(m_fields->checkoutaktiv, &QCheckBox::clicked, this, [this] { checkoutaktivClick(); });
    connect(btn_Speichern, &QPushButton::clicked, this, [this] { btn_SpeichernClick(); });
    connect(btnformular, &QPushButton::clicked, this, [this] { btnformularClick(); });
    connect(bnt_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

Tfrmhordecheckin::~Tfrmhordecheckin() = default;

QString Tfrmhordecheckin::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void Tfrmhordecheckin::showEvent(QShowEvent* e)
{
    // FormActivate runs before the base show event, so fields and label are filled before the
    // window appears, and again on each later show.
    FormActivate();
    QDialog::showEvent(e);
}

void Tfrmhordecheckin::FormActivate()
{
    WindowBranding(*this, LogoWindow::FlockCheckIn, *Image1)
        .apply(m_state.DistributorCode, m_state.ScaleName, m_dm.home().folder());
    // House 0 stands for no house: no flock is looked up, the fields are reset for a new flock,
    // and showHouse leaves the label empty.
    const quint32 house = m_state.DatenbankData.house;
    std::optional<FlockRow> open;
    // A failed lookup is reported and treated like an empty house, so the dialog still opens, with
    // fields for a new flock.
    try {
        if (house != 0)
            open = openFlock(m_dm.con(), house);
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
    if (open) {
        // Correcting the flock in the house starts from what is stored, so a fixed typo cannot
        // move its dates.
        m_fields->show(masterDataOf(*open));
    } else {
        // Texts of a stored flock shown last time are no draft for a new one.
        if (m_showsStoredFlock) {
            m_fields->e_name->clear();
            m_fields->e_herrkunft->clear();
            m_fields->e_rasse->clear();
            m_fields->e_placed->setValue(m_fields->e_placed->minimum());
        }
        // A new flock starts with today as check-in and a hatch date 14 days earlier, with the
        // check-out fields unticked and hidden.
        const QDate today = QDate::currentDate();
        m_fields->dtpStart->setDate(today);
        m_fields->dtpschlupf->setDate(today.addDays(-14));
        m_fields->checkoutaktiv->setChecked(false);
        m_fields->setCheckoutVisible(false);
    }
    // The check-out date is set to today whether or not a stored flock was shown.
    m_fields->dtpend->setDate(QDate::currentDate());
    // The next activation uses this to clear texts only when they came from a stored flock, so a
    // half-typed new flock survives reopening.
    m_showsStoredFlock = open.has_value();
    m_open = open;
    // Translate also refreshes the house label from m_open, so m_open must be set first.
    Translate();
    // A no-house warning left from an earlier refused save is hidden again.
    lbl_nohouse->hide();
    m_fields->e_name->setFocus();
}

void Tfrmhordecheckin::checkoutaktivClick()
{
    m_fields->setCheckoutVisible(m_fields->checkoutaktiv->isChecked());
}

void Tfrmhordecheckin::btn_SpeichernClick()
{
    FlockCheckin checkin(m_dm);
    // NoHouse shows the red warning; any outcome other than Inserted or Updated changes nothing
    // else here.
    const auto outcome = checkin.btn_SpeichernClick(m_state.DatenbankData.house, m_fields->data());
    if (outcome == FlockCheckin::Outcome::NoHouse)
        lbl_nohouse->show();
    if (outcome == FlockCheckin::Outcome::Inserted || outcome == FlockCheckin::Outcome::Updated) {
        // The house now has this flock in it, or none when it was checked out at once.
        m_open = flockById(m_dm.con(), checkin.flockId());
        // A flock saved with a check-out is no longer open, so m_open is cleared and the label
        // then says "neue Herde".
        if (m_open && !m_open->open())
            m_open.reset();
        // The fields now hold a stored flock, so the next activation clears them if the house
        // turns out empty.
        m_showsStoredFlock = true;
        showHouse();
    }
}

void Tfrmhordecheckin::showHouse()
{
    const quint32 house = m_state.DatenbankData.house;
    QString text;
    if (house != 0)
        text = tr(QStringLiteral("Stall-Nr")) + u' ' + QString::number(house);
    if (m_open)
        text += QStringLiteral(" - ") + tr(QStringLiteral("Herde")) + u' ' + m_open->name +
                QStringLiteral(" (") + periodText(*m_open) + u')';
    else if (house != 0)
        text += QStringLiteral(" - ") + tr(QStringLiteral("neue Herde"));
    lbl_house->setText(text);
}

void Tfrmhordecheckin::btnformularClick()
{
    // accept hides this dialog first, so only the flock window is on screen while its exec blocks.
    accept();
    m_frmHorde->exec();
}

void Tfrmhordecheckin::Translate()
{
    m_fields->translate([this](const QString& text) { return tr(text); });
    ueberschrift->setText(tr(QStringLiteral("Stammdaten")));
    btn_Speichern->setText(tr(QStringLiteral("Speichern")));
    bnt_cancel->setText(tr(QStringLiteral("Abbrechen")));
    btnformular->setText(tr(QStringLiteral("Formular")));
    showHouse();
    // Registers the messages of the save with the translator.
    for (const char* text :
         {"Es befinden sich keine keine Daten", "Es wurden nicht alle Felder ausgefüllt",
          "Sie haben erfolgreich Ihre Herdenstammdaten gespeichert",
          "Sie haben erfolgreich Ihre Herdenstammdaten aktualisiert",
          "Es besteht schon ein Eintrag mit der Herde bei der Stallnummer. Wollen Sie die Daten wirklich "
          "aktualisieren",
          "Das Check-Out-Datum liegt vor dem Check-In-Datum",
          "Das Schlupfdatum liegt nach dem Check-In-Datum",
          "Die Zeit der Herde überschneidet sich mit einer anderen Herde des Stalls"})
        tr(QString::fromUtf8(text));
}
