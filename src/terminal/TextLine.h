#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The text line being built from received bytes. A line ends at CR or LF, at 60 characters, or at
// a blank once it is longer than 58 characters, so long lines break between words where they can.
// Bytes below 14 are never part of a line. A line ended right after a CR or LF is not reported, so a
// CR LF pair gives one line, not one and an empty one.
class TextLine
{
public:
    // Adds a received byte; returns the line when this byte completed one worth showing.
    std::optional<QString> add(quint8 b);

private:
    // Built in place; it becomes a string only when it is complete.
    std::array<char16_t, 60> m_line{};
    int m_length = 0;
    quint8 m_previous = 0;
};
