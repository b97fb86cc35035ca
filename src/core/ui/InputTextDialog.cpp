/*
 * Builds a fixed-size text input box by hand. It places a prompt label, a line edit and two
 * buttons in units taken from the font, then centres the box on its owner's window and keeps it
 * inside that screen's usable area. text() reads the edit once exec has returned.
 */
#include "InputTextDialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

InputTextDialog::InputTextDialog(const QString& caption, const QString& prompt, const QString& text,
                                 int maxLength, const QString& okCaption, const QString& cancelCaption,
                                 QWidget* centreOn)
    : QDialog(centreOn)
{
    setWindowTitle(caption);
    const QFontMetrics fm(font());
    // Dialog units: average letter width and the text height of the dialog font.
    const int w =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int h = fm.height();

    auto* label = new QLabel(prompt, this);
    label->move(8 * w / 4, 8 * h / 8);
    label->adjustSize();
    // A prompt of one line keeps the box's classic size; each further line pushes the edit and the
    // buttons down, and a long line widens the box, so the whole question stays readable.
    const int below = int(prompt.count(u'\n')) * fm.lineSpacing();
    const int width = std::max(320 * w / 4, label->width() + 16 * w / 4);
    // shift is half the extra width, which keeps the buttons placed as in a base-width box. With w
    // = 7 and a 700 px label, width is max(560, 728) = 728 and shift is 84.
    const int shift = (width - 320 * w / 4) / 2;
    setFixedSize(width, 63 * h / 8 + below);

    m_edit = new QLineEdit(this);
    // The limit is set before the text, so a longer prefilled text is cut down to maxLength.
    m_edit->setMaxLength(maxLength);
    m_edit->setText(text);
    m_edit->selectAll();
    m_edit->setGeometry(8 * w / 4, 19 * h / 8 + below, width - 20 * w / 4, m_edit->sizeHint().height());

    auto* ok = new QPushButton(okCaption, this);
    ok->setDefault(true);
    ok->setGeometry(shift + 105 * w / 4, 41 * h / 8 + below, 50 * w / 4, 14 * h / 8);
    auto* cancel = new QPushButton(cancelCaption, this);
    cancel->setGeometry(shift + 160 * w / 4, 41 * h / 8 + below, 50 * w / 4, 14 * h / 8);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    QRect frame(QPoint(), size());
    // window() takes the top-level window of centreOn, so passing a child widget still centres the
    // box on the whole window; with no owner it centres on the primary screen's usable area.
    const QWidget* anchor = centreOn ? centreOn->window() : nullptr;
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    frame.moveCenter(anchor ? anchor->frameGeometry().center() : screen->availableGeometry().center());
    const QRect area = screen->availableGeometry();
    // std::max keeps clamp's upper bound at or above its lower bound, so a box wider than the area
    // sticks to the area's left edge.
    frame.moveLeft(
        std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    move(frame.topLeft());
}

QString InputTextDialog::text() const
{
    return m_edit->text();
}
