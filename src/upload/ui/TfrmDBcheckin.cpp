/*
 * Dialog for the own-server database settings. Each show reloads the five fields from DatabaseIni,
 * translates labels and buttons and applies the window branding; the save button writes the fields
 * back, and the continue button passes the current field values, saved or not, to
 * ServerUpload::connect and reports the result.
 */
#include "TfrmDBcheckin.h"

#include "core/KorvaError.h"
#include "core/ui/WindowBranding.h"
#include "data/Tdm.h"
#include "upload/DatabaseIni.h"
#include "upload/ServerUpload.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDBcheckin::TfrmDBcheckin(Tdm& dm, DatabaseIni& ini, ServerUpload& server, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_ini(ini), m_server(server)
{
    setObjectName(QStringLiteral("frmDBcheckin"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    ueberschrift = new QLabel(this);
    ueberschrift->setObjectName(QStringLiteral("ueberschrift"));
    column->addWidget(ueberschrift);
    auto* form = new QFormLayout;
    // Builds one label-and-edit row; the labels start empty and get their translated text in
    // FormActivate, where position i of the label texts must match the index given here.
    const auto edit = [&](QLineEdit*& e, const char* name, int index) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        m_labels[index] = new QLabel(this);
        form->addRow(m_labels[index], e);
    };
    edit(editserver, "editserver", 0);
    edit(editdatabase, "editdatabase", 1);
    edit(edituser, "edituser", 2);
    edit(editpw, "editpw", 3);
    edit(editport, "editport", 4);
    editpw->setEchoMode(QLineEdit::Password);
    column->addLayout(form);
    CheckBox1 = new QCheckBox(QStringLiteral("Anzeigen"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    column->addWidget(CheckBox1);
    lblanzeige = new QLabel(this);
    lblanzeige->setObjectName(QStringLiteral("lblanzeige"));
    lblanzeige->hide();
    column->addWidget(lblanzeige);
    auto* buttons = new QHBoxLayout;
    btnsafe = new QPushButton(this);
    btnsafe->setObjectName(QStringLiteral("btnsafe"));
    btn_go = new QPushButton(this);
    btn_go->setObjectName(QStringLiteral("btn_go"));
    btn_go->setDefault(true);
    buttons->addWidget(btnsafe);
    buttons->addWidget(btn_go);
    column->addLayout(buttons);

    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(btnsafe, &QPushButton::clicked, this, [this] { btnsafeClick(); });
    connect(btn_go, &QPushButton::clicked, this, [this] { btn_goClick(); });
}

QString TfrmDBcheckin::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmDBcheckin::showEvent(QShowEvent* e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TfrmDBcheckin::FormActivate()
{
    // Field values come from the ini on every activation, replacing anything typed and not saved.
    const ServerParams p = m_ini.load();
    editserver->setText(p.server);
    editdatabase->setText(p.database);
    edituser->setText(p.user);
    editpw->setText(p.password);
    editport->setText(p.port);
    const char* labels[5] = {"Server", "Datenbank", "User", "Passwort", "Port"};
    for (int i = 0; i < 5; ++i)
        m_labels[i]->setText(tr(QString::fromUtf8(labels[i])));
    ueberschrift->setText(tr(QStringLiteral("Konfiguration")));
    QFont font = ueberschrift->font();
    font.setPointSize(16);
    ueberschrift->setFont(font);
    Translate();
    QString scaleName = m_dm.settings().scaleName();
    // Branding uses the distributor and scale name from the settings and the program home folder.
    WindowBranding(*this).apply(m_dm.settings().distributor(), scaleName, m_dm.home().folder());
}

void TfrmDBcheckin::Translate()
{
    btnsafe->setText(tr(QStringLiteral("speichern")));
    btn_go->setText(tr(QStringLiteral("Weiter")));
    tr(QStringLiteral("Benutzer"));
}

void TfrmDBcheckin::CheckBox1Click()
{
    // Checked shows the password in plain text; unchecked masks it again.
    editpw->setEchoMode(CheckBox1->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TfrmDBcheckin::btnsafeClick()
{
    try {
        // Field order is server, database, user, password, port; a failing save shows the error
        // and keeps the typed values.
        m_ini.save(
            {editserver->text(), editdatabase->text(), edituser->text(), editpw->text(), editport->text()});
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowError(e.message());
    }
}

void TfrmDBcheckin::btn_goClick()
{
    // The result of TryConnect is not used here.
    TryConnect();
}

// Connects with what the fields show now, so settings can be tried before saving. The wait cursor
// is restored before any message; failure shows a box with id server-connect-error and returns
// false, success shows "Connected" and returns true.
bool TfrmDBcheckin::TryConnect()
{
    lblanzeige->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    try {
        m_server.connect(
            {editserver->text(), editdatabase->text(), edituser->text(), editpw->text(), editport->text()});
    } catch (const KorvaError& e) {
        error = e.message();
    }
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        m_dm.dialogs().MyMessageDlgOK(error, MsgType::Error, QStringLiteral("server-connect-error"));
        return false;
    }
    lblanzeige->setText(QStringLiteral("Connected"));
    lblanzeige->show();
    return true;
}
