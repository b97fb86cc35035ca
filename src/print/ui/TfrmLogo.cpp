/*
 * Edits the company's letterhead: four lines of text and a logo picture. Each time the dialog is
 * shown it is branded, its captions are translated and its fields are refilled from the settings
 * file through Letterhead::dialogLines. Opening a picture copies it into the program's folder and
 * keeps the copy's path in the static LogoDatei. Saving writes the four lines and LogoDatei
 * through Letterhead::save and closes only when that succeeds; cancel writes nothing.
 */
#include "TfrmLogo.h"

#include "core/ui/WindowBranding.h"
#include "data/Tdm.h"
#include "print/Letterhead.h"
#include "stats/SelectionState.h"

#include <QDir>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Static, so shared by every instance of the dialog: empty until a picture is opened, and a
// picture opened in one instance is saved by later ones too.
QString TfrmLogo::LogoDatei;

namespace {

// Sizes are set in pixels to match the fixed pixel geometry of the dialog.
QFont tahoma(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

// Every picture format this system can load.
QString pictureFilter()
{
    // One pattern per readable format, such as "*.png", joined with spaces inside "Bilder (…)".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Bilder (%1)").arg(patterns.join(u' '));
}

} // namespace

TfrmLogo::TfrmLogo(Tdm& dm, SelectionState& state, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_state(state)
{
    setObjectName(QStringLiteral("frmLogo"));
    setFixedSize(551, 298);
    setFont(tahoma(11));
    setAutoFillBackground(true);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    setPalette(cream);

    ueberschrift = new QLabel(QStringLiteral("Kopfzeile Ausdruck"), this);
    ueberschrift->setObjectName(QStringLiteral("ueberschrift"));
    ueberschrift->setFont(tahoma(21));
    // Two lines of the strip for translations longer than the German heading.
    ueberschrift->setWordWrap(true);
    // The heading is 551 − 224 − 4 − 9 − 4 = 310 pixels wide, ending 4 pixels before Image1 at x
    // 323.
    ueberschrift->setGeometry(9, 0, 551 - 224 - 4 - 9 - 4, 70);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(551 - 224 - 4, 1, 224, 68);

    // Each row puts its label at x 9, 255 − 9 − 2 = 244 wide, and its field at x 255, 121 wide;
    // the rows sit 40 pixels apart from y 80 to 200.
    const auto row = [this](const char* labelName, const char* fieldName, const char* caption, int y) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QString::fromUtf8(labelName));
        label->setFont(tahoma(19));
        label->setGeometry(9, y, 255 - 9 - 2, 26);
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromUtf8(fieldName));
        field->setGeometry(255, y, 121, 26);
        return std::pair(label, field);
    };
    std::tie(lbl_firma, e_firma) = row("lbl_firma", "e_firma", "Firmenbezeichnung", 80);
    std::tie(lbl_strasse, e_strasse) = row("lbl_straße", "e_straße", "Straße", 120);
    std::tie(lbl_plz_ort, e_plz_ort) = row("lbl_plz_ort", "e_plz_ort", "Postleitzahl und Standort", 160);
    std::tie(lbl_internetseite, e_internetseite) =
        row("lbl_internetseite", "e_internetseite", "Internetseite", 200);

    auto* box = new QGroupBox(QStringLiteral("Logo"), this);
    // The box starts at 551 − 136 − 14 = 401, and the Öffnen button below it at 419.
    box->setGeometry(551 - 136 - 14, 74, 136, 124);
    Image2 = new QLabel(box);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(8, 20, 120, 96);
    Image2->setScaledContents(true);
    btnoeffnenpic = new QPushButton(QStringLiteral("Öffnen"), this);
    btnoeffnenpic->setObjectName(QStringLiteral("btnoeffnenpic"));
    btnoeffnenpic->setGeometry(box->x() + 18, 204, 100, 28);

    auto* bottom = new QWidget(this);
    bottom->setGeometry(0, 298 - 48, 551, 48);
    btn_Speichern = new QPushButton(QStringLiteral("Sichern"), bottom);
    btn_Speichern->setObjectName(QStringLiteral("btn_Speichern"));
    // Sichern sits at 551 − 208 − 6 = 337 and Abbrechen at 441, both 100 wide with 4 pixels
    // between them.
    btn_Speichern->setGeometry(551 - 2 * 104 - 6, 10, 100, 28);
    btn_Speichern->setDefault(true);
    bnt_cancel = new QPushButton(QStringLiteral("Abbrechen"), bottom);
    bnt_cancel->setObjectName(QStringLiteral("bnt_cancel"));
    bnt_cancel->setGeometry(551 - 104 - 6, 10, 100, 28);

    connect(btnoeffnenpic, &QPushButton::clicked, this, [this] { btnoeffnenpicClick(); });
    connect(btn_Speichern, &QPushButton::clicked, this, [this] { btn_SpeichernClick(); });
    connect(bnt_cancel, &QPushButton::clicked, this, [this] { bnt_cancelClick(); });
}

// Captions go through the data module's translator, not Qt's.
QString TfrmLogo::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmLogo::showEvent(QShowEvent* e)
{
    // Shown, not activated: coming back from the picture dialog must not refill the fields.
    FormActivate();
    QDialog::showEvent(e);
}

void TfrmLogo::brand()
{
    // The branding picks the logo for the current distributor and scale.
    WindowBranding(*this, LogoWindow::Letterhead, *Image1)
        .apply(m_state.DistributorCode, m_state.ScaleName, m_dm.home().folder());
    // Each distributor's logo has its own box in this window; the heading takes the rest.
    Image1->move(width() - Image1->width() - 2, 0);
    ueberschrift->setFixedWidth(Image1->x() - ueberschrift->x() - 4);
}

void TfrmLogo::FormActivate()
{
    brand();
    translate();
    // Runs after translate, so the longer heading and the captions with a colon replace those
    // translate just set.
    ueberschrift->setText(tr(QStringLiteral("Kopfzeile Ihrer Firma beim Ausdruck")));
    lbl_firma->setText(tr(QStringLiteral("Firmenbezeichnung")) + QLatin1Char(':'));
    lbl_strasse->setText(tr(QStringLiteral("Straße")) + QLatin1Char(':'));
    lbl_plz_ort->setText(tr(QStringLiteral("Postleitzahl und Standort")) + QLatin1Char(':'));
    lbl_internetseite->setText(tr(QStringLiteral("Internetseite")) + QLatin1Char(':'));
    // The fields are refilled on every show, so edits not saved are dropped when the dialog is
    // shown again.
    const QStringList lines = Letterhead::dialogLines(m_dm.settings().file());
    e_firma->setText(lines[0]);
    e_strasse->setText(lines[1]);
    e_plz_ort->setText(lines[2]);
    e_internetseite->setText(lines[3]);
}

void TfrmLogo::translate()
{
    ueberschrift->setText(tr(QStringLiteral("Kopfzeile Ausdruck")));
    lbl_firma->setText(tr(QStringLiteral("Firmenbezeichnung")));
    lbl_strasse->setText(tr(QStringLiteral("Straße")));
    lbl_plz_ort->setText(tr(QStringLiteral("Postleitzahl und Standort")));
    lbl_internetseite->setText(tr(QStringLiteral("Internetseite")));
    btn_Speichern->setText(tr(QStringLiteral("Sppeichern")));
    btnoeffnenpic->setText(tr(QStringLiteral("Öffnen")));
    bnt_cancel->setText(tr(QStringLiteral("Abbrechen")));
}

void TfrmLogo::btnoeffnenpicClick()
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::OpenFile;
    request.id = QStringLiteral("logo");
    request.title = tr(QStringLiteral("Öffnen"));
    request.filter = pictureFilter();
    const QString chosen = DialogService::instance().askFileName(request);
    // A cancelled file dialog gives an empty name and leaves the logo and LogoDatei unchanged.
    if (chosen.isEmpty())
        return;
    // A copy that failed shows whatever the folder holds under that name.
    const QString copy = Letterhead::copyIntoLogos(chosen, m_dm.home().folder());
    // Image2 scales the picture to its 120 by 96 box.
    Image2->setPixmap(QPixmap::fromImage(QImage(copy)));
    LogoDatei = copy;
    m_dm.Protokoll1.Schreiben(QStringLiteral("OPD: Done"));
}

void TfrmLogo::btn_SpeichernClick()
{
    // Saving works on a copy of the settings and writes to its file.
    Settings settings = m_dm.settings();
    const QStringList lines{e_firma->text(), e_strasse->text(), e_plz_ort->text(), e_internetseite->text()};
    if (!Letterhead::save(settings.file(), lines, LogoDatei)) {
        // Never claim a success the file does not hold; the dialog stays open for another try.
        m_dm.dialogs().ShowError(
            QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(settings.file().path())));
        return;
    }
    m_dm.dialogs().MyMessageDlgOK(tr(QStringLiteral("Ihre Angaben wurden erfolgreich gespeichert")),
                                  MsgType::Information);
    accept();
}

void TfrmLogo::bnt_cancelClick()
{
    // Rejecting writes nothing, but a path already put into LogoDatei stays there.
    reject();
}
