#include "Tfrmhordecheckin.h"

#include "FlockTitleBar.h"
#include "TfrmHorde.h"
#include "core/ui/WindowBranding.h"
#include "data/Tdm.h"
#include "flocks/FlockCheckin.h"
#include "stats/SelectionState.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit* datePicker(QWidget* parent, const QString& name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return picker;
}

} // namespace

Tfrmhordecheckin::Tfrmhordecheckin(Tdm& dm, SelectionState& state, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_state(state), m_frmHorde(new TfrmHorde(dm, state, parent ? parent : this))
{
    setObjectName(QStringLiteral("frmhordecheckin"));
    setFont(flockPixelFont(17));
    resize(560, 430);
    auto* layout = new QVBoxLayout(this);

    const FlockTitleBar title(this, QStringLiteral("Stammdaten"), QStringLiteral("ueberschrift"));
    ueberschrift = title.caption;
    Image1 = title.logo;
    layout->addWidget(title.widget);

    auto* form = new QGridLayout;
    int row = 0;
    const auto field = [&](QLabel*& label, const QString& labelName, const QString& caption,
                           QWidget* editor) {
        label = new QLabel(caption, this);
        label->setObjectName(labelName);
        form->addWidget(label, row, 0);
        form->addWidget(editor, row, 1);
        ++row;
    };
    e_name = new QLineEdit(this);
    e_name->setObjectName(QStringLiteral("e_name"));
    e_herrkunft = new QLineEdit(this);
    e_herrkunft->setObjectName(QStringLiteral("e_herrkunft"));
    e_rasse = new QLineEdit(this);
    e_rasse->setObjectName(QStringLiteral("e_rasse"));
    dtpschlupf = datePicker(this, QStringLiteral("dtpschlupf"));
    dtpStart = datePicker(this, QStringLiteral("dtpStart"));
    field(lbl_name, QStringLiteral("lbl_name"), QStringLiteral("Bezeichnung"), e_name);
    field(lbl_herkunft, QStringLiteral("lbl_herkunft"), QStringLiteral("Herrkunft"), e_herrkunft);
    field(lbl_rasse, QStringLiteral("lbl_rasse"), QStringLiteral("Tierart"), e_rasse);
    field(lbl_schlupf, QStringLiteral("lbl_schlupf"), QStringLiteral("Schlupfdatum"), dtpschlupf);
    field(lbl_checkin, QStringLiteral("lbl_checkin"), QStringLiteral("Check-In"), dtpStart);
    checkoutaktiv = new QCheckBox(QStringLiteral("Check-Out"), this);
    checkoutaktiv->setObjectName(QStringLiteral("checkoutaktiv"));
    dtpend = datePicker(this, QStringLiteral("dtpend"));
    dtpend->hide();
    form->addWidget(checkoutaktiv, row, 0);
    form->addWidget(dtpend, row, 1);
    layout->addLayout(form);
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    lbl_nohouse = new QLabel(QStringLiteral("NO House"), this);
    lbl_nohouse->setObjectName(QStringLiteral("lbl_nohouse"));
    lbl_nohouse->setStyleSheet(QStringLiteral("color: red"));
    lbl_nohouse->hide();
    bottom->addWidget(lbl_nohouse, 1);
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

    connect(checkoutaktiv, &QCheckBox::clicked, this, [this] { checkoutaktivClick(); });
    connect(btn_Speichern, &QPushButton::clicked, this, [this] { btn_SpeichernClick(); });
    connect(btnformular, &QPushButton::clicked, this, [this] { btnformularClick(); });
    connect(bnt_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

QString Tfrmhordecheckin::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void Tfrmhordecheckin::showEvent(QShowEvent* e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void Tfrmhordecheckin::FormActivate()
{
    WindowBranding(*this, LogoWindow::FlockCheckIn, *Image1)
        .apply(m_state.DistributorCode, m_state.ScaleName, m_dm.home().folder());
    const QDate today = QDate::currentDate();
    dtpStart->setDate(today);
    dtpend->setDate(today);
    dtpschlupf->setDate(today.addDays(-14));
    Translate();
    lbl_nohouse->hide();
    e_name->setFocus();
}

void Tfrmhordecheckin::checkoutaktivClick()
{
    dtpend->setVisible(!dtpend->isVisible());
}

void Tfrmhordecheckin::btn_SpeichernClick()
{
    FlockMasterData data;
    data.name = e_name->text();
    data.origin = e_herrkunft->text();
    data.race = e_rasse->text();
    data.hatchdate = dtpschlupf->date();
    data.checkin = dtpStart->date();
    if (checkoutaktiv->isChecked())
        data.checkout = dtpend->date();
    const auto outcome = FlockCheckin(m_dm).btn_SpeichernClick(m_state.DatenbankData.house, data);
    if (outcome == FlockCheckin::Outcome::NoHouse)
        lbl_nohouse->show();
}

void Tfrmhordecheckin::btnformularClick()
{
    accept();
    m_frmHorde->exec();
}

void Tfrmhordecheckin::Translate()
{
    lbl_name->setText(tr(QStringLiteral("Bezeichnung")));
    lbl_schlupf->setText(tr(QStringLiteral("Schlupfdatum")));
    lbl_checkin->setText(tr(QStringLiteral("Check-In")));
    checkoutaktiv->setText(tr(QStringLiteral("Check-Out")));
    lbl_herkunft->setText(tr(QStringLiteral("Herrkunft")));
    ueberschrift->setText(tr(QStringLiteral("Stammdaten")));
    btn_Speichern->setText(tr(QStringLiteral("Speichern")));
    bnt_cancel->setText(tr(QStringLiteral("Abbrechen")));
    btnformular->setText(tr(QStringLiteral("Formular")));
    lbl_rasse->setText(tr(QStringLiteral("Tierart")));
    // Registers the messages of the save with the translator.
    for (const char* text :
         {"Es befinden sich keine keine Daten", "Es wurden nicht alle Felder ausgefüllt",
          "Sie haben erfolgreich Ihre Herdenstammdaten gespeichert",
          "Sie haben erfolgreich Ihre Herdenstammdaten aktualisiert",
          "Es besteht schon ein Eintrag mit der Herde bei der Stallnummer. Wollen Sie die Daten wirklich "
          "aktualisieren"})
        tr(QString::fromUtf8(text));
}
