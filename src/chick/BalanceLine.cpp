/*
 * Reads weights from lines sent by two kinds of balance, Ewj for the setting "ewj" and Ds8
 * otherwise: accepts filters bytes as they arrive, and evaluate turns a finished line into a
 * weight, its shown text and whether the stability mark was present.
 */
#include "BalanceLine.h"

BalanceType balanceTypeOf(const QString& setting)
{
    return setting == QLatin1String("ewj") ? BalanceType::Ewj : BalanceType::Ds8;
}

QByteArray BalanceLine::stabilityMark(BalanceType type)
{
    return type == BalanceType::Ewj ? QByteArrayLiteral("ST") : QByteArrayLiteral("g");
}

bool BalanceLine::accepts(char byte, BalanceType type)
{
    // Any byte of the mark passes, so for Ewj both S and T do.
    return (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' || stabilityMark(type).contains(byte);
}

std::optional<BalanceReading> BalanceLine::evaluate(const QByteArray& line, BalanceType type)
{
    const int marks = int(line.count(stabilityMark(type)));
    // A line needs exactly one point, at most one minus and at most one mark.
    if (line.count('.') != 1 || line.count('-') > 1 || marks > 1)
        return std::nullopt;

    BalanceReading reading;
    // The number is read digit by digit, so a reading never depends on the locale or on how many
    // leading zeros the balance pads with.
    double digits = 0.0;
    double scale = 1.0;
    bool afterPoint = false;
    for (char c : line) {
        if (c == '.') {
            afterPoint = true;
            reading.shown.append(QLatin1Char(c));
        } else if (c >= '0' && c <= '9') {
            digits = digits * 10.0 + (c - '0');
            if (afterPoint)
                scale *= 10.0;
            reading.shown.append(QLatin1Char(c));
        }
    }
    // For example "0012.50g" on Ds8 gives digits 1250 and scale 100: weight 12.5, shown "0012.50",
    // marked true. A minus anywhere makes it negative.
    reading.weight = digits / scale;
    if (line.contains('-')) {
        reading.weight = -reading.weight;
        reading.shown.prepend(QLatin1Char('-'));
    }
    reading.marked = marks == 1;
    return reading;
}
