#pragma once

#include "data/DayStatistics.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// A flock as stored in `flocks`. Its period runs from the check-in day to the check-out day, both
// inclusive; an open flock (no check-out) has no end. The series of its house weighed in its
// period and its daily rows belong to it.
struct FlockRow
{
    int id = 0;
    QString name;
    qint64 number = 0; // the house
    QDate hatchdate;
    QString origin;
    QString race;
    QDate checkin;
    QDate checkout;              // invalid while the flock is in the house
    std::optional<int> placed{}; // birds placed; none when not known

    bool open() const { return !checkout.isValid(); }
    // Whether `day` lies in the period; a flock without check-in date has no period.
    bool contains(const QDate& day) const;
    // Whether the two periods share a day.
    bool overlaps(const QDate& from, const QDate& to) const;
};

// Every flock, open ones first, then by check-in, newest first; or those of one house.
QList<FlockRow> flockRows(const QSqlDatabase& db);
QList<FlockRow> flockRowsOfHouse(const QSqlDatabase& db, quint32 house);
std::optional<FlockRow> flockById(const QSqlDatabase& db, int id);
// The flock in the house now, if any.
std::optional<FlockRow> openFlock(const QSqlDatabase& db, quint32 house);
// The flock a house stands for: its open flock, else the one checked in last.
std::optional<FlockRow> currentFlock(const QSqlDatabase& db, quint32 house);

// The daily rows of flock `flockId`, oldest first.
QList<DayRow> dayRows(const QSqlDatabase& db, int flockId);
// The number of daily rows of the flock.
int dayCount(const QSqlDatabase& db, int flockId);
// The largest daily maximum among `rows` (0 without rows).
int maxDailyMax(const QList<DayRow>& rows);
