/*
 * Draws a Histogram's last count into two images: bars, axis labels and the average band in the
 * picture, and red arrows in the strip where the count reaches past a border. zeichnegrafik counts
 * a series and then calls drawhisto twice. The first pass clears both images and draws the frame;
 * the second evaluates the count and draws on top. Range and arrow clicks change the Histogram's
 * range and redraw the series remembered from the last zeichnegrafik.
 */
#include "HistogramChart.h"

#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

const QColor orange(255, 165, 0);

// The chart's layout grew up on a canvas that writes text by its top-left corner, on the brush
// colour (white), so a count always stays readable above a neighbouring bar.
void textOut(QPainter& p, int x, int y, const QString& text)
{
    const QFontMetrics fm = p.fontMetrics();
    p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), Qt::white);
    p.setPen(Qt::black);
    p.drawText(x, y + fm.ascent(), text);
}

} // namespace

HistogramChart::HistogramChart(Histogram& histogram, const QSqlDatabase& db, const SelectionState& state,
                               Translate translate, QSize size, const QFont& font)
    : m_histogram(histogram), m_db(db), m_state(state), m_translate(std::move(translate)), m_font(font),
      m_histo(size, QImage::Format_RGB32), m_arrow(size.width(), ArrowHeight, QImage::Format_RGB32)
{
    m_histo.fill(Qt::white);
    m_arrow.fill(Qt::white);
}

QString HistogramChart::unitText() const
{
    const QString& unit = m_state.unit.WeightUnit;
    return m_translate ? m_translate(unit) : unit;
}

void HistogramChart::zeichnegrafik(int t)
{
    // Kept so that tenkgClick can count the same series again over a new range.
    m_seriesId = t;
    m_histogram.GetWeightHisto(m_db, t);
    drawhisto(true);
    drawhisto(false);
}

void HistogramChart::drawhisto(bool all)
{
    QPainter p(&m_histo);
    p.setFont(m_font);
    const int W = m_histo.width();
    const int H = m_histo.height();
    if (all) {
        // Only the bottom part of the frame stays: the bars stand in an open box.
        p.fillRect(m_histo.rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawLine(0, H - 1, W - 1, H - 1);
        p.drawLine(0, H - 30, 0, H - 1);
        p.drawLine(W - 1, H - 30, W - 1, H - 1);
        p.drawLine(0, H - 31, W - 1, H - 31);
        m_arrow.fill(Qt::white);
        return;
    }
    // Must come before drawBars: barHeight divides by the tallest class set here, and the arrow
    // flags are read from it.
    m_histogram.evaluate();
    m_leftPanels = m_histogram.leftArrow();
    m_rightPanels = m_histogram.rightArrow();
    if (m_leftPanels)
        pfeil(0, m_arrow.height() / 2, 25, 1);
    if (m_rightPanels)
        pfeil(m_arrow.width(), m_arrow.height() / 2, 25, -1);
    drawBars(p);
    drawAxisLabels(p);
    drawAverageMarks(p);
}

int HistogramChart::barHeight(int count) const
{
    // The bottom 33 pixels hold the axis and labels, and 10 more stay free above the tallest bar.
    // At 314 pixels high that leaves 271, so with 10 birds in the tallest class each bird gets 27
    // pixels and that bar 270.
    const int room = m_histo.height() - 33 - 10;
    const int largest = m_histogram.largestCount();
    const int perBird = room / largest;
    if (perBird > 0)
        return count * perBird;
    // A class with more birds than pixels would have no height per bird: scale so that no bar
    // vanishes.
    return std::max(1, count * room / largest);
}

void HistogramChart::drawBars(QPainter& p)
{
    const int H = m_histo.height();
    // Equal columns across the width: 644 pixels over 20 classes gives 32 each, with 4 pixels left
    // over at the right.
    const int bw = m_histo.width() / m_histogram.n();
    const QColor colour = m_state.DistributorCode == QStringLiteral("bv") ? orange : QColor(Qt::blue);
    for (int i = 1; i <= m_histogram.n(); ++i) {
        const int c = m_histogram.shownCount(i);
        if (c <= 0)
            continue;
        const int height = barHeight(c);
        p.fillRect(QRect(QPoint((i - 1) * bw + 1, H - 33 - height), QPoint(i * bw - 1, H - 34)), colour);
        textOut(p, (i - 1) * bw + (c > 9 ? 13 : 15), H - 33 - 13 - height, QString::number(c));
    }
}

void HistogramChart::drawAxisLabels(QPainter& p)
{
    const int W = m_histo.width();
    const int y = m_histo.height() - 15;
    const int lo = m_histogram.lo();
    const int hi = m_histogram.hi();
    const int m = m_histogram.labelDivisor();
    const QString unit = unitText();
    textOut(p, 2, y, QString::number(lo / m) + unit);
    textOut(p, hi >= 10000 ? W - 41 : W - 36, y, QString::number(hi / m) + unit);
    const int quarter = (W - 1) / 4;
    const int x[3] = {quarter, (W - 1) / 2, (W - 1) / 2 + quarter};
    for (int k = 1; k <= 3; ++k) {
        // Quarter points of the range; in pounds the tenth follows a comma. lo 20 and hi 50 give
        // 27, 35 and 42, written 2,7, 3,5 and 4,2.
        const int v = lo + k * (hi - lo) / 4;
        QString text = QString::number(v / m);
        if (m == 10 && v % 10 != 0)
            text += QStringLiteral(",") + QString::number(v % 10);
        textOut(p, x[k - 1], y, text + unit);
    }
}

void HistogramChart::drawAverageMarks(QPainter& p)
{
    const int W = m_histo.width();
    const int y = m_histo.height() - 22;
    const int m = m_histogram.labelDivisor();
    const int L = m_histogram.lo() / m;
    const int R = m_histogram.hi() / m;
    const double A = m_state.statistics.average;
    const auto xOf = [&](double g) { return int((g - L) * W / (R - L)); };
    p.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(5, y, W - 10, y);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap));
    // A thick bar from 90 % to 110 % of the average, with ticks at both ends and at the average.
    // With L 1000, R 2000, W 644 and an average of 1500, the ticks fall at x 225, 322 and 418.
    p.drawLine(xOf(0.9 * A), y, xOf(1.1 * A), y);
    p.setPen(QPen(Qt::black, 0));
    for (const double g : {A, 0.9 * A, 1.1 * A})
        p.drawLine(xOf(g), y - 5, xOf(g), y + 5);
}

void HistogramChart::pfeil(int x0, int y0, int s, int r)
{
    QPainter p(&m_arrow);
    p.setPen(QPen(Qt::red, 0));
    // The head: column i from the tip is 2·i + 1 pixels high, so s 25 gives a 51-pixel head in the
    // 52-pixel strip.
    for (int i = 0; i <= s; ++i) {
        const int x = x0 + i * r;
        p.drawLine(x, y0 - i * r, x, y0 + i * r);
    }
    const int shaft = s / 4 * r;
    for (int i = 0; i <= s; ++i) {
        const int x = x0 + (s + i) * r;
        p.drawLine(x, y0 - shaft, x, y0 + shaft);
    }
}

QString HistogramChart::checkBorderHisto(int number) const
{
    return m_histogram.checkBorderHisto(number, unitText());
}

QStringList HistogramChart::filterauswahl3() const
{
    return m_histogram.filterauswahl3(unitText());
}

void HistogramChart::tenkgClick(int index)
{
    m_histogram.applyInterval(index);
    zeichnegrafik(m_seriesId);
}

void HistogramChart::pnlpfeilLClick()
{
    tenkgClick(Histogram::previousInterval(m_histogram.intervalIndex()));
    // Comes after the redraw, because zeichnegrafik sets the panel flags from the new count and
    // would show them again.
    if (m_histogram.intervalIndex() == 0)
        m_leftPanels = false;
}

void HistogramChart::pnlpfeilRClick()
{
    tenkgClick(Histogram::nextInterval(m_histogram.intervalIndex()));
    if (m_histogram.intervalIndex() == Histogram::Ranges - 1)
        m_rightPanels = false;
}

QString HistogramChart::hoverText(int x) const
{
    // Histogram units: in pounds these are tenths, so 1500 stands for 150.0.
    return QString::number(m_histogram.hoverValue(x, m_histo.width()));
}
