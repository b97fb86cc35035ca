#pragma once

#include <QAbstractTableModel>
#include <QList>

class GridQuery;

// Shows the fields of a grid query as fixed grid columns in a fixed order. A column whose field
// the current query lacks stays empty (the serial-number filter, for instance, has no flock name).
class FieldColumnModel : public QAbstractTableModel
{
public:
    struct Column
    {
        QString field;
        QString title;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    FieldColumnModel(GridQuery& source, QList<Column> columns, QObject* parent = nullptr);

    void setTitle(int column, const QString& title);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void remap();

    GridQuery& m_source;
    QList<Column> m_columns;
    QList<int> m_sourceColumn; // per column: index in the current query, -1 when absent
};
