#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// One line of the hex dump being built: 16 bytes, split 8 + 8, first as characters, then " : ",
// then as upper-case hex codes, each followed by a blank:
//
//   ABCDEFGH IJKLMNOP : 41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50
//
// Bytes below 14 show as "." in the character part; every other byte as its 8-bit character.
class HexDumpLine
{
public:
    // Adds a received byte; returns the finished line when this byte completed it.
    std::optional<QString> add(quint8 b);

private:
    // The line is built in place and becomes a string only when it is full: a flood passes millions
    // of bytes through here.
    std::array<char16_t, 17> m_text{}; // 8 characters, the blank, 8 more
    std::array<char16_t, 49> m_hex{};  // 8 codes, the blank, 8 more
    int m_textLength = 0;
    int m_hexLength = 0;
};
