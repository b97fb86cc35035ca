/*
 * Presents a GridQuery as a table of fixed columns. remap turns each column's field name into the
 * query's current column index, and data forwards each cell to that index in the same row. Any
 * reset, insertion or removal in the query resets this model after a fresh remap, since the
 * query's fields may differ afterwards.
 */
#include "FieldColumnModel.h"

#include "data/GridQuery.h"

FieldColumnModel::FieldColumnModel(GridQuery& source, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(std::move(columns))
{
    remap();
    // The grid query is reopened as a whole on each refresh (and fetched completely), so any change
    // of it is a new table for the grid.
    const auto reset = [this] {
        beginResetModel();
        remap();
        endResetModel();
    };
    connect(&m_source, &QAbstractItemModel::modelReset, this, reset);
    connect(&m_source, &QAbstractItemModel::rowsInserted, this, reset);
    connect(&m_source, &QAbstractItemModel::rowsRemoved, this, reset);
}

void FieldColumnModel::remap()
{
    // Cleared first so the list always holds exactly one entry per column, in column order; data
    // relies on that.
    m_sourceColumn.clear();
    for (const Column& c : m_columns)
        m_sourceColumn << m_source.fieldIndex(c.field);
}

void FieldColumnModel::setTitle(int column, const QString& title)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int FieldColumnModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source.rowCount();
}

int FieldColumnModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant FieldColumnModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    // Alignment comes from the column itself, so it is given even when the field is absent.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[index.column()].alignment);
    const int sourceColumn = m_sourceColumn[index.column()];
    if (sourceColumn < 0)
        return {};
    // Only the column is translated: if a column's field sits at query index 5, the cell in row r
    // of that column reads the query's cell (r, 5).
    return m_source.data(m_source.index(index.row(), sourceColumn), role);
}

QVariant FieldColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles come from the columns; row numbers and other roles are the
    // base class's.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}
