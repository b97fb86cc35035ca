#pragma once

#include "ChickSeries.h"

#include <QSqlDatabase>
#include <QString>

// Writes chick series into the main tables, marked with the device text "Kern440" so the weighing
// window lists them apart from the series read out of bird scales.
class ChickSeriesStore
{
public:
    static QString deviceText() { return QStringLiteral("Kern440"); }

    explicit ChickSeriesStore(const QSqlDatabase& db) : m_db(db) {}

    // The series row and its weights in one transaction: a failure leaves neither and throws
    // KorvaError with the driver's text. Weights are kept to two decimals and numbered from 1.
    // Returns the new row id.
    qint64 store(int number, const ChickSeries& series) const;

private:
    QSqlDatabase m_db;
};
