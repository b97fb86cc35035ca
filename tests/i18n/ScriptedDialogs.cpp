/*
 * Replaces the installed dialog service for its lifetime, records every request, and answers text
 * boxes from a queue of scripted answers.
 */
#include "ScriptedDialogs.h"

// install returns the service it replaces, which the destructor puts back.
ScriptedDialogs::ScriptedDialogs(QList<std::optional<QString>> answers)
    : m_answers(std::move(answers)), m_previous(DialogService::install(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    DialogService::install(m_previous);
}

int ScriptedDialogs::showMessage(const DialogRequest& request)
{
    requests << request;
    return mrOk;
}

bool ScriptedDialogs::askText(const DialogRequest& request, QString& text)
{
    requests << request;
    if (m_answers.isEmpty())
        return false;
    const std::optional<QString> answer = m_answers.takeFirst();
    // On a cancelled box the caller's text is left untouched.
    if (answer)
        text = *answer;
    return answer.has_value();
}

QString ScriptedDialogs::askFileName(const DialogRequest& request)
{
    requests << request;
    return {};
}
