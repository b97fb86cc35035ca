/*
 * Serialises the parameters into the block of the read answer and takes the settable fields back
 * from a write payload. Values wider than a byte go out big-endian, high byte first, through
 * append16 and append32.
 */
#include "ScaleParameters.h"

namespace ScaleSim {

namespace {

void append16(QByteArray& bytes, quint16 value)
{
    bytes.append(char(value >> 8)).append(char(value));
}

void append32(QByteArray& bytes, quint32 value)
{
    append16(bytes, quint16(value >> 16));
    append16(bytes, quint16(value));
}

} // namespace

QByteArray ScaleParameters::toBlock() const
{
    QByteArray block;
    // The order and widths here add up to the 25-byte BlockSize: four 16-bit calibration values,
    // six single bytes, two 32-bit converter values, one byte and one 16-bit weight.
    append16(block, kalXMax);
    append16(block, kalXMin);
    append16(block, kalYMax);
    append16(block, kalYMin);
    block.append(char(operatingMode)).append(char(debugMode)).append(char(beep)).append(char(timeout));
    block.append(char(forcedTare)).append(char(unused));
    append32(block, ad1kg);
    append32(block, adTare);
    block.append(char(deviation));
    append16(block, minimumWeight);
    return block;
}

bool ScaleParameters::applyWrite(const QByteArray& payload)
{
    if (payload.size() < 10)
        return false;
    const auto byte = [&payload](int offset) { return quint8(payload[offset]); };
    deviation = byte(2);
    timeout = byte(3);
    operatingMode = byte(4);
    beep = byte(5);
    debugMode = byte(6);
    forcedTare = byte(7);
    minimumWeight = quint16(byte(8) << 8 | byte(9));
    return true;
}

} // namespace ScaleSim
