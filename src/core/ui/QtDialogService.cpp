/*
 * Implements DialogService with Qt widgets. showMessage builds a QMessageBox from a DialogRequest
 * and maps the clicked button back to that button's result code. askText runs InputTextDialog, and
 * askFileName opens the open or save file dialog. Each dialog is parented to owner(), which is the
 * active modal widget or else the active window, so it opens over what the user currently sees.
 */
#include "QtDialogService.h"

#include "InputTextDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconOf(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QMessageBox::Warning;
    case MsgType::Error:
        return QMessageBox::Critical;
    case MsgType::Information:
        return QMessageBox::Information;
    case MsgType::Confirmation:
        return QMessageBox::Question;
    // Custom, and any type not listed, shows no icon.
    case MsgType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

// The role serves only to choose the Escape button; Retry, Ignore and any unlisted button get
// ActionRole and so never become it.
QMessageBox::ButtonRole roleOf(MsgButton button)
{
    switch (button) {
    case MsgButton::Yes:
    case MsgButton::YesToAll:
    case MsgButton::All:
        return QMessageBox::YesRole;
    case MsgButton::No:
    case MsgButton::NoToAll:
        return QMessageBox::NoRole;
    case MsgButton::OK:
        return QMessageBox::AcceptRole;
    case MsgButton::Cancel:
    case MsgButton::Abort:
    case MsgButton::Close:
        return QMessageBox::RejectRole;
    case MsgButton::Help:
        return QMessageBox::HelpRole;
    case MsgButton::Retry:
    case MsgButton::Ignore:
        break;
    }
    return QMessageBox::ActionRole;
}

QWidget* owner()
{
    // Null when no window of the program is active; the dialog is then a top-level window.
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

} // namespace

int QtDialogService::showMessage(const DialogRequest& request)
{
    QMessageBox box(owner());
    box.setIcon(iconOf(request.type));
    // Boxes without a title of their own carry the program's title.
    box.setWindowTitle(request.title.isEmpty() ? QStringLiteral("KORVA") : request.title);
    box.setText(request.text);
    QFont font = box.font();
    // A LargeMessage gets a font two points above fontSize and labels at least 420 px wide.
    font.setPointSize(request.kind == DialogRequest::Kind::LargeMessage ? request.fontSize + 2
                                                                        : request.fontSize);
    box.setFont(font);
    if (request.kind == DialogRequest::Kind::LargeMessage)
        box.setStyleSheet(QStringLiteral("QLabel { min-width: 420px; }"));

    // One role for all buttons: the box then keeps them in the order given, where the platform's
    // layout would sort them by role (and put "Ja Alle" where "Nein" is expected).
    QList<std::pair<QAbstractButton*, int>> results;
    for (const DialogButton& b : request.buttons) {
        QPushButton* button = box.addButton(b.caption, QMessageBox::ActionRole);
        results.append({button, b.result});
        const QMessageBox::ButtonRole role = roleOf(b.button);
        // Only the first Cancel, Abort, Close, No or NoToAll button in request order becomes the
        // Escape button; later ones do not replace it.
        if (!box.escapeButton() && (role == QMessageBox::RejectRole || role == QMessageBox::NoRole))
            box.setEscapeButton(button);
    }
    // A request with no buttons gets a single OK that returns mrOk and is the default.
    if (results.isEmpty())
        results.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk});
    // defaultIndex() must stay below the number of buttons, because results is indexed without a
    // check.
    const qsizetype defaultIndex = request.buttons.isEmpty() ? 0 : request.defaultIndex();
    box.setDefaultButton(qobject_cast<QPushButton*>(results[defaultIndex].first));
    box.exec();
    // Result codes come from the caption list in its own order, so two buttons of the same
    // MsgButton kind can still return different results.
    for (const auto& [button, result] : results) {
        if (box.clickedButton() == button)
            return result;
    }
    // Closed with Escape or the window frame.
    for (const DialogButton& b : request.buttons) {
        // Reached only when no listed button was clicked. The first Cancel or No in request order
        // then gives the result, and mrCancel is returned when there is none.
        if (b.button == MsgButton::Cancel || b.button == MsgButton::No)
            return b.result;
    }
    return mrCancel;
}

bool QtDialogService::askText(const DialogRequest& request, QString& text)
{
    // A null inputText means the caller's current text is the prefill; an empty but non-null
    // inputText prefills nothing.
    InputTextDialog dialog(request.title, request.text, request.inputText.isNull() ? text : request.inputText,
                           request.maxLength, request.okCaption, request.cancelCaption, owner());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // text changes only on OK; after Cancel or Escape the caller's value is left as it was.
    text = dialog.text();
    return true;
}

QString QtDialogService::askFileName(const DialogRequest& request)
{
    // inputText serves as the starting directory or file name; Qt returns an empty string when the
    // user cancels.
    if (request.kind == DialogRequest::Kind::SaveFile)
        return QFileDialog::getSaveFileName(owner(), request.title, request.inputText, request.filter);
    return QFileDialog::getOpenFileName(owner(), request.title, request.inputText, request.filter);
}
