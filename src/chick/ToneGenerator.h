#pragma once

#include <QByteArray>

// The beeps of the chick weighing window as sound: a sine tone as 16-bit signed mono samples in the
// machine's byte order, faded in and out over a millisecond so it starts and stops without a click.
class ToneGenerator
{
public:
    static constexpr int SampleRate = 44100;

    // `milliseconds` of the tone; no samples for a duration or frequency of 0 or less.
    static QByteArray samples(int frequency, int milliseconds, int sampleRate = SampleRate);
};
