/*
 * Turns a growth curve into chart points. For each whole x from 0 to the chart's last x, it takes
 * the target at the flock's age on that date and scales it by unitFactor. On weekly charts it
 * takes the mean of the seven days ending there instead. Without a valid hatch date there is no
 * line.
 */
#include "TargetLine.h"

#include "flocks/FlockChart.h"

#include <cmath>

QList<QPointF> targetLinePoints(const FlockChart& chart, const GrowthCurve& curve, const QDate& hatch,
                                double unitFactor, int column)
{
    QList<QPointF> points;
    if (!hatch.isValid())
        return points;
    const auto targetOn = [&](const QDate& date) -> std::optional<double> {
        if (!date.isValid())
            return std::nullopt;
        return curve.targetAt(double(hatch.daysTo(date)), column);
    };
    // x steps by whole units up to floor(xmax), so a chart ending at 12.6 gets points at 0 … 12
    // only.
    for (int x = 0; x <= int(std::floor(chart.xmax())); ++x) {
        const QDate date = chart.dateAt(x);
        std::optional<double> target;
        if (chart.weekly()) {
            double sum = 0;
            int n = 0;
            for (int back = 0; back < 7; ++back) {
                if (const auto t = targetOn(date.isValid() ? date.addDays(-back) : QDate())) {
                    sum += *t;
                    ++n;
                }
            }
            // A week gets no point if any of its seven days lacks a target, so no mean is ever
            // taken over part of a week.
            if (n == 7)
                target = sum / n;
        } else {
            target = targetOn(date);
        }
        if (target)
            points << QPointF(x, *target * unitFactor);
    }
    return points;
}
