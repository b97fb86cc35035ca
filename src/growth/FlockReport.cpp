/*
 * Lays out one flock's report on portrait pages through the page store. build loads the flock's
 * growth and fixes the page count first. It then prints the shared page header, the master data,
 * the chart and the first table rows on page 1, and carries the daily table over to further pages.
 * Every drawing helper reads the current page from m_store.seite, so build sets and clears that
 * page before calling them. Page y grows downward, and the chart maps FlockChart's pixel values
 * into its box by offset and clamping.
 */
#include "FlockReport.h"

#include "FlockAlarms.h"
#include "GrowthChart.h"
#include "TargetLine.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "flocks/FlockChart.h"
#include "flocks/FlockCheckin.h"
#include "print/BuiltInPictures.h"
#include "print/PageStore.h"
#include "print/WeighingReport.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

const QString arial = QStringLiteral("Arial");
const QString leftAligned = QStringLiteral("L");
const QString rightAligned = QStringLiteral("R");
const QString centred = QStringLiteral("Z");
const QColor red(0xFF, 0x00, 0x00);
const QColor green(0x00, 0x80, 0x00);
const QColor silver(0xC0, 0xC0, 0xC0);
const QColor grey(0x80, 0x80, 0x80);
constexpr int Bold = 1;

// The page: the left and right edge of the header frame, where the table's rows end.
constexpr int Left = 47;
constexpr int Right = 652;
constexpr int RowHeight = 14;
constexpr int ChartTop = 292;
constexpr int ChartBottom = 560;
// The first page's table starts below the chart box (bottom 560) and its legend line; later pages
// start it at TableHeader, under the page header.
constexpr int FirstTableHeader = 588;
constexpr int TableHeader = 165;

// The right edge of each number column of the days table; the date stands left at 57.
constexpr int AgeRight = 175, CountRight = 235, AvgRight = 315, GainRight = 390, CvRight = 460,
              UniRight = 550, PercentRight = 640;

// A date on the flock report; a date not yet known (an open flock's check-out) prints as "-".
QString reportDate(const QDate& date)
{
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QStringLiteral("-");
}

} // namespace

// Counts only days with a weight (count > 0); the latest and earliest of them give the newest
// figures and the lifetime gain. With no weighed day every optional stays empty and daysWeighed is
// 0.
FlockSummary FlockSummary::of(const FlockGrowth& growth)
{
    FlockSummary s;
    const GrowthDay* first = nullptr;
    const GrowthDay* last = nullptr;
    for (const GrowthDay& d : growth.days) {
        if (d.day.count == 0)
            continue;
        ++s.daysWeighed;
        if (!first)
            first = &d;
        last = &d;
    }
    // Here first is set too, because both are assigned on the first weighed day.
    if (!last)
        return s;
    s.lastAvg = last->day.avg;
    s.lastAge = last->age;
    s.percent = last->percent;
    // Gain over calendar days between first and last weighed dates, e.g. 40 g and then 2400 g
    // forty days later gives (2400 − 40) / 40 = 59 g a day. A single weighed day, or two on the
    // same date, leaves lifeGain empty.
    const qint64 between = first->day.date.daysTo(last->day.date);
    if (between > 0)
        s.lifeGain = (last->day.avg - first->day.avg) / double(between);
    return s;
}

FlockReport::FlockReport(Tdm& dm, PageStore& store, PicturePool& pictures, const SelectionState& selection,
                         QDateTime printTime)
    : m_dm(dm), m_store(store), m_pictures(pictures), m_selection(selection),
      m_printTime(std::move(printTime))
{
}

// The first page holds FirstPageRows rows and each further page PageRows, rounded up: 22 days give
// 1 page, 23 give (1 + 49) / 50 + 1 = 2, 72 give 2 and 73 give 3. Zero days still give one page.
// build's paging loop must break at the same counts.
int FlockReport::pageCount(qsizetype days)
{
    return days <= FirstPageRows ? 1 : int((days - FirstPageRows + PageRows - 1) / PageRows) + 1;
}

QString FlockReport::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

QString FlockReport::weight(double grams) const
{
    return Floatformatierung(grams * m_selection.unit.UnitFactor, m_selection.unit.WeightUnit);
}

// Loads everything first, so the limit, pictures, orientation and page count are all in place
// before the header is printed. An empty day list prints the first page with its master data,
// chart and an empty table header, and returns 1.
int FlockReport::build(const FlockRow& flock)
{
    FlockGrowth growth = FlockGrowth::load(m_dm.con(), flock);
    // The alarm limit replaces the default of 95 and decides which per-cent cells tableRow paints
    // red.
    m_behindLimit = AlarmLimits::read(m_dm.settings()).percent;
    BuiltInPictures::install(m_pictures, m_dm.home().folder());
    m_store.ausrichtung = QStringLiteral("Hoch");
    // The page total is set before any page is printed, from the same arithmetic the loop below
    // follows.
    m_store.max = pageCount(growth.days.size());
    ReportInputs head;
    head.selection = m_selection;
    head.printTime = m_printTime;
    WeighingReport header(m_dm, m_store, m_pictures, head);

    // The page number is set before clearing and printing because masterData, chart, tableHeader
    // and tableRow all take their page from m_store.seite.
    m_store.seite = 1;
    m_store.clearPage(1);
    header.PrintHead();
    const FlockSummary summary = FlockSummary::of(growth);
    masterData(growth, summary);
    chart(growth, ChartTop, ChartBottom);

    int y = FirstTableHeader;
    tableHeader(y);
    // The header takes two text lines (title and unit), so the first row starts two row heights
    // lower.
    y += 2 * RowHeight;
    int onPage = 0;
    for (const GrowthDay& d : growth.days) {
        // Room depends on the page: 22 rows on page 1 under the chart, 50 on later pages.
        const int room = m_store.seite == 1 ? FirstPageRows : PageRows;
        // A full page opens the next one with a fresh header and table header before the row is
        // printed, so no page ends with only a header.
        if (onPage == room) {
            ++m_store.seite;
            m_store.clearPage(m_store.seite);
            header.PrintHead();
            y = TableHeader;
            tableHeader(y);
            y += 2 * RowHeight;
            onPage = 0;
        }
        tableRow(d, y);
        y += RowHeight;
        ++onPage;
    }
    m_dm.Protokoll1.Schreiben(QStringLiteral("Herdenbericht ") + flock.name + QStringLiteral(": ") +
                              QString::number(m_store.seite) + QStringLiteral(" Seiten"));
    // The returned count is the last page actually printed, which matches pageCount for the same
    // number of days.
    return m_store.seite;
}

void FlockReport::masterData(const FlockGrowth& growth, const FlockSummary& summary)
{
    const int seite = m_store.seite;
    const FlockRow& f = growth.flock;
    m_store.Printtext(seite, 57, 158, 12, Bold, arial,
                      tr(QStringLiteral("Herdenbericht")) + QStringLiteral(" - ") + f.name, leftAligned,
                      Qt::black);
    // Prints a translated key with a colon and, 130 units to the right, its value in bold; the box
    // holds two such columns at x 57 and 357.
    const auto pair = [&](int x, int y, const QString& key, const QString& value) {
        m_store.Printtext(seite, x, y, 8, 0, arial, tr(key) + QStringLiteral(":"), leftAligned, Qt::black);
        m_store.Printtext(seite, x + 130, y, 8, Bold, arial, value, leftAligned, Qt::black);
    };
    m_store.PrintRectangle(seite, Left, 180, Right, 240, Qt::white, Qt::black, 0);
    pair(57, 185, QStringLiteral("Bezeichnung"), f.name);
    pair(357, 185, QStringLiteral("Stall-Nr"), QString::number(f.number));
    pair(57, 199, QStringLiteral("Herrkunft"), f.origin);
    pair(357, 199, QStringLiteral("Tierart"), f.race);
    pair(57, 213, QStringLiteral("Schlupfdatum"), reportDate(f.hatchdate));
    // An open flock shows "check-in - " with nothing after the dash; a closed one shows both
    // dates, and an unknown date prints as "-".
    pair(357, 213, QStringLiteral("Check-In"),
         reportDate(f.checkin) + QStringLiteral(" - ") + (f.open() ? QString() : reportDate(f.checkout)));
    // The curve's name gets the column suffix from GrowthChart::columnText. The target is
    // dereferenced whenever a curve is present, so a curve always needs a target.
    pair(57, 227, QStringLiteral("Zielkurve"),
         growth.curve ? growth.curve->name + GrowthChart::columnText(
                                                 *growth.target, [this](const QString& t) { return tr(t); })
                      : tr(QStringLiteral("Keine")));
    pair(357, 227, QStringLiteral("Tage gewogen"), QString::number(summary.daysWeighed));

    const QString unit = tr(m_selection.unit.WeightUnit);
    m_store.PrintRectangle(seite, Left, 246, Right, 280, Qt::white, Qt::black, 0);
    QString last = QStringLiteral("-");
    // The newest average, its age and the per cent are only as present as FlockSummary found them;
    // each missing figure prints "-".
    if (summary.lastAvg) {
        last = weight(*summary.lastAvg) + u' ' + unit;
        if (summary.lastAge)
            last += QStringLiteral(" (") + tr(QStringLiteral("Tag")) +
                    QStringLiteral(" %1)").arg(*summary.lastAge);
    }
    pair(57, 251, QStringLiteral("Letzter Durchschnitt"), last);
    pair(357, 251, QStringLiteral("vom Ziel"),
         summary.percent ? fixedText(*summary.percent, 1) + QStringLiteral(" %") : QStringLiteral("-"));
    pair(57, 265, QStringLiteral("Zunahme"),
         summary.lifeGain ? weight(*summary.lifeGain) + u' ' + unit + u'/' + tr(QStringLiteral("Tag"))
                          : QStringLiteral("-"));
}

// Builds a FlockChart at the box's size so its ticks, labels and point positions come out in the
// box's pixels. Each part is then re-drawn as store records, offset by Left/top.
void FlockReport::chart(const FlockGrowth& growth, int top, int bottom)
{
    const int seite = m_store.seite;
    const QSize size(Right - Left, bottom - top);
    const FlockChart::Translate translate = [this](const QString& text) { return tr(text); };
    // The window's chart computed at the size of the page's box; its values are drawn as records.
    FlockChart c(translate, m_selection.LanguageIndex, m_selection.unit, size);
    GrowthChart::prepare(c, growth, m_selection.unit.UnitFactor, translate);
    // The overlay set by GrowthChart::prepare is dropped; this function prints its own legend
    // below the box instead.
    c.setOverlay({});
    QList<DayRow> rows;
    for (const GrowthDay& d : growth.days)
        rows << d.day;
    c.plotflock(quint32(growth.flock.number), rows, maxDailyMax(rows));

    const int W = size.width();
    const int H = size.height();
    const int X0 = FlockChart::X0;
    const int B = FlockChart::B;
    // Clamping keeps every record inside the box, so a value beyond the chart's range lands on the
    // box edge instead of outside it.
    const auto X = [&](int x) { return Left + std::clamp(x, 0, W); };
    const auto Y = [&](int y) { return top + std::clamp(y, 0, H); };
    m_store.PrintRectangle(seite, Left, top, Right, bottom, Qt::white, Qt::black, 0);
    // The bottom axis, the left weight axis and the right uniformity axis, with B as the
    // top/bottom margin and X0 as the side margin.
    m_store.PrintLine(seite, X(X0), Y(H - B), X(W - X0 + 5), Y(H - B), 1);
    m_store.PrintLine(seite, X(X0), Y(H - B), X(X0), Y(B), 1);
    m_store.PrintLine(seite, X(W - X0 + 5), Y(H - B), X(W - X0 + 5), Y(B), 1);
    // A weight label is taken with value(i), so a missing label prints as an empty string; it is
    // right-aligned left of the tick and raised 5 units to centre on it.
    for (qsizetype i = 0; i < c.weightTickPixels().size(); ++i) {
        const int y = c.weightTickPixels()[i];
        m_store.PrintLine(seite, X(X0 - 4), Y(y), X(X0), Y(y), 1);
        m_store.Printtext(seite, X(X0 - 6), Y(y - 5), 6, 0, arial, c.weightLabels().value(i), rightAligned,
                          Qt::black);
    }
    for (qsizetype i = 0; i < c.timeTickPixels().size(); ++i) {
        const int x = c.timeTickPixels()[i];
        m_store.PrintLine(seite, X(x), Y(H - B), X(x), Y(H - B + 4), 1);
        m_store.Printtext(seite, X(x), Y(H - B + 6), 6, 0, arial, c.timeLabels().value(i), centred,
                          Qt::black);
    }
    // Uniformity ticks at 25, 50, 75 and 100 % on the right axis, labelled on its outer side.
    for (int u = 25; u <= 100; u += 25) {
        const int y = c.uniformityY(u);
        m_store.PrintLine(seite, X(W - X0 + 5), Y(y), X(W - X0 + 9), Y(y), 1);
        m_store.Printtext(seite, X(W - X0 + 12), Y(y - 5), 6, 0, arial, QString::number(u), leftAligned,
                          Qt::black);
    }
    const QString unit = tr(m_selection.unit.WeightUnit);
    m_store.Printtext(seite, X(5), Y(6), 7, 0, arial,
                      tr(QStringLiteral("Gewicht")) + QStringLiteral(" [") + unit + u']', leftAligned,
                      Qt::black);
    m_store.Printtext(seite, X(W - 5), Y(6), 7, 0, arial,
                      tr(QStringLiteral("Uniformität")) + QStringLiteral(" [%]"), rightAligned, Qt::black);
    // The axis title reads week once the chart's x range, truncated, reaches 60, and day below
    // that.
    const bool weeks = std::trunc(c.xmax()) >= 60;
    m_store.Printtext(seite, X(W - X0), Y(H - B + 16), 7, 0, arial,
                      tr(weeks ? QStringLiteral("Woche") : QStringLiteral("Tag")), rightAligned, Qt::black);

    // The target line under the points, as a black line: lines print black.
    if (growth.curve && growth.target) {
        const QList<QPointF> line =
            targetLinePoints(c, *growth.curve, growth.flock.hatchdate, m_selection.unit.UnitFactor,
                             growth.target->curveColumn());
        // Where the target rises above the chart's top the line leaves the chart there, as in the
        // window: a line held at the top edge would read as a target that stops growing.
        for (qsizetype i = 1; i < line.size(); ++i) {
            double x1 = c.pixelX(line[i - 1].x());
            double y1 = c.pixelY(line[i - 1].y());
            double x2 = c.pixelX(line[i].x());
            double y2 = c.pixelY(line[i].y());
            // A segment wholly above the top margin is skipped. A crossing segment is cut where it
            // meets y = B: for (100, 10)–(120, 50) with B 20 the start moves to x 100 + 20·10/40 =
            // 105, y 20. The divisor cannot be zero, because one end is below B and the other is
            // not.
            if (y1 < B && y2 < B)
                continue;
            if (y1 < B) {
                x1 += (x2 - x1) * (B - y1) / (y2 - y1);
                y1 = B;
            } else if (y2 < B) {
                // The end point is moved to the crossing the same way, measured from the untouched
                // start.
                x2 = x1 + (x2 - x1) * (B - y1) / (y2 - y1);
                y2 = B;
            }
            m_store.PrintLine(seite, X(int(std::lround(x1))), Y(int(std::lround(y1))),
                              X(int(std::lround(x2))), Y(int(std::lround(y2))), 1);
        }
    }
    // Each day draws a silver min–max bar, whiskers at ± one standard deviation, a red square for
    // the average and a green square for the uniformity.
    for (const FlockChart::Point& p : c.points()) {
        const int px = p.px;
        m_store.PrintRectangle(seite, X(px), Y(c.pixelY(p.max)), X(px + 1), Y(c.pixelY(p.min)), silver,
                               silver, 0);
        // The standard deviation turned into a pixel height as the difference from the pixel of
        // zero weight.
        const int d = c.pixelY(0) - c.pixelY(p.sd);
        m_store.PrintLine(seite, X(px - 2), Y(p.py - d), X(px + 2), Y(p.py - d), 1);
        m_store.PrintLine(seite, X(px - 2), Y(p.py + d), X(px + 2), Y(p.py + d), 1);
        m_store.PrintRectangle(seite, X(px - 2), Y(p.py - 2), X(px + 2), Y(p.py + 2), red, red, 0);
        const int uy = c.uniformityY(p.uniformity);
        m_store.PrintRectangle(seite, X(px - 2), Y(uy - 2), X(px + 2), Y(uy + 2), green, green, 0);
    }

    // The legend under the box.
    int x = 57;
    const int y = bottom + 5;
    const auto entry = [&](const QColor& colour, bool line, const QString& text) {
        if (line)
            m_store.PrintLine(seite, x, y + 5, x + 16, y + 5, 1);
        else
            m_store.PrintRectangle(seite, x + 6, y + 3, x + 10, y + 7, colour, colour, 0);
        m_store.Printtext(seite, x + 20, y, 7, 0, arial, text, leftAligned, Qt::black);
        x += 150;
    };
    entry(red, false, tr(QStringLiteral("Durchschnitt")));
    entry(silver, false, QStringLiteral("Min - Max"));
    entry(green, false, tr(QStringLiteral("Uniformität")));
    if (growth.curve)
        entry(Qt::black, true, tr(QStringLiteral("Zielkurve")) + QStringLiteral(": ") + growth.curve->name);
}

void FlockReport::tableHeader(int y)
{
    const int seite = m_store.seite;
    const QString unit = tr(m_selection.unit.WeightUnit);
    const auto head = [&](int x, const QString& alignment, const QString& title, const QString& sub) {
        m_store.Printtext(seite, x, y, 7, Bold, arial, title, alignment, Qt::black);
        if (!sub.isEmpty())
            m_store.Printtext(seite, x, y + 10, 7, 0, arial, sub, alignment, Qt::black);
    };
    head(57, leftAligned, tr(QStringLiteral("Datum")), {});
    head(AgeRight, rightAligned, tr(QStringLiteral("Alter")), {});
    head(CountRight, rightAligned, tr(QStringLiteral("Anzahl")), {});
    head(AvgRight, rightAligned, tr(QStringLiteral("Durchschnitt")), u'[' + unit + u']');
    head(GainRight, rightAligned, tr(QStringLiteral("Zunahme")),
         u'[' + unit + u'/' + tr(QStringLiteral("Tag")) + u']');
    head(CvRight, rightAligned, tr(QStringLiteral("VK")), QStringLiteral("[%]"));
    head(UniRight, rightAligned, tr(QStringLiteral("Uniformität")), QStringLiteral("[%]"));
    head(PercentRight, rightAligned, tr(QStringLiteral("vom Ziel")), QStringLiteral("[%]"));
    m_store.PrintLine(seite, Left, y + 23, Right, y + 23, 1);
}

// Days without weights keep the date and the count 0. Average, CV and uniformity stay blank, and
// gain and per cent are blank whenever growthDays left them empty.
void FlockReport::tableRow(const GrowthDay& d, int y)
{
    const int seite = m_store.seite;
    const bool weighed = d.day.count > 0;
    const auto cell = [&](int right, const QString& text, const QColor& colour = Qt::black) {
        m_store.Printtext(seite, right, y, 8, 0, arial, text, rightAligned, colour);
    };
    m_store.Printtext(seite, 57, y, 8, 0, arial, reportDate(d.day.date), leftAligned, Qt::black);
    cell(AgeRight, d.age ? QString::number(*d.age) : QString());
    cell(CountRight, QString::number(d.day.count));
    cell(AvgRight, weighed ? weight(d.day.avg) : QString());
    cell(GainRight, d.gain ? weight(*d.gain) : QString());
    cell(CvRight, weighed ? fixedText(d.day.cv, 2) : QString());
    cell(UniRight, weighed ? fixedText(d.uniformity, 2) : QString());
    // A day behind the alarm limit stands out in red.
    const bool behind = d.percent && roundTo2(*d.percent) < m_behindLimit;
    // The red test compares the rounded per cent with the limit read in build, so the colour
    // agrees with the printed figure at the limit.
    cell(PercentRight, d.percent ? fixedText(*d.percent, 1) : QString(), behind ? red : QColor(Qt::black));
}
