#include "FlockChart.h"

#include "FlockCheckin.h"

#include "i18n/LanguageSelection.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor red(0xFF, 0x00, 0x00);
const QColor silver(0xC0, 0xC0, 0xC0);
const QColor green(0x00, 0x80, 0x00);

// Ticks of a pound axis: 1, 2 or 5 times a power of ten, at most ten steps over the range.
double poundStep(double range)
{
    for (double power = 0.01;; power *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (range / (factor * power) <= 10)
                return factor * power;
        }
    }
}

} // namespace

FlockChart::FlockChart(Translate translate, int LanguageIndex, const WeightUnit& unit, QSize size)
    : m_translate(std::move(translate)), m_language(LanguageIndex), m_unit(unit),
      m_image(size, QImage::Format_RGB32), m_font(QStringLiteral("Tahoma"))
{
    // A cell height of 15 pixels.
    m_font.setPixelSize(12);
    m_image.fill(Qt::white);
}

QString FlockChart::tr(const QString& s) const
{
    return m_translate ? m_translate(s) : s;
}

int FlockChart::weeklyTop(int maxi)
{
    if (maxi >= 10000)
        return maxi;
    for (int top = 1000; top <= 10000; top += 1000) {
        if (top > maxi)
            return top + 500;
    }
    return maxi;
}

int FlockChart::px(double x) const
{
    return X0 + int(std::trunc(x * m_xs));
}

int FlockChart::py(double y) const
{
    return m_image.height() - B - int(std::trunc(y * m_ys));
}

void FlockChart::text(QPainter& p, int x, int y, const QString& s) const
{
    // Texts are placed by the top left corner of their line.
    p.drawText(x, y + p.fontMetrics().ascent(), s);
}

int FlockChart::uniformityY(double uni) const
{
    return m_image.height() - B - int(std::trunc(uni * m_us));
}

void FlockChart::setAgeAxis(int firstAge)
{
    m_firstAge = firstAge;
}

QDate FlockChart::dateAt(double x) const
{
    if (m_rowDates.isEmpty() || x != std::trunc(x))
        return {};
    const int i = int(x);
    if (m_weekly)
        return m_rowDates.first().addDays(i);
    return m_rowDates.first().addDays(i - 1);
}

void FlockChart::drawCurve(const QList<QPointF>& points, const QColor& col, int width)
{
    if (points.size() < 2)
        return;
    QPainter p(&m_image);
    p.setClipRect(QRect(QPoint(X0, B), QPoint(m_image.width() - X0 + 5, m_image.height() - B)));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(col, width));
    QPolygon line;
    for (const QPointF& point : points)
        line << QPoint(px(point.x()), py(point.y()));
    p.drawPolyline(line);
}

void FlockChart::drawLegend(const QList<LegendEntry>& entries)
{
    if (entries.isEmpty())
        return;
    QPainter p(&m_image);
    p.setFont(m_font);
    const QFontMetrics metrics = p.fontMetrics();
    const int lineHeight = metrics.height() + 2;
    int textWidth = 0;
    for (const LegendEntry& e : entries)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(e.text));
    const int maxWidth = m_image.width() - 2 * X0 - 40;
    textWidth = std::min(textWidth, maxWidth);
    const QRect box(X0 + 8, B + 4, textWidth + 36, int(entries.size()) * lineHeight + 6);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.setBrush(Qt::white);
    p.drawRect(box);
    int y = box.top() + 3;
    for (const LegendEntry& e : entries) {
        const int mid = y + lineHeight / 2;
        if (e.line) {
            p.setPen(QPen(e.colour, 2));
            p.drawLine(box.left() + 6, mid, box.left() + 24, mid);
        } else {
            p.setPen(e.colour);
            p.setBrush(e.colour);
            p.drawEllipse(QPoint(box.left() + 15, mid), 2, 2);
        }
        p.setPen(Qt::black);
        text(p, box.left() + 30, y, metrics.elidedText(e.text, Qt::ElideRight, maxWidth));
        y += lineHeight;
    }
}

void FlockChart::plotflock(quint32 house, QList<DayRow> rows, int maxi)
{
    plotRows(house, std::move(rows), maxi);
    if (m_overlay)
        m_overlay(*this);
}

void FlockChart::plotRows(quint32 house, QList<DayRow> rows, int maxi)
{
    m_house = house;
    m_points.clear();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DayRow& a, const DayRow& b) { return a.date < b.date; });
    const QDate first = rows.isEmpty() ? QDate() : rows.first().date;
    const QDate last = rows.isEmpty() ? QDate() : rows.last().date;
    const double f = m_unit.UnitFactor;
    const qsizetype n = rows.size();
    m_weekly = n > DailyLimit;
    m_rowDates.clear();
    for (const DayRow& r : rows)
        m_rowDates << r.date;

    if (!m_weekly) {
        // A point stands at its date, the first row at 1: a day without a row leaves a gap, and a
        // flock weighed every day keeps its points at 1, 2, 3, …
        const double xmax = n > 0 ? std::max(double(n), double(first.daysTo(last) + 1)) : 0.0;
        m_labelOffset = m_firstAge ? *m_firstAge - 1 : 0;
        drawaxis(0, xmax, 0, maxi * f, first, last);
        if (m_backdrop)
            m_backdrop(*this);
        for (const DayRow& r : rows) {
            // A day whose series hold no weights has no average to show.
            if (r.count == 0)
                continue;
            const double x = double(first.daysTo(r.date) + 1);
            drawxy(x, r.avg * f, r.min * f, r.max * f, r.sd * f, r.uniformity, red);
        }
        return;
    }

    // A gap in the days must not put weekly points past the end of the time axis, and the last
    // week, finished or not, must fit on it.
    const QList<Week> weeks = weeksOf(rows, m_firstAge);
    double xmax = std::max(double(n), double(first.daysTo(last) + 1));
    if (!weeks.isEmpty())
        xmax = std::max(xmax, weeks.last().x);
    m_labelOffset = m_firstAge.value_or(0);
    drawaxis(0, xmax, 0, weeklyTop(maxi) * f, first, last);
    if (m_backdrop)
        m_backdrop(*this);
    for (const Week& w : weeks) {
        const int k = w.rows;
        drawxy(w.x, std::trunc(w.sumAvg / k) * f, double(w.sumMin / k) * f, double(w.sumMax / k) * f,
               std::trunc(w.sumSd / k) * f, std::trunc(w.sumUni / k), red);
    }
}

QList<FlockChart::Week> FlockChart::weeksOf(const QList<DayRow>& rows, std::optional<int> firstAge)
{
    QList<Week> weeks;
    if (rows.isEmpty())
        return weeks;
    const QDate first = rows.first().date;
    const auto add = [&weeks](double x, const DayRow& r) {
        if (r.count <= 0) // a day without weights is no point of the chart
            return;
        if (weeks.isEmpty() || weeks.last().x != x)
            weeks.append(Week{x});
        Week& w = weeks.last();
        w.sumMax += r.max;
        w.sumMin += r.min;
        w.sumSd += r.sd;
        w.sumAvg += r.avg;
        w.sumUni += r.uniformity;
        ++w.rows;
    };
    if (firstAge) {
        // Weeks of age: days 1–7, 8–14, …, each at its last day of age; the hatch day is week 0.
        for (const DayRow& r : rows) {
            const int age = *firstAge + int(first.daysTo(r.date));
            const int week = age > 0 ? (age + 6) / 7 : 0;
            add(double(week * 7 - *firstAge), r);
        }
        return weeks;
    }
    // The first week runs from the first day to the first day + 7, every later week 7 days; a week
    // is drawn at its last day, the rows after the last full week at the end of the week they fall
    // in.
    for (const DayRow& r : rows) {
        const qint64 day = first.daysTo(r.date);
        const qint64 week = day <= 7 ? 1 : (day + 6) / 7;
        add(double(week * 7), r);
    }
    return weeks;
}

void FlockChart::drawaxis(double xmin, double xmax, double ymin, double ymax, const QDate& firstdate,
                          const QDate& lastdate)
{
    const int W = m_image.width();
    const int H = m_image.height();
    m_timeLabels.clear();
    m_weightLabels.clear();
    m_timeTicks.clear();
    m_weightTicks.clear();
    m_image.fill(Qt::white);
    m_xmin = xmin;
    m_xmax = xmax;
    m_ymin = ymin;
    m_ymax = ymax;
    const double plotWidth = W - 2 * X0;
    const double plotHeight = H - 2 * B;
    m_xs = xmax - xmin > 0 ? plotWidth / (xmax - xmin) : 1;
    m_ys = ymax - ymin > 0 ? plotHeight / (ymax - ymin) : 1;
    m_us = plotHeight / 100;

    {
        QPainter p(&m_image);
        p.setPen(QPen(Qt::black, 1));
        p.setFont(m_font);
        p.drawLine(X0, H - B, W - X0 + 5, H - B);
        p.drawLine(X0, H - B, X0, B);
        p.drawLine(W - X0 + 5, H - B, W - X0 + 5, B);
    }

    // Time ticks: days, or weeks from 60 days on.
    int span = int(std::trunc(xmax - xmin));
    const int skala = span >= 60 ? 7 : 1;
    span /= skala;
    const int step = span < 10 ? 1 : span < 20 ? 2 : span < 50 ? 5 : span < 100 ? 10 : 15;
    // Without rows there is no span to start from; the axis gets its tick at 0.
    double tick = span > 0 ? std::trunc(xmin / span) * span : 0;
    if (m_labelOffset != 0) {
        // Days of age: ticks at round ages.
        const int every = skala * step;
        tick = std::ceil((xmin + m_labelOffset) / every) * every - m_labelOffset;
    }
    while (xmax >= tick) {
        drawxsk(tick, skala, Qt::black);
        tick += skala * step;
    }

    QPainter p(&m_image);
    p.setPen(Qt::black);
    p.setFont(m_font);
    text(p, W - X0 - X0 / 2, H - 45, tr(skala == 7 ? QStringLiteral("Woche") : QStringLiteral("Tag")));
    text(p, 5, 0,
         tr(QStringLiteral("Gewicht")) + QStringLiteral("[") + tr(m_unit.WeightUnit) + QStringLiteral("]"));
    const int uniX = m_language == Language::Russian ? W - 2 * X0 - (X0 / 2) / 2 - 10 : W - X0 - X0 / 2 - 10;
    text(p, uniX, 0, tr(QStringLiteral("Uniformität")) + QStringLiteral("[%]"));
    QString title = tr(QStringLiteral("Gewichtsanalyse")) + QStringLiteral(" ");
    if (!m_subject.isEmpty()) {
        title += m_subject;
    } else {
        title += QString::number(m_house);
        if (firstdate.isValid())
            title += QStringLiteral(" ") + shortDate(firstdate) + QStringLiteral(" - ") + shortDate(lastdate);
    }
    // A long flock name must not run into the uniformity caption.
    text(p, W / 3 + 20, 0, p.fontMetrics().elidedText(title, Qt::ElideMiddle, uniX - 10 - (W / 3 + 20)));
    p.end();

    // Weight ticks.
    if (m_unit.isGrams()) {
        const int range = int(std::trunc(ymax - ymin));
        m_ystep = range < 100    ? 10
                  : range < 200  ? 20
                  : range < 500  ? 50
                  : range < 1000 ? 100
                  : range < 5000 ? 500
                                 : 1000;
        for (double y = std::trunc(ymin / 100) * 100; ymax >= y; y += m_ystep)
            drawysk(y, Qt::black);
    } else {
        const double ystep = poundStep(std::max(ymax - ymin, 0.1));
        m_poundDecimals = ystep < 0.1 ? 2 : ystep < 1 ? 1 : 0;
        for (int i = 0; ymax >= i * ystep - 1e-9; ++i)
            drawysk(i * ystep, Qt::black);
    }

    // Uniformity scale in quarters.
    p.begin(&m_image);
    p.setPen(Qt::black);
    p.setFont(m_font);
    const int q = (H - 2 * B) / 4;
    for (int i = 1; i <= 4; ++i) {
        const int x = W - X0 + 5;
        const int y = H - B - q * i;
        p.drawLine(x, H - B, x, y);
        p.drawLine(x, y, x + 5, y);
        text(p, W - X0 + 15, y - 7, QString::number(i * 25));
    }
}

void FlockChart::drawxsk(double x, int skala, const QColor& col)
{
    const int H = m_image.height();
    const int x0 = px(x);
    QPainter p(&m_image);
    p.setFont(m_font);
    p.setPen(col);
    p.drawLine(x0, H - B, x0, H - B + 5);
    const QString label = QString::number(int(std::trunc((x + m_labelOffset) / skala)));
    text(p, x0 - 5, H - B + 8, label);
    m_timeLabels << label;
    m_timeTicks << x0;
}

void FlockChart::drawysk(double y, const QColor& col)
{
    const int y0 = py(y);
    QPainter p(&m_image);
    p.setFont(m_font);
    p.setPen(col);
    p.drawLine(X0, y0, X0 - 5, y0);
    if (m_unit.isGrams()) {
        // Ticks closer than 50 would repeat a label rounded to 50.
        const int label = m_ystep < 50 ? int(std::trunc(y)) : int(std::trunc((y + 25) / 50)) * 50;
        text(p, label < 100 ? X0 - 19 : X0 - 40, y0 - 7, QString::number(label));
        m_weightLabels << QString::number(label);
        m_weightTicks << y0;
    } else {
        // Pound ticks are fractions: the label stands right-aligned before the tick.
        const QString label = QLocale().toString(y, 'f', m_poundDecimals);
        text(p, X0 - 7 - p.fontMetrics().horizontalAdvance(label), y0 - 7, label);
        m_weightLabels << label;
        m_weightTicks << y0;
    }
}

void FlockChart::drawxy(double x, double y, double min, double max, double s, double uni, const QColor& col)
{
    const int H = m_image.height();
    const int x0 = px(x);
    const int y0 = py(y);
    QPainter p(&m_image);
    p.setPen(col);
    p.setBrush(col);
    p.drawEllipse(QPoint(x0, y0), 2, 2);
    p.setPen(silver);
    p.drawLine(x0, py(min), x0, py(max));
    p.setPen(Qt::black);
    const int d = int(std::trunc(s * m_ys));
    p.drawLine(x0 - 2, y0 - d, x0 + 2, y0 - d);
    p.drawLine(x0 - 2, y0 + d, x0 + 2, y0 + d);
    p.setPen(green);
    p.setBrush(green);
    p.drawEllipse(QPoint(x0, H - B - int(std::trunc(uni * m_us))), 2, 2);
    m_points.append({x, y, min, max, s, uni, x0, y0});
}
