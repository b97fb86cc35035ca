#pragma once

#include "core/WeightUnit.h"
#include "data/DayStatistics.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <functional>
#include <optional>

// The growth chart of the flock window: the daily (up to 40 rows) or weekly average weight of a
// house with its range, ±1 standard deviation and uniformity, drawn onto an image. Left margin 50
// and bottom margin 30 pixels; the weight axis on the left, the uniformity axis (0–100 %) on the
// right, days or weeks along the bottom. Weights are drawn in the display unit. Drawing text needs
// a QGuiApplication.
class FlockChart
{
public:
    using Translate = std::function<QString(const QString&)>;
    static constexpr QSize DefaultSize{765, 317};
    static constexpr int X0 = 50;
    static constexpr int B = 30;
    static constexpr int DailyLimit = 40; // more rows are drawn by weeks

    // One drawn point: the values handed to the drawing (display unit) and the pixel of the
    // average's centre.
    struct Point
    {
        double x, avg, min, max, sd, uniformity;
        int px, py;
    };

    FlockChart(Translate translate, int LanguageIndex, const WeightUnit& unit, QSize size = DefaultSize);

    // Counts the time axis in days of age, the first row being `firstAge` days old. Daily points
    // stand at their date either way (the first row at 1), so a missing day leaves a gap.
    void setAgeAxis(int firstAge);
    // What the title names after "Gewichtsanalyse" in place of the house and the dates of the
    // first and last row, e.g. the flock with its house and period.
    void setTitleSubject(const QString& subject) { m_subject = subject; }
    // Drawn after the axes and before the points, e.g. a reference line under the data.
    void setBackdrop(std::function<void(FlockChart&)> backdrop) { m_backdrop = std::move(backdrop); }
    // Drawn after the points, e.g. a legend over them.
    void setOverlay(std::function<void(FlockChart&)> overlay) { m_overlay = std::move(overlay); }
    // One line of a legend: a dot (the chart's points) or a line (a curve) in `colour`.
    struct LegendEntry
    {
        QString text;
        QColor colour;
        bool line = false;
    };
    // A framed legend in the top left corner of the plot area.
    void drawLegend(const QList<LegendEntry>& entries);
    // A line through (x, weight in the display unit) points, kept inside the plot area.
    void drawCurve(const QList<QPointF>& points, const QColor& col, int width = 2);
    // The date at a value of the time axis of the last plotflock; invalid where none is.
    QDate dateAt(double x) const;

    // The whole chart of house `house` from its daily rows (sorted here by date) and the largest
    // daily maximum in grams.
    void plotflock(quint32 house, QList<DayRow> rows, int maxi);

    // The drawing steps; weights in the display unit.
    void drawaxis(double xmin, double xmax, double ymin, double ymax, const QDate& firstdate,
                  const QDate& lastdate);
    void drawxsk(double x, int skala, const QColor& col);
    void drawysk(double y, const QColor& col);
    void drawxy(double x, double y, double min, double max, double s, double uni, const QColor& col);

    const QImage& image() const { return m_image; }
    bool weekly() const { return m_weekly; }
    double xmax() const { return m_xmax; }
    double ymax() const { return m_ymax; }
    const QList<Point>& points() const { return m_points; }
    // The labels of the time and weight ticks of the last drawing, left to right and bottom up.
    const QStringList& timeLabels() const { return m_timeLabels; }
    const QStringList& weightLabels() const { return m_weightLabels; }
    // Where those ticks stand: the x pixel of each time tick, the y pixel of each weight tick.
    const QList<int>& timeTickPixels() const { return m_timeTicks; }
    const QList<int>& weightTickPixels() const { return m_weightTicks; }
    // The pixel of a value of the time axis and of a weight (display unit) of the last drawing.
    int pixelX(double x) const { return px(x); }
    int pixelY(double y) const { return py(y); }
    int uniformityY(double uni) const;

    // The weight axis top of the weekly chart for a largest daily maximum in grams.
    static int weeklyTop(int maxi);

    // The rows of one weekly point and where it stands on the time axis.
    struct Week
    {
        double x = 0;
        qint64 sumMax = 0, sumMin = 0;
        double sumSd = 0, sumAvg = 0, sumUni = 0;
        int rows = 0;
    };
    // The weekly points of `rows` (sorted by date): by calendar weeks from the first row, or with
    // `firstAge` (the first row's age) by weeks of age. Every row belongs to one week, the last
    // unfinished week included.
    static QList<Week> weeksOf(const QList<DayRow>& rows, std::optional<int> firstAge);

private:
    void plotRows(quint32 house, QList<DayRow> rows, int maxi);
    int px(double x) const;
    int py(double y) const;
    void text(QPainter& p, int x, int y, const QString& s) const;
    QString tr(const QString& s) const;

    Translate m_translate;
    int m_language;
    WeightUnit m_unit;
    QImage m_image;
    QFont m_font;
    quint32 m_house = 0;
    QString m_subject;
    bool m_weekly = false;
    double m_xmin = 0, m_xmax = 0, m_ymin = 0, m_ymax = 0;
    double m_xs = 1, m_ys = 1, m_us = 1;
    int m_ystep = 0; // grams between weight ticks
    int m_poundDecimals = 0;
    QList<Point> m_points;
    std::optional<int> m_firstAge;
    int m_labelOffset = 0;
    std::function<void(FlockChart&)> m_backdrop;
    std::function<void(FlockChart&)> m_overlay;
    QList<QDate> m_rowDates;
    QStringList m_timeLabels;
    QStringList m_weightLabels;
    QList<int> m_timeTicks;
    QList<int> m_weightTicks;
};
