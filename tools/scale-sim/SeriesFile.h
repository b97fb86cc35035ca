#pragma once

#include "ScaleState.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace ScaleSim {

// A scale described in JSON, so a dealer can prepare the series a demo shows:
//
//   {"serial": "SN4711", "version": "V1.9.2", "clockOffset": 0, "zone": 2,
//    "parameters": {"deviation": 10, "minimumWeight": 20, ...},
//    "series": [{"id": 1, "start": "2024-05-02T04:00:00Z", "zone": 2, "house": 3,
//                "weighings": [{"t": 0, "g": 1510}, {"t": 14, "g": 3080, "k": 2}]}]}
//
// "start" is an ISO date-time with its zone or Unix seconds; "t" counts seconds from the start,
// "g" is the weight of all "k" birds (default 1) on the platform. Absent keys keep their defaults;
// a series' zone defaults to the scale's.
class SeriesFile
{
public:
    struct Error : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    static ScaleState load(const QString& path);
    static ScaleState parse(const QByteArray& json);
};

} // namespace ScaleSim
