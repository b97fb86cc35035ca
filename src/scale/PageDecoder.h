#pragma once

#include "ScaleProtocol.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One weighing as decoded from the scale's memory, with the columns of the weights grid.
struct WeightRow
{
    int nr = 0;            // running number from 1
    quint32 addr = 0;      // memory address of the record
    int zeit = 0;          // seconds since the start of the day
    qint64 ut = 0;         // UTC Unix seconds
    int tz = 0;            // zone hours in force
    QDateTime zeitstempel; // local time of the scale: UTC plus the zone hours (no computer zone)
    int gewicht = 0;       // weight of all animals of the weighing
    QByteArray data;       // the raw record
    int multitier = 1;     // animals weighed together
};

// Decodes the data pages of one series: start block, date blocks, animals markers, erased and
// empty records and weights. Pages are fed in order; the decoder says what to do next.
class PageDecoder
{
public:
    enum class Outcome { NextPage, Complete, StartBlockMissing, WrongSeriesId, Ignored };

    // Prepares the reading of a series from its list record.
    void start(const SeriesListRecord& record);
    Outcome decode(const ScaleAnswer::Page& page);

    // 0 waiting for the start block, 1 reading, 255 finished.
    int testseries_mode() const { return m_mode; }
    quint32 nextAddress() const { return m_address; }
    int firstByte() const { return m_firstByte; }
    int startBlockId() const { return m_startBlockId; }
    const QList<WeightRow>& rows() const { return m_rows; }
    void clearRows() { m_rows.clear(); }
    int expected() const { return m_expected; }
    int seriesId() const { return m_seriesId; }

private:
    quint16 m_seriesId = 0;
    quint32 m_address = 0;
    int m_expected = 0;
    int m_decoded = 0;
    qint64 m_dayBase = 0;
    int m_zone = 0;
    int m_animals = 1;
    int m_mode = 0;
    int m_firstByte = -1;
    int m_startBlockId = -1;
    QList<WeightRow> m_rows;
};
