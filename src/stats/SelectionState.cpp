/*
 * Maps language codes to list positions and back, in the order cn, de, en, ru, es; an unknown code
 * gives 0 and an unknown index gives "en".
 */
#include "SelectionState.h"

#include <QStringList>

namespace {
const QStringList codes{QStringLiteral("cn"), QStringLiteral("de"), QStringLiteral("en"),
                        QStringLiteral("ru"), QStringLiteral("es")};
}

int languageIndexOf(const QString& code)
{
    const qsizetype index = codes.indexOf(code);
    return index < 0 ? 0 : int(index);
}

QString languageCodeOf(int index)
{
    return index >= 0 && index < codes.size() ? codes[index] : QStringLiteral("en");
}
