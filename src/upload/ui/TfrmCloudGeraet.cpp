/*
 * Dialog for registering a device with the cloud service. Each time it is shown it fills the
 * serial-number field from DeviceRegistration::lastSN, and any change to that field copies it into
 * the password field; the generate button replaces the password with one of the length typed
 * beside it. The add button checks both fields, builds CloudSettings and a CloudClient and calls
 * registerDevice, reporting the outcome in the status label or in an error box.
 */
#include "TfrmCloudGeraet.h"

#include "core/KorvaError.h"
#include "data/Tdm.h"
#include "upload/CloudClient.h"
#include "upload/CloudSettings.h"
#include "upload/DeviceRegistration.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCloudGeraet::TfrmCloudGeraet(Tdm& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmCloudGeraet"));
    setWindowTitle(QStringLiteral("hh"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    heading = new QLabel(QStringLiteral("KORVA 3.0 Gerät hinzufügen"), this);
    QFont big = heading->font();
    big.setPixelSize(27);
    heading->setFont(big);
    column->addWidget(heading);
    auto* form = new QFormLayout;
    eseriennummer = new QLineEdit(this);
    eseriennummer->setObjectName(QStringLiteral("eseriennummer"));
    epasswort = new QLineEdit(this);
    epasswort->setObjectName(QStringLiteral("epasswort"));
    epasswort->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Seriennummer"), eseriennummer);
    form->addRow(QStringLiteral("Passwort"), epasswort);
    column->addLayout(form);
    auto* generate = new QHBoxLayout;
    btnpwgen = new QPushButton(QStringLiteral("Passwort generieren"), this);
    btnpwgen->setObjectName(QStringLiteral("btnpwgen"));
    // The length field starts at 9 and takes at most four characters.
    epwlang = new QLineEdit(QStringLiteral("9"), this);
    epwlang->setObjectName(QStringLiteral("epwlang"));
    epwlang->setMaxLength(4);
    epwlang->setFixedWidth(50);
    generate->addWidget(btnpwgen);
    generate->addWidget(epwlang);
    generate->addStretch(1);
    column->addLayout(generate);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    column->addWidget(Label1);
    lblstatus = new QLabel(this);
    lblstatus->setObjectName(QStringLiteral("lblstatus"));
    QFont status = lblstatus->font();
    status.setPixelSize(19);
    lblstatus->setFont(status);
    lblstatus->hide();
    column->addWidget(lblstatus);
    auto* buttons = new QHBoxLayout;
    btnput = new QPushButton(QStringLiteral("Hinzufügen"), this);
    btnput->setObjectName(QStringLiteral("btnput"));
    btncancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    buttons->addWidget(btnput);
    buttons->addWidget(btncancel);
    column->addLayout(buttons);

    // Every change of the serial number, typed or set by lastSN, overwrites the password field, so
    // a generated password has to be made after the serial number is final.
    connect(eseriennummer, &QLineEdit::textChanged, this, [this] { eseriennummerChange(); });
    connect(btnpwgen, &QPushButton::clicked, this, [this] { btnpwgenClick(); });
    connect(btnput, &QPushButton::clicked, this, [this] { btnputClick(); });
    connect(btncancel, &QPushButton::clicked, this, [this] { btncancelClick(); });
}

void TfrmCloudGeraet::showEvent(QShowEvent* e)
{
    // Runs before the base class, so the fields are refilled each time the dialog is shown, not
    // only the first time.
    FormActivate();
    QDialog::showEvent(e);
}

void TfrmCloudGeraet::FormActivate()
{
    lastSN();
}

void TfrmCloudGeraet::lastSN()
{
    QString sn;
    try {
        sn = DeviceRegistration::lastSN(m_dm.con());
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
    eseriennummer->setText(sn);
    // Also when the text did not change: each activation resets the password to the serial number.
    eseriennummerChange();
}

void TfrmCloudGeraet::eseriennummerChange()
{
    epasswort->setText(eseriennummer->text());
}

void TfrmCloudGeraet::btnpwgenClick()
{
    // An empty length field is set to 8 and keeps that text; text that is not a whole number, such
    // as "9a", shows an error and leaves the password unchanged.
    if (epwlang->text().isEmpty())
        epwlang->setText(QStringLiteral("8"));
    bool ok = false;
    const int length = epwlang->text().trimmed().toInt(&ok);
    if (!ok) {
        m_dm.dialogs().ShowError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(epwlang->text()));
        return;
    }
    epasswort->setText(DeviceRegistration::generatePassword(length));
}

void TfrmCloudGeraet::status(const QString& text)
{
    lblstatus->setText(text);
    lblstatus->show();
}

void TfrmCloudGeraet::btnputClick()
{
    // Hides the last result first, so an earlier message never stands beside a new attempt.
    lblstatus->hide();
    if (eseriennummer->text().isEmpty() || epasswort->text().isEmpty()) {
        status(QStringLiteral("Bitte beide Felder ausfüllen"));
        return;
    }
    const CloudSettings settings(m_dm.settings());
    // Label1 shows the ingest URL the request goes to.
    Label1->setText(settings.GetUrl(CloudSettings::IngestUrl));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Errors are caught and kept until the wait cursor is restored, so the cursor is popped on
    // every path and no error box appears under it.
    QString error;
    bool added = false;
    try {
        CloudClient client(settings.caFile(),
                           [this](const QString& t) { return m_dm.Translator1.Uebersetzen(t); });
        added =
            DeviceRegistration::registerDevice(client, settings, eseriennummer->text(), epasswort->text());
    } catch (const KorvaError& e) {
        error = e.message();
    }
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        m_dm.dialogs().ShowError(error);
        return;
    }
    // A false return without an exception shows the upload-failure text in the status label; a
    // thrown error goes to the error box instead and leaves the status hidden.
    status(added ? QStringLiteral("Gerät wurde erfolgreich hinzugefügt")
                 : QStringLiteral("Fehler beim hochladen"));
}
