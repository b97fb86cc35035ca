/*
 * Turns a frequency and duration into raw PCM bytes for the beep player: count samples of a
 * half-scale sine, two bytes each, ramped at both ends.
 */
#include "ToneGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QByteArray ToneGenerator::samples(int frequency, int milliseconds, int sampleRate)
{
    if (frequency <= 0 || milliseconds <= 0 || sampleRate <= 0)
        return {};
    const qint64 count = qint64(sampleRate) * milliseconds / 1000;
    const qint64 fade = std::max<qint64>(1, sampleRate / 1000);
    QByteArray bytes(count * qint64(sizeof(qint16)), Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(bytes.data());
    constexpr double Amplitude = 0.5 * 32767;
    for (qint64 i = 0; i < count; ++i) {
        // At 44100 Hz fade is 44 samples: the envelope climbs from 0 to 1 over the first 44 and
        // falls back to 0 at the last sample.
        const double envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        const double phase = 2.0 * std::numbers::pi * frequency * double(i) / sampleRate;
        out[i] = qint16(std::lround(Amplitude * envelope * std::sin(phase)));
    }
    return bytes;
}
