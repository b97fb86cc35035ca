/*
 * Filters the text character by character, so "3 Äpfel!" keeps "3pfel" and becomes "T3pfel"; a
 * text with nothing left gives an empty key.
 */
#include "TranslationKey.h"

QString translationKey(const QString& text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_')
            key.append(c);
    }
    if (!key.isEmpty() && key.front().isDigit())
        key.prepend(QLatin1Char('T'));
    return key;
}
