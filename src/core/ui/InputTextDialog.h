#pragma once

#include <QDialog>

class QLineEdit;

// The program's text input box: caption, one prompt, one edit of at most 300 characters (filled
// and all selected), "OK" (default) and "Abbrechen". Sized in dialog units of its font and centred
// on the window it belongs to, kept inside the screen.
class InputTextDialog : public QDialog
{
public:
    InputTextDialog(const QString& caption, const QString& prompt, const QString& text, int maxLength,
                    const QString& okCaption, const QString& cancelCaption, QWidget* centreOn);

    QString text() const;

private:
    QLineEdit* m_edit;
};
