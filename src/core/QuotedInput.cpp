#include "QuotedInput.h"

QString quotedInput(const QString& text)
{
    if (text.size() <= MaxQuoted)
        return text;
    // Never half a character: a pair of surrogates stays together.
    const qsizetype cut = text.at(MaxQuoted - 1).isHighSurrogate() ? MaxQuoted - 1 : MaxQuoted;
    return text.left(cut) + QChar(0x2026);
}
