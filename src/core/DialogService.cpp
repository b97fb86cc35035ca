/*
 * Maps message buttons to modal results and standard captions, and keeps the process-wide dialog
 * service. A file-local ConsoleDialogService is the fallback, and the pointer `current` starts at
 * it and is swapped by install, so instance() always has a service to return. The console service
 * answers without a person: it prints the title and text to stderr, picks a declining button and
 * refuses text and file dialogs.
 */
#include "DialogService.h"

#include <cstdio>

// The final mrNone is reached only by a value outside the enum, such as one cast from an int.
int modalResultOf(MsgButton button)
{
    switch (button) {
    case MsgButton::Yes:
        return mrYes;
    case MsgButton::No:
        return mrNo;
    case MsgButton::OK:
        return mrOk;
    case MsgButton::Cancel:
        return mrCancel;
    case MsgButton::Abort:
        return mrAbort;
    case MsgButton::Retry:
        return mrRetry;
    case MsgButton::Ignore:
        return mrIgnore;
    case MsgButton::All:
        return mrAll;
    case MsgButton::NoToAll:
        return mrNoToAll;
    case MsgButton::YesToAll:
        return mrYesToAll;
    case MsgButton::Help:
        return mrHelp;
    case MsgButton::Close:
        return mrClose;
    }
    return mrNone;
}

// English fallback captions; MessageDialogs uses them for buttons the caller gave no caption for.
QString standardCaption(MsgButton button)
{
    switch (button) {
    case MsgButton::Yes:
        return QStringLiteral("Yes");
    case MsgButton::No:
        return QStringLiteral("No");
    case MsgButton::OK:
        return QStringLiteral("OK");
    case MsgButton::Cancel:
        return QStringLiteral("Cancel");
    case MsgButton::Abort:
        return QStringLiteral("Abort");
    case MsgButton::Retry:
        return QStringLiteral("Retry");
    case MsgButton::Ignore:
        return QStringLiteral("Ignore");
    case MsgButton::All:
        return QStringLiteral("All");
    case MsgButton::NoToAll:
        return QStringLiteral("No to All");
    case MsgButton::YesToAll:
        return QStringLiteral("Yes to All");
    case MsgButton::Help:
        return QStringLiteral("Help");
    case MsgButton::Close:
        return QStringLiteral("Close");
    }
    return {};
}

QStringList DialogRequest::buttonCaptions() const
{
    QStringList captions;
    for (const DialogButton& b : buttons)
        captions << b.caption;
    return captions;
}

// Example: buttons Yes, No with defaultButton No gives 1. An unset default skips the loop and
// gives 0, as does a default that is not among the buttons or an empty button list.
qsizetype DialogRequest::defaultIndex() const
{
    for (qsizetype i = 0; defaultButton && i < buttons.size(); ++i) {
        if (buttons[i].button == *defaultButton)
            return i;
    }
    return 0;
}

DialogService::~DialogService() = default;

namespace {
// Lives for the whole program, so install(nullptr) always has an object to point back to.
ConsoleDialogService consoleService;
DialogService* current = &consoleService;
} // namespace

DialogService& DialogService::instance()
{
    return *current;
}

DialogService* DialogService::install(DialogService* service)
{
    DialogService* previous = current;
    // The installed service is not owned here; it must outlive its time as `current`.
    current = service ? service : &consoleService;
    return previous;
}

int ConsoleDialogService::showMessage(const DialogRequest& request)
{
    // The ": " appears only with a title, e.g. "Error: disk full"; an untitled message prints just
    // its text.
    std::fprintf(stderr, "%s%s%s\n", qPrintable(request.title), request.title.isEmpty() ? "" : ": ",
                 qPrintable(request.text));
    // Nobody can answer: decline where declining is possible.
    for (MsgButton decline : {MsgButton::No, MsgButton::Cancel, MsgButton::Abort, MsgButton::OK}) {
        for (const DialogButton& b : request.buttons)
            if (b.button == decline)
                return b.result;
    }
    // Without any declining button the first button's result is used, e.g. Retry/Ignore gives
    // Retry's; no buttons at all gives mrOk.
    return request.buttons.isEmpty() ? mrOk : request.buttons.first().result;
}

// False counts as cancelled, so the caller's text stays as it was.
bool ConsoleDialogService::askText(const DialogRequest&, QString&)
{
    return false;
}

// An empty path counts as cancelled.
QString ConsoleDialogService::askFileName(const DialogRequest&)
{
    return {};
}
