/*
 * Wraps QSqlQueryModel so that a grid's query can be rerun with new SQL and loaded in full, and so
 * that chosen columns show as fixed-decimal text. open resets through prepareQuery, runs the SQL
 * on a fresh QSqlQuery, hands it to the model and fetches every row. setDisplayDecimals finds
 * columns through the current record, so call it after open: before that, no field is found and
 * the call does nothing.
 */
#include "GridQuery.h"

#include "core/KorvaError.h"
#include "core/WeightUnit.h"

#include <QSqlError>
#include <QSqlRecord>

void GridQuery::prepareQuery()
{
    clear();
    // Column numbers belong to the old SQL, so their formats go with it.
    m_decimals.clear();
}

void GridQuery::open(const QSqlDatabase& db, const QStringList& lines, const SqlParams& params)
{
    prepareQuery();
    QSqlQuery query(db);
    if (!query.prepare(lines.join(u'\n')))
        throw KorvaError(sqlErrorText(db, query.lastError()));
    for (const auto& [name, value] : params)
        query.bindValue(name, value);
    if (!query.exec())
        throw KorvaError(sqlErrorText(db, query.lastError()));
    setQuery(std::move(query));
    // Without this loop the model would hold only the first batch of rows that the driver
    // delivers.
    while (canFetchMore())
        fetchMore();
    if (lastError().isValid())
        throw KorvaError(sqlErrorText(db, lastError()));
}

void GridQuery::setDisplayDecimals(const QString& field, int decimals)
{
    const int column = fieldIndex(field);
    if (column >= 0)
        m_decimals.insert(column, decimals);
}

int GridQuery::fieldIndex(const QString& field) const
{
    return record().indexOf(field);
}

QVariant GridQuery::value(int row, const QString& field) const
{
    return record(row).value(field);
}

QVariant GridQuery::data(const QModelIndex& index, int role) const
{
    const QVariant raw = QSqlQueryModel::data(index, role);
    if (role == Qt::DisplayRole && !raw.isNull()) {
        // Only non-null display values are formatted, so an empty cell stays empty and does not
        // become 0.
        const auto it = m_decimals.constFind(index.column());
        if (it != m_decimals.constEnd())
            return fixedText(raw.toDouble(), *it);
    }
    if (role == Qt::TextAlignmentRole && m_decimals.contains(index.column()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return raw;
}
