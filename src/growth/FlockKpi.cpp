/*
 * Works out a flock's performance figures and its day-by-day table from its daily weighing rows
 * and its records, and reads the [Growth] settings they use. figures chooses the KPI day with
 * kpiDayOf, sums the records up to it, then derives weight, ADG, mortality, FCR, cFCR and EPEF,
 * each later figure from the rounded ones before it. figuresOfAll loads all rows and records in
 * two queries and groups them by flock before calling figures once per flock. days walks the dates
 * that have a record or a weighing, keeping running losses, birds out and feed.
 */
#include "FlockKpi.h"

#include "core/Settings.h"
#include "data/SqlRunner.h"

#include <QSqlQuery>

#include <QMap>
#include <algorithm>
#include <cmath>

namespace {

double readSetting(const Settings& settings, const QString& key, double fallback)
{
    const QString text = settings.file().readString(QStringLiteral("Growth"), key).trimmed();
    bool ok = false;
    // A comma is taken as decimal point, so "0,7" reads 0.7; unreadable, negative or non-finite
    // text keeps the fallback.
    const double value = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0 ? value : fallback;
}

// The newest weighed day on or before `day`.
const DayRow* weighedOnOrBefore(const QList<DayRow>& days, const QDate& day)
{
    // Rows are oldest first, so the last match is the newest; null when no weighed row lies on or
    // before `day`.
    const DayRow* found = nullptr;
    for (const DayRow& row : days) {
        if (row.count > 0 && row.date <= day)
            found = &row;
    }
    return found;
}

std::optional<QDate> kpiDayOf(const FlockRow& flock, const QList<DayRow>& days,
                              const QList<FlockRecord>& records)
{
    std::optional<QDate> newestWeighed;
    for (const DayRow& row : days) {
        // Only weighed rows within the flock's stay count.
        if (row.count > 0 && flock.contains(row.date))
            newestWeighed = row.date;
    }
    // A closed flock never weighed, or weighed after its check-out, is judged on its check-out
    // day.
    if (!flock.open() && (!newestWeighed || flock.checkout < *newestWeighed))
        return flock.checkout;
    if (newestWeighed)
        return newestWeighed;
    // An open flock never weighed falls back to its newest record, the last in the oldest-first
    // list; with neither, figures returns only the birds placed.
    if (!records.isEmpty())
        return records.last().date;
    return std::nullopt;
}

} // namespace

PerformanceSettings PerformanceSettings::read(const Settings& settings)
{
    PerformanceSettings s;
    s.fcrWeight = readSetting(settings, QStringLiteral("fcrweight"), s.fcrWeight);
    s.fcrPoints = readSetting(settings, QStringLiteral("fcrpoints"), s.fcrPoints);
    s.alarmMortality = readSetting(settings, QStringLiteral("alarmmortality"), s.alarmMortality);
    return s;
}

namespace FlockKpi {

double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The decimal value the double stands for: 1.0005 is held as 1.000499…, and gives 1.001.
    const double r = std::round(QString::number(value * scale, 'g', 15).toDouble()) / scale;
    // A tiny negative value rounded to zero would give -0.0, which this turns into 0.
    return r == 0 ? 0.0 : r;
}

bool mortalityAlarm(qint64 aliveInTheMorning, qint64 deadAndCulled, double limitPercent)
{
    // Compared without dividing: with 10,000 alive and a 0.5 % limit, 50 losses give 5,000 >
    // 5,000, false; 51 raise the alarm.
    return aliveInTheMorning > 0 && double(deadAndCulled) * 100 > limitPercent * double(aliveInTheMorning);
}

FlockFigures figures(const FlockRow& flock, const QList<DayRow>& days, const QList<FlockRecord>& records,
                     const PerformanceSettings& settings)
{
    FlockFigures f;
    f.placed = flock.placed;
    f.kpiDay = kpiDayOf(flock, days, records);
    if (!f.kpiDay)
        return f;
    const QDate kpiDay = *f.kpiDay;
    if (flock.hatchdate.isValid())
        f.age = int(flock.hatchdate.daysTo(kpiDay));
    double removedKg = 0;
    for (const FlockRecord& r : records) {
        // Records are oldest first, so the first record past the KPI day ends the sums.
        if (r.date > kpiDay)
            break;
        f.dead += r.dead.value_or(0);
        f.culled += r.culled.value_or(0);
        f.removed += r.removed.value_or(0);
        removedKg += r.removedKg.value_or(0);
        // feedKg stays empty unless some record up to the KPI day holds feed, and FCR, cFCR and
        // EPEF stay empty with it.
        if (r.feedKg)
            f.feedKg = f.feedKg.value_or(0) + *r.feedKg;
    }
    // The weighing counts when it falls on the KPI day; on a closed flock's check-out day the
    // newest weighing before it stands in.
    if (const DayRow* weighed = weighedOnOrBefore(days, kpiDay);
        weighed && (weighed->date == kpiDay || (!flock.open() && kpiDay == flock.checkout)))
        f.weight = weighed->avg;
    if (f.weight && f.age && *f.age > 0)
        f.adg = rounded(*f.weight / *f.age, 1);
    if (f.placed && *f.placed > 0) {
        // Removed birds lower the birds alive but not mortality.
        f.alive = *f.placed - f.dead - f.culled - f.removed;
        f.mortality = rounded(100.0 * double(f.dead + f.culled) / *f.placed, 2);
        f.livability = rounded(100.0 - *f.mortality, 2);
    }
    if (f.alive && f.weight && f.feedKg) {
        // 9,000 birds at 2,000 g plus 500 kg already removed give 18,500 kg of live weight.
        const double liveKg = double(*f.alive) * *f.weight / 1000 + removedKg;
        if (liveKg > 0) {
            f.fcr = rounded(*f.feedKg / liveKg, 3);
            // The correction uses the unrounded FCR: FCR 1.6 at 2,300 g with the defaults gives
            // 1.6 + 200 / 100 * 0.02 = 1.64.
            f.cfcr =
                rounded(*f.feedKg / liveKg + (settings.fcrWeight - *f.weight) / 100 * settings.fcrPoints, 3);
        }
    }
    if (f.livability && f.weight && f.fcr && *f.fcr > 0 && f.age && *f.age > 0)
        f.epef = qint64(std::round(*f.livability * (*f.weight / 1000) * 100 / (*f.age * *f.fcr)));
    return f;
}

FlockFigures figures(const QSqlDatabase& db, const FlockRow& flock, const PerformanceSettings& settings)
{
    return figures(flock, dayRows(db, flock.id), FlockRecords(db).records(flock.id), settings);
}

QHash<int, FlockFigures> figuresOfAll(const QSqlDatabase& db, const QList<FlockRow>& flocks,
                                      const PerformanceSettings& settings)
{
    QHash<int, QList<DayRow>> days;
    // Ordering by flock, date and _id keeps each flock's rows oldest first, as figures needs.
    QSqlQuery q = runSql(db, {QStringLiteral("SELECT flocks_id, date, savg, scount FROM statistic"),
                              QStringLiteral("WHERE flocks_id IS NOT NULL ORDER BY flocks_id, date, _id")});
    while (q.next()) {
        DayRow row;
        // Only the first ten characters are parsed, so a time after the date does not make the
        // date invalid.
        row.date = QDate::fromString(q.value(1).toString().left(10), QStringLiteral("yyyy-MM-dd"));
        row.avg = q.value(2).toDouble();
        row.count = q.value(3).toInt();
        days[q.value(0).toInt()] << row;
    }
    // The first query is finished before the second runs on the same connection.
    q.finish();
    QHash<int, QList<FlockRecord>> records;
    QSqlQuery r =
        runSql(db, {QStringLiteral("SELECT flock_id, date, dead, culled, removed, removed_kg, feed_kg"),
                    QStringLiteral("FROM flock_records ORDER BY flock_id, date")});
    const auto count = [](const QVariant& v) {
        // A NULL column becomes an empty value, so a field never filled stays apart from a
        // recorded zero.
        return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    };
    const auto amount = [](const QVariant& v) {
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    };
    while (r.next()) {
        FlockRecord record;
        record.date = QDate::fromString(r.value(1).toString(), QStringLiteral("yyyy-MM-dd"));
        record.dead = count(r.value(2));
        record.culled = count(r.value(3));
        record.removed = count(r.value(4));
        record.removedKg = amount(r.value(5));
        record.feedKg = amount(r.value(6));
        records[r.value(0).toInt()] << record;
    }
    QHash<int, FlockFigures> all;
    for (const FlockRow& flock : flocks)
        all.insert(flock.id, figures(flock, days.value(flock.id), records.value(flock.id), settings));
    return all;
}

QList<PerformanceDay> days(const FlockRow& flock, const QList<DayRow>& dayRows,
                           const QList<FlockRecord>& records, const PerformanceSettings& settings)
{
    QMap<QDate, const FlockRecord*> byDate;
    for (const FlockRecord& r : records)
        byDate.insert(r.date, &r);
    QMap<QDate, const DayRow*> weighed;
    for (const DayRow& row : dayRows) {
        if (row.count > 0)
            weighed.insert(row.date, &row);
    }
    QList<QDate> dates = byDate.keys();
    for (const QDate& d : weighed.keys()) {
        if (!byDate.contains(d))
            dates << d;
    }
    // The dates are those of the records and of the weighed rows, each once, oldest first.
    std::sort(dates.begin(), dates.end());

    QList<PerformanceDay> list;
    qint64 losses = 0; // dead + culled so far
    qint64 out = 0;    // every bird gone so far
    double feed = 0;
    bool anyFeed = false;
    double removedKg = 0;
    for (const QDate& date : dates) {
        PerformanceDay day;
        day.date = date;
        // The morning count is taken before the day's record is applied; without birds placed it
        // is 0 and no alarm is raised.
        const qint64 aliveInTheMorning = flock.placed ? *flock.placed - out : 0;
        if (const FlockRecord* r = byDate.value(date)) {
            const qint64 lost = qint64(r->dead.value_or(0)) + r->culled.value_or(0);
            day.mortalityAlarm =
                flock.placed && mortalityAlarm(aliveInTheMorning, lost, settings.alarmMortality);
            losses += lost;
            // Birds out are added before alive is computed, so alive is the count at the end of
            // the day.
            out += r->birdsOut();
            removedKg += r->removedKg.value_or(0);
            if (r->feedKg) {
                feed += *r->feedKg;
                anyFeed = true;
            }
        }
        if (flock.placed && *flock.placed > 0) {
            day.alive = *flock.placed - out;
            day.mortality = rounded(100.0 * double(losses) / *flock.placed, 2);
            if (anyFeed && *day.alive > 0)
                day.feedPerBird = rounded(feed / double(*day.alive), 3);
            // FCR appears only on weighed days, from that day's average and the feed so far.
            if (anyFeed && weighed.contains(date)) {
                const double liveKg = double(*day.alive) * weighed.value(date)->avg / 1000 + removedKg;
                if (liveKg > 0)
                    day.fcr = rounded(feed / liveKg, 3);
            }
        }
        list << day;
    }
    return list;
}

} // namespace FlockKpi
