#include "PageRecords.h"

#include <QStringDecoder>
#include <algorithm>

namespace PageRecords {

namespace {

constexpr char16_t Escape = 27;
constexpr char16_t EscapedPageEnd = u'!';

const QColor table[] = {
    QColor(0, 0, 0),       QColor(128, 128, 128), QColor(0, 0, 255),   QColor(255, 255, 0),
    QColor(255, 0, 0),     QColor(0, 128, 0),     QColor(128, 0, 0),   QColor(128, 128, 0),
    QColor(0, 0, 128),     QColor(128, 0, 128),   QColor(0, 128, 128), QColor(192, 192, 192),
    QColor(0, 255, 0),     QColor(255, 0, 255),   QColor(0, 255, 255), QColor(240, 240, 240),
};

// Reads the page from a position on; past the end everything reads as 0 / empty.
class Reader
{
public:
    explicit Reader(const QString& page) : m_page(page) {}
    bool atEnd() const { return m_pos >= m_page.size(); }
    QChar kind() { return m_page[m_pos++]; }
    int number()
    {
        const int high = atEnd() ? 0 : m_page[m_pos++].unicode() & 0xFF;
        const int low = atEnd() ? 0 : m_page[m_pos++].unicode() & 0xFF;
        return high * 256 + low;
    }
    QString text()
    {
        QByteArray bytes;
        while (!atEnd()) {
            const char16_t c = m_page[m_pos++].unicode();
            if (c == 0)
                break;
            if (c == Escape && !atEnd()) {
                const char16_t next = m_page[m_pos++].unicode();
                bytes.append(char(next == EscapedPageEnd ? PageEnd : next));
            } else {
                bytes.append(char(c & 0xFF));
            }
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(bytes);
        return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
    }

private:
    const QString& m_page;
    qsizetype m_pos = 0;
};

} // namespace

namespace {

void appendNumber(QString& out, int value)
{
    const int v = std::clamp(value, 0, 65535);
    out += QChar(char16_t(v / 256));
    out += QChar(char16_t(v % 256));
}

void appendCoordinate(QString& out, int value)
{
    int v = std::clamp(value, 0, 65535);
    if (v % 256 == PageEnd)
        ++v;
    appendNumber(out, v);
}

} // namespace

QString number(int value)
{
    QString out;
    appendNumber(out, value);
    return out;
}

QString coordinate(int value)
{
    QString out;
    appendCoordinate(out, value);
    return out;
}

QString text(const QString& value)
{
    // Most texts are plain ASCII: they need no encoding at all.
    const bool plain = std::all_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.unicode() < 0x80 && c.unicode() != 0 && c.unicode() != Escape;
    });
    if (plain)
        return value + QChar(u'\0');
    QString out;
    for (char c : value.toUtf8()) {
        const auto byte = char16_t(quint8(c));
        if (byte == 0)
            continue; // the text's end marker cannot be part of it
        if (byte == PageEnd)
            out += QString(QChar(Escape)) + QChar(EscapedPageEnd);
        else if (byte == Escape)
            out += QString(QChar(Escape)) + QChar(Escape);
        else
            out += QChar(byte);
    }
    return out + QChar(u'\0');
}

QString textRecord(int x, int y, int size, int style, const QString& font, const QString& value,
                   const QString& alignment, const QColor& colour)
{
    QString record;
    record.reserve(16 + font.size() + value.size() + alignment.size());
    record += u'T';
    appendCoordinate(record, x);
    appendCoordinate(record, y);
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
    return u'L' + coordinate(x1) + coordinate(y1) + coordinate(x2) + coordinate(y2) + number(pen);
}

QString rectangleRecord(int x1, int y1, int x2, int y2, const QColor& fill, const QColor& frame, int style)
{
    return u'R' + coordinate(x1) + coordinate(y1) + coordinate(x2) + coordinate(y2) + number(FarbenInt(fill)) +
           number(FarbenInt(frame)) + number(style);
}

QString pictureRecord(int picture, int x1, int y1, int x2, int y2)
{
    return u'B' + number(picture) + coordinate(x1) + coordinate(y1) + coordinate(x2) + coordinate(y2);
}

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
            continue;
        }
        records.append(r);
    }
    return records;
}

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
    return (s.bold ? 1 : 0) | (s.italic ? 2 : 0) | (s.underline ? 4 : 0) | (s.strikeOut ? 8 : 0);
}

FontStyle IntToFontStyle(int code)
{
    return {bool(code & 1), bool(code & 2), bool(code & 4), bool(code & 8)};
}

} // namespace PageRecords
