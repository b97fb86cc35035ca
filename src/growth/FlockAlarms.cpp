/*
 * Reads and stores alarm limits in the settings' Growth section, and turns a flock's weighings and
 * records into a FlockStatus carrying Behind, NoGain, Uniformity, Stale and Mortality alarms. The
 * pure statusOf works on the growth alone. The database overload adds band uniformity and day
 * mortality. openFlocks applies it to every open flock. alarmText and statusLine turn the alarms
 * into one translated line.
 */
#include "FlockAlarms.h"

#include "FlockKpi.h"
#include "UniformityBand.h"
#include "core/KorvaError.h"
#include "core/Settings.h"
#include "core/WeightUnit.h"
#include "flocks/FlockRecords.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QString growthSection = QStringLiteral("Growth");

// An empty, unparsable, non-finite or out-of-range value gives the fallback. Any non-empty text
// sets `set`, even an invalid one, and a comma is read as a decimal point.
double readNumber(const Settings& settings, const QString& key, double fallback, double low, double high,
                  bool& set)
{
    const QString text = settings.file().readString(growthSection, key).trimmed();
    set = set || !text.isEmpty();
    bool ok = false;
    const double value = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(value) && value >= low && value <= high ? value : fallback;
}

} // namespace

AlarmLimits AlarmLimits::read(const Settings& settings)
{
    AlarmLimits limits;
    limits.percent =
        readNumber(settings, QStringLiteral("alarmpercent"), limits.percent, 0, MaxPercent, limits.set);
    limits.uniformity = readNumber(settings, QStringLiteral("alarmuniformity"), limits.uniformity, 0,
                                   MaxUniformity, limits.set);
    limits.days = int(readNumber(settings, QStringLiteral("alarmdays"), limits.days, 0, MaxDays, limits.set));
    // The band comes through UniformityBand, not from this section's keys.
    limits.band = UniformityBand::band(settings);
    limits.mortality =
        readNumber(settings, QStringLiteral("alarmmortality"), limits.mortality, 0, 100, limits.set);
    return limits;
}

QString AlarmLimits::refusal() const
{
    // Written negated so a NaN limit is refused too.
    if (!(percent >= 0 && percent <= MaxPercent))
        return QStringLiteral("Die Grenze für den Zielwert liegt zwischen 0 und 1000 %");
    if (!(uniformity >= 0 && uniformity <= MaxUniformity))
        return QStringLiteral("Die Grenze für die Uniformität liegt zwischen 0 und 100 %");
    if (days < 0 || days > MaxDays)
        return QStringLiteral("Die Tage ohne Wiegung liegen zwischen 0 und 3650");
    if (band < MinBand || band > MaxBand)
        return QStringLiteral("Das Uniformitätsband liegt zwischen 1 und 50 %");
    return {};
}

void AlarmLimits::store(Settings& settings) const
{
    if (const QString why = refusal(); !why.isEmpty())
        throw KorvaError(why);
    // Compares against what is stored now. A key is written only when its value changed or the key
    // already exists, so untouched defaults stay out of the file.
    const AlarmLimits now = read(settings);
    IniFile& ini = settings.file();
    const auto write = [&](const QString& key, bool changed, const QString& value) {
        if (changed || ini.hasKey(growthSection, key))
            ini.setString(growthSection, key, value);
    };
    write(QStringLiteral("alarmpercent"), percent != now.percent, QString::number(percent));
    write(QStringLiteral("alarmuniformity"), uniformity != now.uniformity, QString::number(uniformity));
    write(QStringLiteral("alarmdays"), days != now.days, QString::number(days));
    // A false result from setBand means the settings file could not be written.
    if (band != now.band && !UniformityBand::setBand(settings, band))
        throw KorvaError(QStringLiteral("cannot write %1").arg(settings.file().path()));
}

QString alarmCode(FlockAlarm alarm)
{
    switch (alarm) {
    case FlockAlarm::Behind:
        return QStringLiteral("behind");
    case FlockAlarm::NoGain:
        return QStringLiteral("nogain");
    case FlockAlarm::Uniformity:
        return QStringLiteral("uniformity");
    case FlockAlarm::Stale:
        return QStringLiteral("stale");
    case FlockAlarm::Mortality:
        return QStringLiteral("mortality");
    }
    // Reached only for values outside the enumerators.
    return {};
}

namespace FlockAlarms {

FlockStatus statusOf(const FlockGrowth& growth, const AlarmLimits& limits, const QDate& today,
                     std::optional<double> bandUniformity)
{
    FlockStatus status;
    status.flock = growth.flock;
    status.curve = growth.curve.has_value();
    // Every weight-based alarm rests on the newest weighed day; without one, only Stale can fire.
    const GrowthDay* newest = newestWeighedDay(growth.days);
    if (newest) {
        status.date = newest->day.date;
        status.age = newest->age;
        status.avg = newest->day.avg;
        // The per cent as the window shows it, to two decimals: 94.995 % is not yet behind 95 %.
        if (newest->percent)
            status.percent = roundTo2(*newest->percent);
        // The band's uniformity when given, else the day's stored value, so the dereference below
        // always has a value.
        status.uniformity = bandUniformity.value_or(newest->uniformity);
        if (status.percent && *status.percent < limits.percent)
            status.alarms << FlockAlarm::Behind;
        const GrowthDay* before = nullptr;
        // before ends as the last weighed day in list order that is dated before the newest.
        for (const GrowthDay& d : growth.days) {
            if (&d != newest && d.day.count > 0 && d.day.date < newest->day.date)
                before = &d;
        }
        // An unchanged average counts as no gain.
        if (before && newest->day.avg <= before->day.avg)
            status.alarms << FlockAlarm::NoGain;
        if (*status.uniformity < limits.uniformity)
            status.alarms << FlockAlarm::Uniformity;
    }
    // Without days the check-in date counts as the last. With days, the last row counts, weighed
    // or not.
    const QDate last = growth.days.isEmpty() ? growth.flock.checkin : growth.days.last().day.date;
    status.usualGap = usualGap(growth.days);
    if (last.isValid() && today.isValid()) {
        status.daysSinceNewest = int(last.daysTo(today));
        // The usual gap widens the limit; e.g. limit 3 and usual gap 7 raise Stale from the 11th
        // day.
        if (*status.daysSinceNewest > limits.days + status.usualGap.value_or(0))
            status.alarms << FlockAlarm::Stale;
    }
    return status;
}

// The median gap between distinct weighed dates, and nullopt with fewer than two gaps; e.g. gaps
// 7, 7, 14 give 7, and 6, 8 give 7.
std::optional<double> usualGap(const QList<GrowthDay>& days)
{
    QList<qint64> gaps;
    const GrowthDay* previous = nullptr;
    for (const GrowthDay& d : days) {
        if (d.day.count <= 0)
            continue;
        // Two rows of one day (a file of an older program) are one weighed day.
        if (previous && previous->day.date < d.day.date)
            gaps << previous->day.date.daysTo(d.day.date);
        if (!previous || previous->day.date < d.day.date)
            previous = &d;
    }
    if (gaps.size() < 2)
        return std::nullopt;
    std::sort(gaps.begin(), gaps.end());
    const qsizetype mid = gaps.size() / 2;
    return gaps.size() % 2 ? double(gaps[mid]) : (gaps[mid - 1] + gaps[mid]) / 2.0;
}

FlockStatus statusOf(const QSqlDatabase& db, const FlockGrowth& growth, const AlarmLimits& limits,
                     const QDate& today)
{
    std::optional<double> bandUniformity;
    const GrowthDay* newest = newestWeighedDay(growth.days);
    // StoredBand means the stored uniformity is used and nothing is recomputed.
    if (newest && limits.band != UniformityBand::StoredBand)
        bandUniformity = UniformityBand::uniformity(db, growth.flock.id, newest->day.date, limits.band);
    FlockStatus status = statusOf(growth, limits, today, bandUniformity);
    // The losses of the newest recorded day against the birds alive that morning.
    const QList<FlockRecord> records = FlockRecords(db).records(growth.flock.id);
    if (!records.isEmpty() && growth.flock.placed) {
        qint64 outBefore = 0;
        // Sums the birds out of every record but the last, giving the flock before the last
        // recorded day.
        for (qsizetype i = 0; i + 1 < records.size(); ++i)
            outBefore += records[i].birdsOut();
        const FlockRecord& last = records.last();
        // E.g. 20000 placed and 300 out before gives morning 19700; 30 dead plus 10 culled makes
        // 40/19700 ≈ 0.20 %.
        const qint64 morning = *growth.flock.placed - outBefore;
        const qint64 lost = last.dead.value_or(0) + last.culled.value_or(0);
        status.recordDate = last.date;
        // With no birds left in the morning no mortality is computed.
        if (morning > 0) {
            status.dayMortality = FlockKpi::rounded(100.0 * double(lost) / double(morning), 2);
            if (FlockKpi::mortalityAlarm(morning, lost, limits.mortality))
                status.alarms << FlockAlarm::Mortality;
        }
    }
    return status;
}

QList<FlockStatus> openFlocks(const QSqlDatabase& db, const AlarmLimits& limits, const QDate& today)
{
    QList<FlockStatus> list;
    for (const FlockRow& flock : flockRows(db)) {
        // Only open flocks get a status.
        if (flock.open())
            list << statusOf(db, FlockGrowth::load(db, flock), limits, today);
    }
    return list;
}

QString alarmText(const FlockStatus& status, const std::function<QString(const QString&)>& tr)
{
    QStringList parts;
    for (const FlockAlarm alarm : status.alarms) {
        switch (alarm) {
        case FlockAlarm::Behind:
            // Each alarm adds one part; missing values print as 0 or an empty date.
            parts << fixedText(status.percent.value_or(0), 2) + QStringLiteral(" % ") +
                         tr(QStringLiteral("vom Ziel"));
            break;
        case FlockAlarm::NoGain:
            parts << tr(QStringLiteral("keine Zunahme"));
            break;
        case FlockAlarm::Uniformity:
            parts << tr(QStringLiteral("Uniformität")) + u' ' + fixedText(status.uniformity.value_or(0), 2) +
                         QStringLiteral(" %");
            break;
        case FlockAlarm::Stale:
            parts
                << tr(QStringLiteral("keine Wiegung seit %1 Tagen")).arg(status.daysSinceNewest.value_or(0));
            break;
        case FlockAlarm::Mortality:
            parts << tr(QStringLiteral("Verluste %1 % am %2"))
                         .arg(fixedText(status.dayMortality.value_or(0), 2),
                              QLocale().toString(status.recordDate.value_or(QDate()), QLocale::ShortFormat));
            break;
        }
    }
    return parts.join(QStringLiteral(", "));
}

bool watched(const FlockGrowth& growth, const AlarmLimits& limits)
{
    // A flock is watched with a curve, a placed count, or any limit set in the settings.
    return growth.curve.has_value() || growth.flock.placed.has_value() || limits.set;
}

QString statusLine(const QSqlDatabase& db, const AlarmLimits& limits, const QDate& today,
                   const std::function<QString(const QString&)>& tr)
{
    QList<FlockStatus> shown;
    for (const FlockStatus& s : openFlocks(db, limits, today)) {
        // Only flocks with a curve, or all of them once limits are set, go into the line.
        if (s.curve || limits.set)
            shown << s;
    }
    return statusLine(shown, tr);
}

QString statusLine(const QList<FlockStatus>& flocks, const std::function<QString(const QString&)>& tr)
{
    QStringList lines;
    for (const FlockStatus& s : flocks) {
        // Flocks without alarms add nothing, so the line is empty when none has an alarm.
        if (!s.alarms.isEmpty())
            lines << tr(QStringLiteral("Herde")) + u' ' + s.flock.name + QStringLiteral(": ") +
                         alarmText(s, tr);
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace FlockAlarms
