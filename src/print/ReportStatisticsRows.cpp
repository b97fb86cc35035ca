/*
 * Writes a two-row block of ten texts per row, labels and values alternating, onto one page of the
 * store. The four language entry points differ only in their column offsets, their font size
 * (PrintEN always uses 8 and ignores its last argument) and, for PrintRU, the unit word from
 * russianUnit. All of them pass to print, which lays the texts out and appends them as
 * left-aligned black Arial text records. Labels go through the translate callback, and values come
 * from the Values held since construction.
 */
#include "ReportStatisticsRows.h"

#include "PageStore.h"
#include "core/WeightUnit.h"

namespace {
const QString statisticsFont = QStringLiteral("Arial");
}

ReportStatisticsRows::ReportStatisticsRows(PageStore& store, int seite, Translate translate, Values values)
    : m_store(store), m_seite(seite), m_translate(std::move(translate)), m_values(std::move(values))
{
}

QString ReportStatisticsRows::russianUnit(const QString& weightUnit)
{
    // Any unit other than "lbs" maps to the gram word.
    return weightUnit == QStringLiteral("lbs") ? QStringLiteral("фунт") : QStringLiteral("г");
}

void ReportStatisticsRows::PrintGER(const QString& p, int xkor, int ykor, int yfak, int xminus, int schriftgr)
{
    print(p, xkor, ykor, yfak, xminus, schriftgr, {{70, 140, 180, 240, 280, 320, 400}, {430, 550}},
          m_values.WeightUnit);
}

void ReportStatisticsRows::PrintEN(const QString& p, int xkor, int ykor, int yfak, int xminus, int)
{
    print(p, xkor, ykor, yfak, xminus, 8, {{70, 140, 195, 250, 290, 340, 420}, {450, 560}},
          m_values.WeightUnit);
}

void ReportStatisticsRows::PrintCH(const QString& p, int xkor, int ykor, int yfak, int xminus, int schriftgr)
{
    print(p, xkor, ykor, yfak, xminus, schriftgr, {{70, 140, 190, 260, 310, 370, 430}, {470, 550}},
          m_values.WeightUnit);
}

void ReportStatisticsRows::PrintRU(const QString& p, int xkor, int ykor, int yfak, int xminus, int schriftgr)
{
    print(p, xkor, ykor, yfak, xminus, schriftgr, {{60, 120, 180, 220, 280, 320, 420}, {450, 550}},
          russianUnit(m_values.WeightUnit));
}

void ReportStatisticsRows::print(const QString& p, int xkor, int ykor, int yfak, int xminus, int size,
                                 const Columns& columns, const QString& unit)
{
    const StatisticsValues& s = m_values.statistics;
    const QString inUnit = QStringLiteral(" [") + unit + QStringLiteral("]");
    const QString percent = QStringLiteral(" [%]");
    // Keys are UTF-8 literals so that the non-ASCII label keys reach the translate callback
    // intact.
    const auto tr = [this](const char* key) { return m_translate(QString::fromUtf8(key)); };
    const std::array<QString, 10> row1{tr("Waage"),
                                       m_values.sn,
                                       tr("Stall-Nr"),
                                       QString::number(m_values.house),
                                       tr("Anzahl"),
                                       QString::number(m_values.Anzahl),
                                       tr("Uniformität") + percent,
                                       fixedText(s.uni, 2),
                                       tr("Standardabweichung") + inUnit,
                                       fixedText(s.stda, 2)};
    const std::array<QString, 10> row2{tr("Datum"),
                                       p,
                                       tr("Min") + inUnit,
                                       Floatformatierung(s.min, unit),
                                       tr("Max") + inUnit,
                                       Floatformatierung(s.max, unit),
                                       tr("Durchschnitt") + inUnit,
                                       fixedText(s.average, 2),
                                       tr("Variationskoeffizient") + percent,
                                       fixedText(s.vari * 100, 2)};
    // x[0] sits 10 units right of xkor, x[1…7] hang off d = xkor − xminus, and x[8…9] hang off
    // xkor, so xminus shifts only the middle seven texts. For example, PrintGER with xkor 20 and
    // xminus 5 gives 30, 85, 155, 195, 255, 295, 335, 415, 450, 570.
    const int d = xkor - xminus;
    // Only x[0] is set here; the rest start at zero and are all overwritten below.
    std::array<int, 10> x{xkor + 10};
    for (int i = 0; i < 7; ++i)
        x[i + 1] = d + columns.fromD[i];
    x[8] = xkor + columns.fromX[0];
    x[9] = xkor + columns.fromX[1];
    for (int i = 0; i < 10; ++i) {
        // Both rows share one column set. Row one stands at ykor + yfak and row two always 25
        // units below ykor, so yfak moves only the first row.
        m_store.Printtext(m_seite, x[i], ykor + yfak, size, 0, statisticsFont, row1[i], QStringLiteral("L"),
                          Qt::black);
        m_store.Printtext(m_seite, x[i], ykor + 25, size, 0, statisticsFont, row2[i], QStringLiteral("L"),
                          Qt::black);
    }
}
