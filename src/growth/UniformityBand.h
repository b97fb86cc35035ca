#pragma once

#include <QDate>
#include <QHash>
#include <QSqlDatabase>

class Settings;

// The band around the average that counts a bird as uniform in the growth views: the setting
// [General] uniformityband in per cent, 10 by default. The daily statistics themselves always
// keep ±10 %.
namespace UniformityBand {

inline constexpr int StoredBand = 10;

int band(const Settings& settings);
bool setBand(Settings& settings, int percent);
// The share in per cent of the day's birds of the flock within ±band % of the day's average.
double uniformity(const QSqlDatabase& db, int flockId, const QDate& day, int band);
// The same for every daily row of the flock at once, from the rows' stored weight distributions;
// when a row has none (a file written by an older program), from one pass over the flock's
// weighings instead.
QHash<QDate, double> uniformityByDay(const QSqlDatabase& db, int flockId, int band);
// That one pass: every weighed day of the flock.
QHash<QDate, double> uniformityByDayOnePass(const QSqlDatabase& db, int flockId, int band);

} // namespace UniformityBand
