#pragma once

#include "PageDecoder.h"
#include "ReadoutFlow.h"

#include <QAbstractTableModel>

// The two grids of the read-out window as table models over the flow's rows: the series list
// ("ID", "UT", "TZ", "Zeitstempel", "Addr", "Anzahl", "Stall-Nr") and the decoded weighings
// ("Nr", "Addr", "Zeit", "UT", "TZ", "Zeitstempel", "Gewicht", "DATA", "Multitier").
class ReadoutTable : public QAbstractTableModel
{
public:
    enum class Kind { SeriesList, Weighings };

    ReadoutTable(const ReadoutFlow& flow, Kind kind, QObject* parent = nullptr);

    static QStringList columnTitles(Kind kind);
    // Columns shown only to the developer: addresses and raw times.
    static QList<int> hiddenColumns(Kind kind);

    // The rows may have changed: the grid is rebuilt.
    void refresh();
    void setTitles(const QStringList& titles);
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ReadoutFlow& m_flow;
    Kind m_kind;
    QStringList m_titles;
    int m_rows = 0;
};
