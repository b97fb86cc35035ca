#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The two line formats the chick balances stream. They differ only in the mark a stable reading
// carries: "ewj" balances start the line with "ST" ("ST,+0012.34 g", "US,..." while settling), all
// others end it with the unit letter "g" ("12.5 g", "12.5" while settling).
enum class BalanceType { Ds8, Ewj };

// "ewj" names the ewj type; every other setting is treated as "ds8".
BalanceType balanceTypeOf(const QString& setting);

struct BalanceReading
{
    double weight = 0.0; // grams as the balance sent them
    QString shown;       // the sign, digits and point of the line, as the live weight shows them
    bool marked = false; // the line carried the stability mark once
};

// Turns the received characters of a balance into readings. A line is built only of the characters
// that matter (digits, ".", "-" and the letters of the stability mark); everything else the balance
// sends (blanks, "+", ",", units) is dropped on arrival.
class BalanceLine
{
public:
    static QByteArray stabilityMark(BalanceType type);
    // Whether a received byte belongs in the line.
    static bool accepts(char byte, BalanceType type);
    // A line with exactly one ".", at most one "-" and the mark at most once gives a reading; any
    // other line is ignored.
    static std::optional<BalanceReading> evaluate(const QByteArray& line, BalanceType type);
};
