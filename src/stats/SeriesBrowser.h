#pragma once

#include "SelectionState.h"
#include "StatisticsGrid.h"

#include <QStringList>

class Tdm;

// The main window's rules without its widgets: the series list and its two filters, what a
// selection loads, and the texts of the statistics panel. The window shows what this computes.
class SeriesBrowser
{
public:
    SeriesBrowser(Tdm& dm, SelectionState& state);

    // The series list unfiltered, newest first.
    void Filterauswahl();
    // "Alle" (translated) followed by the distinct serial numbers / house numbers. A failing query
    // shows the driver's text and leaves only "Alle".
    QStringList FilterSN();
    QStringList FilterStallnr();
    // A filter entry was chosen: entry 0 is "Alle".
    void chooseSerialFilter(int entry, const QString& text);
    void chooseHouseFilter(int entry, const QString& text);

    // The series at `row` of the series list was selected (-1: none). Loads its weighings and
    // statistics; returns whether the statistics, chart and weighings panels are shown.
    bool select(int row);
    bool panelsVisible() const { return m_panelsVisible; }
    int seriesIdAt(int row) const;
    // The row of series `id` in the series list; -1 when it is not listed.
    int rowOf(int id) const;
    int selectedSeriesId() const { return m_selectedId; }

    // Loads weighings and statistics of the selected series and fills the statistics texts.
    void loadDBData();
    // Copies house, serial number and date of series `t` into the selection record.
    void testseriesdata(int t);

    const StatisticsGrid& grid() const { return m_grid; }
    QString dateText() const;
    QString minTimeText() const { return m_state.statistics.minTime; }
    QString maxTimeText() const { return QStringLiteral("-") + m_state.statistics.maxTime; }
    bool multiVisible() const { return m_state.statistics.multi; }
    QString multiText() const;

private:
    QString tr(const QString& text) const;
    QStringList filterEntries(QStringList (Tdm::*values)() const);

    Tdm& m_dm;
    SelectionState& m_state;
    StatisticsGrid m_grid{5, 4};
    int m_selectedId = 0;
    bool m_panelsVisible = false;
};
