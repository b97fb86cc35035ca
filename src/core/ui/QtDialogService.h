#pragma once

#include "core/DialogService.h"

// Shows the program's requests as real dialogs: message boxes with the given title, icon,
// captions and results, the text input box and the file dialogs.
class QtDialogService : public DialogService
{
public:
    int showMessage(const DialogRequest& request) override;
    bool askText(const DialogRequest& request, QString& text) override;
    QString askFileName(const DialogRequest& request) override;
};
