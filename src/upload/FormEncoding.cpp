/*
 * Builds form POST bodies. formEncode escapes one name or value byte by byte over its UTF-8 form,
 * and formBody joins the encoded pairs in list order.
 */
#include "FormEncoding.h"

QByteArray formEncode(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        // Unsigned, so bytes of multi-byte characters (0x80 and up) index the hex table correctly;
        // "é" becomes %C3%A9 and "+" becomes %2B.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '*' ||
            b == '-' || b == '.' || b == '_') {
            out += c;
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

QByteArray formBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        // A separator only goes between pairs; an empty list gives an empty body.
        if (!body.isEmpty())
            body += '&';
        body += formEncode(name) + '=' + formEncode(value);
    }
    return body;
}
