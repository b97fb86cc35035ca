#pragma once

#include <QStringList>

// What one upload did: the series and weights the target accepted, and every failure it reported.
struct UploadSummary
{
    int series = 0;
    qint64 weights = 0;
    bool nodata = false;
    QStringList failures;

    bool ok() const { return failures.isEmpty(); }
};
