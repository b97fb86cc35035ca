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
    setFixedSize(320 * w / 4, 63 * h / 8);

    auto* label = new QLabel(prompt, this);
    label->move(8 * w / 4, 8 * h / 8);
    label->adjustSize();

    m_edit = new QLineEdit(this);
    m_edit->setMaxLength(maxLength);
    m_edit->setText(text);
    m_edit->selectAll();
    m_edit->setGeometry(8 * w / 4, 19 * h / 8, 300 * w / 4, m_edit->sizeHint().height());

    auto* ok = new QPushButton(okCaption, this);
    ok->setDefault(true);
    ok->setGeometry(105 * w / 4, 41 * h / 8, 50 * w / 4, 14 * h / 8);
    auto* cancel = new QPushButton(cancelCaption, this);
    cancel->setGeometry(160 * w / 4, 41 * h / 8, 50 * w / 4, 14 * h / 8);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    QRect frame(QPoint(), size());
    const QWidget* anchor = centreOn ? centreOn->window() : nullptr;
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    frame.moveCenter(anchor ? anchor->frameGeometry().center() : screen->availableGeometry().center());
    const QRect area = screen->availableGeometry();
    frame.moveLeft(
        std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    move(frame.topLeft());
}

QString InputTextDialog::text() const
{
    return m_edit->text();
}
