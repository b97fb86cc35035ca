/*
 * Puts each generator question through the data module's input box, with caption and prompt
 * translated. askNumber adds parsing and a range check on top of askText, and reports a bad answer
 * with an error message.
 */
#include "GeneratorPrompts.h"

#include "core/QuotedInput.h"
#include "data/Tdm.h"

GeneratorPrompts::GeneratorPrompts(Tdm& dm) : m_dm(dm) {}

GeneratorPrompts::Outcome GeneratorPrompts::askText(const QString& caption, const QString& prompt,
                                                    QString& answer) const
{
    const auto tr = [this](const QString& text) { return m_dm.Translator1.Uebersetzen(text); };
    // A closed or cancelled box gives Cancelled; `answer` then holds whatever the dialog left.
    return m_dm.dialogs().InputTextDlg(tr(caption), tr(prompt), answer, prompt) ? Outcome::Answered
                                                                                : Outcome::Cancelled;
}

GeneratorPrompts::Outcome GeneratorPrompts::askNumber(const QString& caption, const QString& prompt,
                                                      qint64& number, qint64 minimum, qint64 maximum) const
{
    QString answer;
    const Outcome outcome = askText(caption, prompt, answer);
    if (outcome != Outcome::Answered)
        return outcome;
    // On refusal `number` keeps its old value.
    if (parseNumber(answer, minimum, maximum, number))
        return Outcome::Answered;
    m_dm.dialogs().ShowError(
        m_dm.Translator1.Uebersetzen(QStringLiteral("Keine gültige Zahl")) +
        QStringLiteral(": \"%1\" (%2 … %3)").arg(quotedInput(answer)).arg(minimum).arg(maximum));
    return Outcome::Refused;
}

bool GeneratorPrompts::parseNumber(const QString& text, qint64 minimum, qint64 maximum, qint64& number)
{
    bool ok = false;
    // " 42 " gives 42. An empty answer, "12.5" or "12a" fail, and so does anything outside the
    // bounds.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return false;
    number = value;
    return true;
}
