/*
 * Turns the main window's choices into calls on the data module and fills the shared selection
 * record. A filter choice goes to Tdm as a value, or as none for entry 0. select clears the
 * record, reloads the weight unit and calls loadDBData. loadDBData loads weighings and statistics
 * in that unit and fills the statistics grid, its texts translated by the data module's
 * translator.
 */
#include "SeriesBrowser.h"

#include "SeriesStatistics.h"
#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QSqlQuery>

SeriesBrowser::SeriesBrowser(Tdm& dm, SelectionState& state) : m_dm(dm), m_state(state) {}

QString SeriesBrowser::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void SeriesBrowser::Filterauswahl()
{
    m_dm.Showtestseries();
}

QStringList SeriesBrowser::filterEntries(QStringList (Tdm::*values)() const)
{
    // Entry 0 is the no-filter choice that chooseSerialFilter and chooseHouseFilter look for by
    // index.
    QStringList entries{tr(QStringLiteral("Alle"))};
    try {
        entries << (m_dm.*values)();
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowMessage(e.message());
    }
    return entries;
}

QStringList SeriesBrowser::FilterSN()
{
    return filterEntries(&Tdm::serialNumbers);
}

QStringList SeriesBrowser::FilterStallnr()
{
    return filterEntries(&Tdm::houseNumbers);
}

void SeriesBrowser::chooseSerialFilter(int entry, const QString& text)
{
    m_dm.FilterBySerial(entry == 0 ? QString() : text);
}

void SeriesBrowser::chooseHouseFilter(int entry, const QString& text)
{
    m_dm.FilterByHouse(entry == 0 ? -1 : text.toInt());
}

int SeriesBrowser::seriesIdAt(int row) const
{
    // Row -1 (no selection) and rows past the list give 0, which rowOf never matches and select
    // treats as no series.
    if (row < 0 || row >= m_dm.fd_testseries.rowCount())
        return 0;
    return m_dm.fd_testseries.value(row, QStringLiteral("_id")).toInt();
}

int SeriesBrowser::rowOf(int id) const
{
    // An id of 0 or below is never searched for and gives -1 at once.
    for (int row = 0; id > 0 && row < m_dm.fd_testseries.rowCount(); ++row) {
        if (seriesIdAt(row) == id)
            return row;
    }
    return -1;
}

bool SeriesBrowser::select(int row)
{
    // Cleared first, so a selection that loads nothing keeps no count, house or serial number of
    // the previous series.
    m_state.DatenbankData.Anzahl = 0;
    m_state.DatenbankData.house = 0;
    m_state.DatenbankData.sn.clear();
    m_state.statistics.resetForSelection();
    m_selectedId = seriesIdAt(row);
    // Reloaded before loadDBData, which takes the factor and unit name from it for the weighings
    // and statistics.
    m_state.unit.einheitladen(m_dm.settings());
    loadDBData();
    // Row -1 gives id 0 and so hides the panels; otherwise they follow the bird count just loaded.
    m_panelsVisible = m_selectedId > 0 && m_state.DatenbankData.Anzahl > 0;
    return m_panelsVisible;
}

void SeriesBrowser::loadDBData()
{
    const WeightUnit& unit = m_state.unit;
    m_dm.Measurements(m_selectedId, unit.UnitFactor, unit.WeightUnit);
    SeriesStatistics(m_dm.con(), unit.UnitFactor).load(m_selectedId, m_state.statistics);
    m_state.DatenbankData.Anzahl = m_state.statistics.Anzahl;
    const StatisticsValues& s = m_state.statistics;
    LoadgridIn(m_grid, s.Anzahl, 15, 0, s.min, s.max, s.stda, s.vari, s.uni, s.average,
               {.LanguageIndex = m_state.LanguageIndex,
                .WeightUnit = unit.WeightUnit,
                .translate = [this](const QString& text) { return tr(text); }});
}

void SeriesBrowser::testseriesdata(int t)
{
    QSqlQuery q = runSql(m_dm.con(),
                         {QStringLiteral("SELECT houses_id, dev_sn, date, farms_id from testseries"),
                          QStringLiteral("WHERE _id = :t")},
                         {{QStringLiteral(":t"), t}});
    // An id with no series row leaves the record unchanged.
    if (!q.next())
        return;
    m_state.DatenbankData.house = q.value(0).toUInt();
    m_state.DatenbankData.sn = q.value(1).toString();
    m_state.DatenbankData.date = dateTimeFromSql(q.value(2));
    m_state.DatenbankData.farm = q.value(3).toInt();
}

QString SeriesBrowser::dateText() const
{
    return tr(QStringLiteral("Datum")) + QStringLiteral(" ") +
           m_state.statistics.day.toString(QStringLiteral("dd.MM.yyyy"));
}

QString SeriesBrowser::multiText() const
{
    return tr(QStringLiteral("Multitier erkannt"));
}
