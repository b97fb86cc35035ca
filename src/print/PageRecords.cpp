/*
 * Encodes report drawing records into the page string and decodes them again. The writers build
 * each record from a kind letter, two-character numbers passed through storedNumber, and
 * zero-ended texts escaped by text(). parse walks a page with Reader, which masks every character
 * to a byte and resolves the escapes, reading a text as UTF-8 when it has no single-byte marker
 * and its bytes form valid UTF-8. RecordCursor follows the same layout one character at a time for
 * the file reader. The colour and style helpers map values to the small codes stored in the
 * records.
 */
#include "PageRecords.h"

#include <QStringDecoder>
#include <algorithm>

namespace PageRecords {

namespace {

// Inside a text the escape character 27 introduces: '!' the character 177, 27 the escape itself,
// 'u' and four hex digits a character above 255, '.' nothing (it marks a text as written one byte
// per character, where its bytes would also read as UTF-8).
constexpr char16_t Escape = 27;
constexpr char16_t EscapedPageEnd = u'!';
constexpr char16_t EscapedWide = u'u';
constexpr char16_t SingleBytes = u'.';

// Colour code n stands for entry n − 1 here, so FarbenInt and FarbenCol both depend on this order.
const QColor table[] = {
    QColor(0, 0, 0),   QColor(128, 128, 128), QColor(0, 0, 255),   QColor(255, 255, 0),
    QColor(255, 0, 0), QColor(0, 128, 0),     QColor(128, 0, 0),   QColor(128, 128, 0),
    QColor(0, 0, 128), QColor(128, 0, 128),   QColor(0, 128, 128), QColor(192, 192, 192),
    QColor(0, 255, 0), QColor(255, 0, 255),   QColor(0, 255, 255), QColor(240, 240, 240),
};

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool hasHighBytes(const QByteArray& bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return quint8(c) >= 0x80; });
}

bool validUtf8(const QByteArray& bytes)
{
    // Stateless, so a multi-byte sequence cut off at the end counts as an error instead of waiting
    // for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes); // decoding happens on conversion
    return !utf8.hasError();
}

// Reads the page from a position on; past the end everything reads as 0 / empty.
class Reader
{
public:
    // Keeps a reference to the page, which must outlive the reader.
    explicit Reader(const QString& page) : m_page(page) {}
    bool atEnd() const { return m_pos >= m_page.size(); }
    QChar kind() { return m_page[m_pos++]; }
    int number()
    {
        // Each character is masked to its low byte, as a file read one byte per character gives
        // it. A number cut off by the page end reads its missing bytes as 0: a lone high byte 2
        // gives 512.
        const int high = atEnd() ? 0 : m_page[m_pos++].unicode() & 0xFF;
        const int low = atEnd() ? 0 : m_page[m_pos++].unicode() & 0xFF;
        return high * 256 + low;
    }
    QString text()
    {
        QString characters; // one byte per character, escapes resolved
        QByteArray bytes;   // the same bytes, for texts written as UTF-8 before
        bool singleBytes = false;
        while (!atEnd()) {
            const char16_t c = m_page[m_pos++].unicode() & 0xFF;
            if (c == 0)
                break;
            // An escape at the very end, or one followed by any other character, is kept as the
            // character 27 itself.
            if (c == Escape && !atEnd()) {
                const char16_t next = m_page[m_pos].unicode() & 0xFF;
                if (next == EscapedPageEnd || next == Escape) {
                    ++m_pos;
                    append(characters, bytes, next == Escape ? Escape : PageEnd);
                    continue;
                }
                // The marker adds no character to the text; it only forces the single-byte reading
                // below.
                if (next == SingleBytes) {
                    ++m_pos;
                    singleBytes = true;
                    continue;
                }
                // ESC u 00E9 becomes é. The marker is set because a text containing such escapes
                // comes from text(), which never writes UTF-8.
                if (next == EscapedWide && wideFollows()) {
                    characters += QChar(char16_t(m_page.mid(m_pos + 1, 4).toUShort(nullptr, 16)));
                    m_pos += 5;
                    singleBytes = true;
                    continue;
                }
            }
            append(characters, bytes, c);
        }
        // Programs before this one wrote texts as UTF-8 bytes.
        if (!singleBytes && hasHighBytes(bytes) && validUtf8(bytes))
            return QString::fromUtf8(bytes);
        return characters;
    }

private:
    static void append(QString& characters, QByteArray& bytes, char16_t c)
    {
        characters += QChar(c);
        // bytes keeps each character's byte, including escaped 177 and 27, so the UTF-8 test sees
        // the text as it was before escaping.
        bytes += char(c);
    }
    bool wideFollows() const
    {
        // Needs 'u' and four more characters inside the page; otherwise the escape stays a plain
        // character.
        if (m_pos + 5 > m_page.size())
            return false;
        for (qsizetype i = m_pos + 1; i < m_pos + 5; ++i)
            if (!isHexDigit(m_page[i].unicode()))
                return false;
        return true;
    }

    const QString& m_page;
    qsizetype m_pos = 0;
};

// Examples: 433 is 1·256 + 177, so it is stored as 434. 45400 is 177·256 + 88, so its high byte
// moves to 178, giving 45656. 65535 is stored unchanged, so no result leaves the 16-bit range.
int storedNumber(int value)
{
    int v = std::clamp(value, 0, 65535);
    // Neither byte may be the page end: such values are stored as the next one that fits, far off
    // any page for the high byte, one higher for the low byte.
    if (v / 256 == PageEnd)
        v = (PageEnd + 1) * 256 + v % 256;
    // Checked after the high byte, so a value moved there is still tested. 177 + 1 stays below
    // 256, so no carry reaches the high byte.
    if (v % 256 == PageEnd)
        ++v;
    return v;
}

void appendNumber(QString& out, int value)
{
    const int v = storedNumber(value);
    out += QChar(char16_t(v / 256));
    out += QChar(char16_t(v % 256));
}

// Writes the same two characters as appendNumber, but into the preallocated buffer of textRecord's
// fast path, advancing the caller's pointer by two.
void putNumber(char16_t*& out, int value)
{
    const int v = storedNumber(value);
    *out++ = char16_t(v / 256);
    *out++ = char16_t(v % 256);
}

// Plain ASCII texts need no encoding at all.
bool plainText(const QString& value)
{
    // Besides ASCII, this excludes 0 and 27, which would end or escape the text; 177 is already
    // outside 0x80. Such a text can therefore be copied unchanged.
    return std::all_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.unicode() < 0x80 && c.unicode() != 0 && c.unicode() != Escape;
    });
}

void putPlainText(char16_t*& out, const QString& value)
{
    // Copies the UTF-16 units directly: each is below 0x80, so each equals its byte.
    out = std::copy(value.utf16(), value.utf16() + value.size(), out);
    *out++ = 0;
}

} // namespace

QString number(int value)
{
    QString out;
    appendNumber(out, value);
    return out;
}

QString text(const QString& value)
{
    // A plain name such as "Arial" becomes its five letters followed by a 0.
    if (plainText(value))
        return value + QChar(u'\0');
    QString out;
    bool wide = false;
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u == 0)
            continue; // the text's end marker cannot be part of it
        if (u == PageEnd)
            out += QString(QChar(Escape)) + QChar(EscapedPageEnd);
        else if (u == Escape)
            out += QString(QChar(Escape)) + QChar(Escape);
        else if (u < 256)
            out += c;
        else {
            // For example, U+20AC becomes ESC u 20AC, six characters in all.
            out += QString(QChar(Escape)) + QChar(EscapedWide) +
                   QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
            wide = true;
        }
    }
    // One byte per character that happen to form UTF-8 would read as an older program's text.
    if (!wide) {
        // Reached only when every character is below 256, so toLatin1 loses nothing. Zeros are
        // dropped, as in the loop above.
        QByteArray bytes = value.toLatin1();
        bytes.replace('\0', QByteArray());
        // The two characters Ã© form the UTF-8 bytes C3 A9 and so get the marker; a lone é (E9) is
        // not valid UTF-8 and does not.
        if (hasHighBytes(bytes) && validUtf8(bytes))
            out.prepend(QString(QChar(Escape)) + QChar(SingleBytes));
    }
    return out + QChar(u'\0');
}

QString textRecord(int x, int y, int size, int style, const QString& font, const QString& value,
                   const QString& alignment, const QColor& colour)
{
    // A report stores a few text records per weighing, nearly all of them plain: written in place.
    if (plainText(font) && plainText(value) && plainText(alignment)) {
        // Exact length: the kind, four numbers of two characters, the three texts, their three
        // zero ends and the colour number. Every slot is filled below.
        QString record(1 + 4 * 2 + font.size() + value.size() + alignment.size() + 3 + 2, Qt::Uninitialized);
        // The buffer starts uninitialized; putNumber and putPlainText advance out through each
        // slot in turn.
        char16_t* out = reinterpret_cast<char16_t*>(record.data());
        *out++ = u'T';
        putNumber(out, x);
        putNumber(out, y);
        putNumber(out, size);
        putNumber(out, style);
        putPlainText(out, font);
        putPlainText(out, value);
        putPlainText(out, alignment);
        putNumber(out, FarbenInt(colour));
        return record;
    }
    QString record;
    record.reserve(16 + font.size() + value.size() + alignment.size());
    record += u'T';
    appendNumber(record, x);
    appendNumber(record, y);
    appendNumber(record, size);
    appendNumber(record, style);
    record += text(font);
    record += text(value);
    record += text(alignment);
    appendNumber(record, FarbenInt(colour));
    return record;
}

QString lineRecord(int x1, int y1, int x2, int y2, int pen)
{
    return u'L' + number(x1) + number(y1) + number(x2) + number(y2) + number(pen);
}

QString rectangleRecord(int x1, int y1, int x2, int y2, const QColor& fill, const QColor& frame, int style)
{
    return u'R' + number(x1) + number(y1) + number(x2) + number(y2) + number(FarbenInt(fill)) +
           number(FarbenInt(frame)) + number(style);
}

QString pictureRecord(int picture, int x1, int y1, int x2, int y2)
{
    return u'B' + number(picture) + number(x1) + number(y1) + number(x2) + number(y2);
}

// Outside a record, only T, L, R and B start one; any other character is passed over, as parse
// does.
void RecordCursor::next(char16_t c)
{
    if (m_kind == 0) {
        if (c == u'T' || c == u'L' || c == u'R' || c == u'B') {
            m_kind = c;
            m_read = 0;
            m_texts = 0;
        }
        return;
    }
    ++m_read;
    if (m_kind == u'T') {
        // Four numbers, three texts ended by 0, the colour number.
        if (m_read > 8 && m_texts < 3) {
            if (c == 0 && ++m_texts == 3)
                m_read = 8;
        } else if (m_texts == 3 && m_read == 10) {
            m_kind = 0;
        }
    } else if (m_read == (m_kind == u'R' ? 14 : 10)) {
        m_kind = 0;
    }
}

// Fields are read in the same order the record functions write them.
QList<Record> parse(const QString& page)
{
    QList<Record> records;
    Reader in(page);
    while (!in.atEnd()) {
        const QChar kind = in.kind();
        Record r;
        if (kind == u'T') {
            r.kind = Record::Kind::Text;
            r.x1 = in.number();
            r.y1 = in.number();
            r.size = in.number();
            r.style = in.number();
            r.fontName = in.text();
            r.text = in.text();
            r.alignment = in.text();
            r.colour = in.number();
        } else if (kind == u'L') {
            r.kind = Record::Kind::Line;
            r.x1 = in.number();
            r.y1 = in.number();
            r.x2 = in.number();
            r.y2 = in.number();
            r.pen = in.number();
        } else if (kind == u'R') {
            r.kind = Record::Kind::Rectangle;
            r.x1 = in.number();
            r.y1 = in.number();
            r.x2 = in.number();
            r.y2 = in.number();
            r.colour = in.number();
            r.frameColour = in.number();
            r.style = in.number();
        } else if (kind == u'B') {
            r.kind = Record::Kind::Picture;
            r.picture = in.number();
            r.x1 = in.number();
            r.y1 = in.number();
            r.x2 = in.number();
            r.y2 = in.number();
        } else {
            // An unknown character is dropped, and reading goes on from the next one.
            continue;
        }
        records.append(r);
    }
    return records;
}

// Compares only the RGB part, so alpha is ignored; a match with entry i gives code i + 1.
int FarbenInt(const QColor& colour)
{
    if (!colour.isValid())
        return 1; // no colour prints black
    const QRgb rgb = colour.rgb() & 0xFFFFFF;
    for (int i = 0; i < 16; ++i) {
        if ((table[i].rgb() & 0xFFFFFF) == rgb)
            return i + 1;
    }
    return 0;
}

QColor FarbenCol(int code)
{
    if (code >= 1 && code <= 16)
        return table[code - 1];
    return QColor(255, 255, 255);
}

int FontStyleToInt(const FontStyle& s)
{
    // For example, bold and underline give 1 | 4 = 5.
    return (s.bold ? 1 : 0) | (s.italic ? 2 : 0) | (s.underline ? 4 : 0) | (s.strikeOut ? 8 : 0);
}

FontStyle IntToFontStyle(int code)
{
    // Bits above the lowest four are ignored.
    return {bool(code & 1), bool(code & 2), bool(code & 4), bool(code & 8)};
}

} // namespace PageRecords
