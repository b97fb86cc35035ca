#pragma once

#include "data/SqlRunner.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Every row of `sql` as text, for comparing what a test stored with what it expects.
inline QList<QStringList> sqlRows(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q = runSql(db, {sql});
    QList<QStringList> all;
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c).toString();
        all << row;
    }
    return all;
}
