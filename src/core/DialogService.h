#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Every question the program asks and every message it shows goes through this one service. The
// application installs a service that shows real dialogs; tests install a responder that records
// each request and answers from a script; headless programs keep the default, which prints the
// message to stderr and declines every question.

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

// Buttons in the order a message dialog creates them.
enum class MsgButton { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close };

// Modal results as the program compares them.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14
};

int modalResultOf(MsgButton button);
QString standardCaption(MsgButton button);

struct DialogButton
{
    MsgButton button;
    QString caption;
    int result;
};

struct DialogRequest
{
    enum class Kind { Message, LargeMessage, Plain, InputText, OpenFile, SaveFile };

    Kind kind = Kind::Message;
    MsgType type = MsgType::Information;
    QString title;
    QString text; // message text, or the prompt of an input box
    QList<DialogButton> buttons;
    // The button Enter presses; none: the first. A question whose Yes destroys data makes No the
    // default, so a hasty Enter keeps the data.
    std::optional<MsgButton> defaultButton;
    int fontSize = 10;
    QString inputText;   // input box: the incoming text; file dialogs: the proposed file
    int maxLength = 300; // input box
    QString filter;      // file dialogs
    QString okCaption = QStringLiteral("OK");
    QString cancelCaption = QStringLiteral("Abbrechen");
    // Names the question for programs that answer it without a person (tests, scale-cli); the
    // text itself is translated and so no good key.
    QString id;

    QStringList buttonCaptions() const;
    // The index in `buttons` of the default button (0 when there are none).
    qsizetype defaultIndex() const;
};

class DialogService
{
public:
    virtual ~DialogService();

    // Message kinds: returns the modal result of the pressed button.
    virtual int showMessage(const DialogRequest& request) = 0;
    // Input box: true and the edited text in `text` for OK; false leaves `text` unchanged.
    virtual bool askText(const DialogRequest& request, QString& text) = 0;
    // File dialogs: the chosen path, or empty when cancelled.
    virtual QString askFileName(const DialogRequest& request) = 0;

    static DialogService& instance();
    // Installs `service` (not owned) and returns the previous one; nullptr restores the default.
    static DialogService* install(DialogService* service);
};

// The default for headless programs.
class ConsoleDialogService : public DialogService
{
public:
    int showMessage(const DialogRequest& request) override;
    bool askText(const DialogRequest& request, QString& text) override;
    QString askFileName(const DialogRequest& request) override;
};
