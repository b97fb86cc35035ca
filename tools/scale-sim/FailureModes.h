#pragma once

#include <QtGlobal>
#include <optional>

namespace ScaleSim {

// The ways a scale and its line go wrong in the field, each switched on by itself.
struct FailureModes
{
    // Every Nth answer telegram carries a wrong checksum (0: never).
    int corruptEvery = 0;
    // Every Nth byte sent is lost on the line (0: never).
    int dropEvery = 0;
    // A few bytes of line noise before every answer telegram; the same seed gives the same noise.
    // About one noise byte in six is an STX, whose false frame swallows the bytes behind it, unless
    // the noise is kept free of STX.
    bool noise = false;
    bool noiseWithoutStx = false;
    quint32 noiseSeed = 1;
    // The scale reads requests but never answers.
    bool silent = false;
    // The scale goes away once it has served this many data pages (of the given series only, when
    // one is given): the pseudo-terminal vanishes as an unplugged adapter does.
    std::optional<int> hangupAfterPages;
    std::optional<quint16> hangupSeriesId;
};

} // namespace ScaleSim
