#pragma once

#include "Histogram.h"
#include "SelectionState.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

// The chart beside the weighings grid: the histogram picture `I_Histo` and the arrow strip
// `I_arrow` above it, both drawn from a Histogram with the unit, distributor and average of the
// selection. The main window only shows the two images and forwards range choices, arrow clicks
// and mouse moves; the report prints the same picture. Drawing text needs a QGuiApplication.
class HistogramChart
{
public:
    using Translate = std::function<QString(const QString&)>;
    static constexpr int ArrowHeight = 52;
    static constexpr QSize MinimumSize{644, 314};

    // `size` is the histogram picture's; the arrow strip is as wide and ArrowHeight high.
    HistogramChart(Histogram& histogram, const QSqlDatabase& db, const SelectionState& state,
                   Translate translate, QSize size = MinimumSize,
                   const QFont& font = QFont(QStringLiteral("Tahoma"), 8));

    // Counts the series with _id `t` over the current range and draws both pictures. Query errors
    // throw KorvaError.
    void zeichnegrafik(int t);
    // true clears both pictures and draws the axis; false draws bars, labels, average marks and
    // arrows of the last count.
    void drawhisto(bool all);
    // One red arrow in the strip, its tip at (x0, y0) and `s` pixels long; r 1 points left, -1 right.
    void pfeil(int x0, int y0, int s, int r);

    // Texts of the range list `tenkg`, with the translated unit.
    QString checkBorderHisto(int number) const;
    QStringList filterauswahl3() const;
    // Entry `index` was chosen in `tenkg`: the range changes and the last series is drawn again.
    void tenkgClick(int index);
    // Both arrow panels of a side: the neighbouring range. At the end of the list the range stays
    // and the side's panels are hidden, since there is no range to go to.
    void pnlpfeilLClick();
    void pnlpfeilRClick();
    bool leftPanelsVisible() const { return m_leftPanels; }
    bool rightPanelsVisible() const { return m_rightPanels; }

    // `LB_value`: the weight under the mouse at x, in histogram units, without unit.
    QString hoverText(int x) const;

    const QImage& histoImage() const { return m_histo; }
    const QImage& arrowImage() const { return m_arrow; }

private:
    QString unitText() const;
    int barHeight(int count) const;
    void drawBars(QPainter& p);
    void drawAxisLabels(QPainter& p);
    void drawAverageMarks(QPainter& p);

    Histogram& m_histogram;
    QSqlDatabase m_db;
    const SelectionState& m_state;
    Translate m_translate;
    QFont m_font;
    QImage m_histo;
    QImage m_arrow;
    int m_seriesId = 0;
    bool m_leftPanels = false;
    bool m_rightPanels = false;
};
