#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The drawing records of a report page. A page is one string: each record is a kind character
// ('T' text, 'L' line, 'R' rectangle, 'B' picture) followed by its fields. Numbers are two
// characters (high byte, low byte); texts end with the character 0. The report file ends each page
// with the byte 177, so no number may hold that byte: such a value is stored one higher. Texts are
// one byte per character (Latin-1) as every reader of the file expects; 177, the escape byte 27
// and characters above 255 are escaped, so any language survives. Texts written as UTF-8 by
// earlier versions of this program, and Latin-1 texts without escapes, still read.
namespace PageRecords {

constexpr char16_t PageEnd = 177;

struct Record
{
    enum class Kind { Text, Line, Rectangle, Picture };
    Kind kind = Kind::Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // text: x1, y1 is the anchor point
    int size = 0;                       // text: points
    int style = 0;                      // text: style code; rectangle: line style (2 dotted)
    QString fontName;
    QString text;
    QString alignment;   // "L", "R" or "Z"
    int colour = 0;      // text colour code; rectangle: fill code
    int frameColour = 0; // rectangle
    int pen = 1;         // line: pen width in device pixels
    int picture = 0;     // picture number 1..14
};

// Values outside 0…65535 cannot be stored: they are clamped. No byte of a number is ever 177:
// such a value is stored as the next one (177 as 178, 433 as 434), for coordinates and sizes alike.
QString number(int value);
// A text ended by the character 0. Characters up to 255 are one character each; 177, the escape
// 27 and characters above 255 are escaped.
QString text(const QString& value);

QString textRecord(int x, int y, int size, int style, const QString& font, const QString& text,
                   const QString& alignment, const QColor& colour);
QString lineRecord(int x1, int y1, int x2, int y2, int pen);
QString rectangleRecord(int x1, int y1, int x2, int y2, const QColor& fill, const QColor& frame, int style);
QString pictureRecord(int picture, int x1, int y1, int x2, int y2);

// Follows a page byte by byte as a report file is read, to tell the low byte of a text's size
// from the end of the page: programs before this one wrote sizes such as 177 or 433 points with a
// bare 177, so the page would end in the middle of that record.
class RecordCursor
{
public:
    bool atTextSizeLowByte() const { return m_kind == u'T' && m_read == 5; }
    void next(char16_t c);
    void reset() { m_kind = 0; }

private:
    char16_t m_kind = 0; // 0 between records
    int m_read = 0;      // characters of the record read after its kind
    int m_texts = 0;     // texts of a text record read so far
};

// Every record of a page, in drawing order. Unknown characters are skipped; a record cut short
// reads its missing numbers as 0 and its text to the end of the page.
QList<Record> parse(const QString& page);

// The 16 colours that survive storing; everything else is code 0, which reads back as white.
int FarbenInt(const QColor& colour);
QColor FarbenCol(int code);

// Style code: bit 0 bold, bit 1 italic, bit 2 underline, bit 3 strike-out.
struct FontStyle
{
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool operator==(const FontStyle&) const = default;
};
int FontStyleToInt(const FontStyle& style);
FontStyle IntToFontStyle(int code);

} // namespace PageRecords
