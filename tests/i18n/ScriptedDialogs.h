#pragma once

#include "app/DialogService.h"

#include <QList>
#include <optional>

// Answers input boxes from a script and records every request. Installed for its lifetime. A
// std::nullopt answer, or running out of answers, is a cancelled box.
class ScriptedDialogs : public DialogService
{
public:
    explicit ScriptedDialogs(QList<std::optional<QString>> answers = {});
    ~ScriptedDialogs() override;

    int showMessage(const DialogRequest& request) override;
    bool askText(const DialogRequest& request, QString& text) override;
    QString askFileName(const DialogRequest& request) override;

    QList<DialogRequest> requests;

private:
    QList<std::optional<QString>> m_answers;
    DialogService* m_previous;
};
