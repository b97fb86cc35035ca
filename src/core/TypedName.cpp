/*
 * Checks typed names for control characters and blank text, writes stored texts out with visible
 * escapes, and builds the refusal message through a translator. nameFault and terminalText share
 * the one isControl test, so any character refused in a new name is exactly a character that
 * terminalText escapes.
 */
#include "TypedName.h"

namespace {

// Category Cc holds the C0 and C1 controls, among them tab, newline, ESC and DEL 0x7f; U+2028 and
// U+2029 are added because they break lines too.
bool isControl(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

NameFault nameFault(const QString& name)
{
    // The control test runs before the blank test, so a name made of a tab and spaces reports
    // ControlCharacter, not Blank.
    for (const QChar c : name) {
        if (isControl(c))
            return NameFault::ControlCharacter;
    }
    // An empty name passes as None; only a non-empty name whose trimmed form is empty is Blank.
    if (!name.isEmpty() && name.trimmed().isEmpty())
        return NameFault::Blank;
    return NameFault::None;
}

QString terminalText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c)) {
            shown += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\n':
            shown += QStringLiteral("\\n");
            break;
        case u'\r':
            shown += QStringLiteral("\\r");
            break;
        case u'\t':
            shown += QStringLiteral("\\t");
            break;
        case 0x1b:
            shown += QStringLiteral("\\e");
            break;
        default:
            shown += c.unicode() < 0x100 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                         : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

QString nameFaultText(NameFault fault, const std::function<QString(const QString&)>& tr)
{
    switch (fault) {
    case NameFault::ControlCharacter:
        return tr(QStringLiteral(
            "Namen dürfen keine Steuerzeichen wie Zeilenumbruch, Tabulator oder Escape enthalten"));
    case NameFault::Blank:
        return tr(QStringLiteral("Namen dürfen nicht nur aus Leerzeichen bestehen"));
    case NameFault::None:
        break;
    }
    // NameFault::None, and any value outside the enum, give an empty string.
    return {};
}
