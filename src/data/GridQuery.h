#pragma once

#include "SqlRunner.h"

#include <QHash>
#include <QSqlQueryModel>

// One of the data module's long-lived grid queries: closed, given new SQL and reopened on each
// refresh, with every row fetched at once. A column may carry a display format (fixed decimals)
// that the grid shows while the stored value stays untouched.
class GridQuery : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;

    // Closes the query and forgets its SQL and its display formats.
    void prepareQuery();
    // Runs the SQL on `db`; throws KorvaError with the driver's text when it fails, leaving the
    // query closed.
    void open(const QSqlDatabase& db, const QStringList& lines, const SqlParams& params = {});

    void setDisplayDecimals(const QString& field, int decimals);
    int fieldIndex(const QString& field) const;
    QVariant value(int row, const QString& field) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QHash<int, int> m_decimals; // column -> decimals
};
