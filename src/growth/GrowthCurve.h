#pragma once

#include <QList>
#include <QString>
#include <optional>

// One day of a reference curve: the target weight in grams at that age, and optionally a second
// target for a second sex or line.
struct CurvePoint
{
    int day = 0;
    double weight = 0;
    std::optional<double> weight2;
};

// A named table of target weights by age in days. The points cover consecutive days in
// ascending order; gaps of an imported table are filled before a curve is stored.
struct GrowthCurve
{
    int id = 0;
    QString name;
    QString note;
    QList<CurvePoint> points;

    bool hasSecondColumn() const;
    int firstDay() const;
    int lastDay() const;
    static constexpr int MixedColumn = 2;
    // The target at `age` days, linear between the neighbouring days; none outside the curve.
    // `column` 0 is the first weight column, 1 the second, MixedColumn the mean of both.
    std::optional<double> targetAt(double age, int column = 0) const;
};

// Fills every missing day between two given days by linear interpolation of both columns. The
// points must be sorted by day without duplicates.
QList<CurvePoint> fillMissingDays(const QList<CurvePoint>& points);
