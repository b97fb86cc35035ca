#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <QtGlobal>

// One series a test-data generator stored.
struct GeneratedSeries
{
    quint32 id = 0; // the new _id; 0 when the store refused the series
    int testseries_id = 0;
    int weighings = 0;
};

// The scale's clock convention: a series' local date is its UTC time plus the time zone in hours,
// so the UTC seconds are the local date read as UTC, less the zone.
inline quint32 scaleUtc(const QDateTime& local, int timezone)
{
    return quint32(QDateTime(local.date(), local.time(), QTimeZone::utc()).toSecsSinceEpoch() -
                   3600LL * timezone);
}
