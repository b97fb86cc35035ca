#pragma once

#include "FlockGrowth.h"
#include "stats/SelectionState.h"

#include <QDateTime>
#include <QString>
#include <optional>

class PageStore;
class PicturePool;
class Tdm;

// What the flock report sums up: days weighed, the newest average with its age and per cent of
// target, and the daily gain between the first and the newest weighed day.
struct FlockSummary
{
    int daysWeighed = 0;
    std::optional<double> lastAvg; // grams
    std::optional<int> lastAge;
    std::optional<double> percent;
    std::optional<double> lifeGain; // grams a day

    static FlockSummary of(const FlockGrowth& growth);
};

// The report of one flock on portrait pages, built with the store-mode primitives like the
// weighing report and with its page header: the flock's master data, a summary, its growth chart
// (with the target line when the flock follows a curve) and every daily row as a table (date, age,
// count, average, gain, CV, uniformity, per cent of target), over as many pages as the days need.
// Texts in the language of `selection` through the translator, weights in its unit.
class FlockReport
{
public:
    FlockReport(Tdm& dm, PageStore& store, PicturePool& pictures, const SelectionState& selection,
                QDateTime printTime = QDateTime::currentDateTime());

    // Builds the report of `flock` from page 1 on and returns the number of pages.
    int build(const FlockRow& flock);

    static constexpr int FirstPageRows = 22;
    static constexpr int PageRows = 50;
    static int pageCount(qsizetype days);

private:
    QString tr(const QString& text) const;
    QString weight(double grams) const;
    void masterData(const FlockGrowth& growth, const FlockSummary& summary);
    void chart(const FlockGrowth& growth, int top, int bottom);
    void tableHeader(int y);
    void tableRow(const GrowthDay& day, int y);

    Tdm& m_dm;
    PageStore& m_store;
    PicturePool& m_pictures;
    SelectionState m_selection;
    QDateTime m_printTime;
    double m_behindLimit = 95;
};
