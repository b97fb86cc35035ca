/*
 * Builds a ScaleState from the JSON described in the header, throwing SeriesFile::Error with a
 * readable message at the first value that does not fit. parse reads the scale's own keys, then
 * the parameters, then each series with its weighings. Errors in a series are prefixed with its
 * position, and load puts the file's path in front of any message. Keys that are absent keep the
 * defaults of ScaleState and ScaleParameters.
 */
#include "SeriesFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace ScaleSim {

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw SeriesFile::Error(message.toStdString());
}

// Absent keys give the fallback; any other value, JSON null and strings included, must be a number
// without fraction from min to max, so 14 passes for a zone while 14.5 or "14" fail.
qint64 integer(const QJsonObject& object, const QString& key, qint64 min, qint64 max, qint64 fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    const double number = value.toDouble(NAN);
    if (!value.isDouble() || number != std::floor(number) || number < double(min) || number > double(max))
        fail(QStringLiteral("\"%1\" must be a whole number from %2 to %3").arg(key).arg(min).arg(max));
    return qint64(number);
}

// Unlike integer, an absent key is an error here; the fallback handed on is never used because the
// key is known to be present.
qint64 required(const QJsonObject& object, const QString& key, qint64 min, qint64 max)
{
    if (!object.contains(key))
        fail(QStringLiteral("\"%1\" is missing").arg(key));
    return integer(object, key, min, max, 0);
}

QString text(const QJsonObject& object, const QString& key, const QString& fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isString())
        fail(QStringLiteral("\"%1\" must be a text").arg(key));
    return value.toString();
}

// A string start is read as an ISO date-time; anything else, a missing key included, goes through
// required, so a missing start is reported as missing.
qint64 startTime(const QJsonObject& series)
{
    const QJsonValue start = series.value(QStringLiteral("start"));
    if (!start.isString())
        return required(series, QStringLiteral("start"), 0, UINT32_MAX);
    const QDateTime time = QDateTime::fromString(start.toString(), Qt::ISODate);
    // Without a zone the text would mean the computer's local time, which differs between machines.
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        fail(QStringLiteral("start \"%1\" is not a date-time like 2024-05-02T04:00:00Z")
                 .arg(start.toString()));
    // With a zone the conversion is exact: 2024-05-02T06:00:00+02:00 and 2024-05-02T04:00:00Z give
    // the same seconds.
    return time.toSecsSinceEpoch();
}

ScaleParameters parameters(const QJsonObject& object, ScaleParameters p)
{
    // The result is cast back to the type of the field passed in, and each max matches that type,
    // so the cast never cuts a checked value.
    const auto field = [&object](const char* key, auto current, qint64 max) {
        return decltype(current)(integer(object, QLatin1String(key), 0, max, current));
    };
    p.kalXMax = field("kalXMax", p.kalXMax, UINT16_MAX);
    p.kalXMin = field("kalXMin", p.kalXMin, UINT16_MAX);
    p.kalYMax = field("kalYMax", p.kalYMax, UINT16_MAX);
    p.kalYMin = field("kalYMin", p.kalYMin, UINT16_MAX);
    p.operatingMode = field("operatingMode", p.operatingMode, UINT8_MAX);
    p.debugMode = field("debugMode", p.debugMode, UINT8_MAX);
    p.beep = field("beep", p.beep, UINT8_MAX);
    p.timeout = field("timeout", p.timeout, UINT8_MAX);
    p.forcedTare = field("forcedTare", p.forcedTare, UINT8_MAX);
    p.unused = field("unused", p.unused, UINT8_MAX);
    p.ad1kg = field("ad1kg", p.ad1kg, UINT32_MAX);
    p.adTare = field("adTare", p.adTare, UINT32_MAX);
    p.deviation = field("deviation", p.deviation, UINT8_MAX);
    p.minimumWeight = field("minimumWeight", p.minimumWeight, UINT16_MAX);
    return p;
}

ScaleSeries series(const QJsonObject& object, qint8 scaleZone)
{
    ScaleSeries s;
    s.id = quint16(required(object, QStringLiteral("id"), 0, UINT16_MAX));
    s.start = startTime(object);
    s.zone = qint8(integer(object, QStringLiteral("zone"), -12, 14, scaleZone));
    s.house = quint32(integer(object, QStringLiteral("house"), 0, UINT32_MAX, 0));
    // A missing weighings key gives an empty array and a series without weighings; an entry that
    // is not an object reads as an empty one and fails on its missing t.
    for (const QJsonValue& value : object.value(QStringLiteral("weighings")).toArray()) {
        const QJsonObject weighing = value.toObject();
        // The stored time is absolute: t of 14 on a start of 1714622400 gives 1714622414.
        s.weighings.append({s.start + required(weighing, QStringLiteral("t"), 0, UINT32_MAX),
                            quint16(required(weighing, QStringLiteral("g"), 0, UINT16_MAX)),
                            quint8(integer(weighing, QStringLiteral("k"), 1, UINT8_MAX, 1))});
    }
    return s;
}

} // namespace

ScaleState SeriesFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    try {
        return parse(file.readAll());
    } catch (const Error& error) {
        fail(QStringLiteral("%1: %2").arg(path, QString::fromStdString(error.what())));
    }
}

ScaleState SeriesFile::parse(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject())
        fail(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                          : QStringLiteral("the file holds no JSON object"));
    const QJsonObject root = document.object();
    ScaleState state;
    state.serial = text(root, QStringLiteral("serial"), state.serial);
    state.version = text(root, QStringLiteral("version"), state.version);
    // Checked after the default is applied, so a file without a version passes and one with
    // "1.9.2" fails.
    if (!state.version.startsWith(QLatin1Char('V')))
        fail(QStringLiteral("version \"%1\" must start with V, the letter of the version answer")
                 .arg(state.version));
    state.clockOffset = integer(root, QStringLiteral("clockOffset"), -INT32_MAX, INT32_MAX, 0);
    // Read before the series, because each series without a zone of its own takes this one.
    state.zone = qint8(integer(root, QStringLiteral("zone"), -12, 14, state.zone));
    state.parameters = parameters(root.value(QStringLiteral("parameters")).toObject(), state.parameters);
    int number = 1;
    for (const QJsonValue& value : root.value(QStringLiteral("series")).toArray()) {
        try {
            state.series.append(series(value.toObject(), state.zone));
        } catch (const Error& error) {
            fail(QStringLiteral("series %1: %2").arg(number).arg(QString::fromStdString(error.what())));
        }
        ++number;
    }
    return state;
}

} // namespace ScaleSim
