#pragma once

#include <QString>
#include <QtGlobal>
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
    QString m_text;
    QString m_hex;
};
