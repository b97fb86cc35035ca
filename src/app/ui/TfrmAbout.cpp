/*
 * Builds the about dialog as a fixed column of centred labels, then fills them from a contact
 * record, re-branding and re-reading the contact each time the dialog is shown or activated. The
 * mail and web labels send their events to the dialog's event filter, which makes them act as
 * links: hovering turns them bold with a hand cursor, and a left-button release opens the mail
 * program or the browser.
 */
#include "TfrmAbout.h"

#include "core/ui/WindowBranding.h"
#include "data/Tdm.h"
#include "stats/SelectionState.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <sqlite3.h>

namespace {

QFont tahoma(int size, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"), size);
    font.setBold(bold);
    return font;
}

QFont linkFont(bool bold)
{
    QFont font = tahoma(10, bold);
    font.setItalic(true);
    font.setUnderline(true);
    return font;
}

} // namespace

TfrmAbout::TfrmAbout(Tdm& dm, SelectionState& state, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_state(state)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(443, 394);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 8);
    column->setSpacing(2);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(435, 108);
    Image1->setPixmap(QPixmap(QStringLiteral(":/about/About_Logo.png")));
    column->addWidget(Image1);
    column->addSpacing(4);

    // Each call appends one centred label in the given font, so the labels appear top to bottom in
    // call order.
    const auto line = [this, column](const char* name, const QFont& font) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignHCenter);
        label->setFont(font);
        column->addWidget(label);
        return label;
    };
    Label1 = line("Label1", tahoma(12, true));
    Label4 = line("Label4", tahoma(10));
    Label5 = line("Label5", tahoma(10));
    Label2 = line("Label2", tahoma(10));
    Label6 = line("Label6", tahoma(10));
    lbEmail = line("lbEmail", linkFont(false));
    lbInternet = line("lbInternet", linkFont(false));
    // Both link labels report to this dialog's eventFilter, which treats every watched object as a
    // QLabel.
    for (QLabel* link : {lbEmail, lbInternet}) {
        link->setStyleSheet(QStringLiteral("color: #1a4f9c"));
        link->installEventFilter(this);
    }

    column->addSpacing(6);
    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::HLine);
    Panel1->setFrameShadow(QFrame::Sunken);
    column->addWidget(Panel1);
    column->addSpacing(6);

    Label10 = line("Label10", tahoma(8));
    Label9 = line("Label9", tahoma(8));
    // The library the program really runs with, not the one it was once built against.
    Label3 = line("Label3", tahoma(8));
    Label3->setText(QStringLiteral("SQLite: ") + QString::fromLatin1(sqlite3_libversion()));
    column->addSpacing(14);
    Label8 = line("Label8", tahoma(9, true));
    column->addStretch(1);
    // m_contact starts as the default contact, so the labels have text before the first
    // activation.
    showContact();
}

QString TfrmAbout::tr(const QString& text) const
{
    // Texts go through the data module's translator, so the dialog follows its current language.
    return m_dm.Translator1.Uebersetzen(text);
}

bool TfrmAbout::event(QEvent* e)
{
    // Without a window manager a dialog is never activated, so its showing counts as well.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        LoadAbout();
    return QDialog::event(e);
}

void TfrmAbout::LoadAbout()
{
    setWindowTitle(tr(QStringLiteral("About")));
    WindowBranding(*this, LogoWindow::About, *Image1)
        .apply(m_state.DistributorCode, m_state.ScaleName, m_dm.home().folder());
    // If the distributor code has no contact, the contact shown before is kept.
    if (const std::optional<AboutContact> contact = aboutContact(m_state.DistributorCode))
        m_contact = *contact;
    showContact();
}

void TfrmAbout::showContact()
{
    Label1->setText(m_contact.company);
    Label4->setText(m_contact.street);
    Label5->setText(m_contact.town);
    Label2->setText(m_contact.country);
    Label6->setText(m_contact.phone);
    lbEmail->setText(m_contact.email);
    lbInternet->setText(m_contact.web);
    // Only the closing line and the two credit lines are translated; the address fields are shown
    // as stored.
    Label8->setText(tr(m_contact.closingLine));
    Label10->setText(tr(QStringLiteral("Programmierung und Gestaltung: Vondral Tech GmbH")));
    Label9->setText(tr(QStringLiteral("Dank an die Geflügelhalter, die das Programm erprobt haben")));
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* e)
{
    auto& label = static_cast<QLabel&>(*watched);
    switch (e->type()) {
    case QEvent::Enter:
        lbInternetMouseEnter(label);
        break;
    case QEvent::Leave:
        lbInternetMouseLeave(label);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            &label == lbEmail ? lbEmailClick() : lbInternetClick();
        break;
    default:
        break;
    }
    // The base result is returned, so the label still handles each event itself.
    return QDialog::eventFilter(watched, e);
}

void TfrmAbout::lbEmailClick()
{
    // The shown text becomes the address after the mailto: scheme.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + lbEmail->text()));
}

void TfrmAbout::lbInternetClick()
{
    // The label shows the address as people write it ("www.…"); the browser needs its scheme.
    QDesktopServices::openUrl(QUrl::fromUserInput(lbInternet->text()));
}

void TfrmAbout::lbInternetMouseEnter(QLabel& Sender)
{
    Sender.setCursor(Qt::PointingHandCursor);
    // Bold on hover, plain on leave; both keep the italic underlined link look.
    Sender.setFont(linkFont(true));
}

void TfrmAbout::lbInternetMouseLeave(QLabel& Sender)
{
    Sender.unsetCursor();
    Sender.setFont(linkFont(false));
}
