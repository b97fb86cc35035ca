#pragma once

#include "DayStatistics.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the flock window reads: the flocks and the daily rows of a house.
struct FlockRow
{
    int id = 0;
    QString name;
    qint64 number = 0;
    QDate hatchdate;
    QString origin;
    QString race;
    QDate checkin;
    QDate checkout; // invalid while the flock is in the house
};

QList<FlockRow> flockRows(const QSqlDatabase& db);
std::optional<FlockRow> flockById(const QSqlDatabase& db, int id);

// The daily rows of house `house`, oldest first.
QList<DayRow> dayRows(const QSqlDatabase& db, quint32 house);
// The largest daily maximum of the house (0 without rows).
int maxDailyMax(const QSqlDatabase& db, quint32 house);
// The newest daily row of the house.
std::optional<DayRow> newestDay(const QSqlDatabase& db, quint32 house);
// The dates of the oldest and the newest daily row (invalid without rows).
void getdates(const QSqlDatabase& db, QDate& firstD, QDate& lastD, quint32 index);
