/*
 * Reads and writes reference curves as semicolon text. read() drops carriage returns, a leading
 * BOM, blank lines and one header line. It then checks each row for field count, rising day,
 * weight range and a fall over MaxFall, and throws a KorvaError naming the line at the first
 * fault. The accepted rows go through fillMissingDays. write() puts out a header that matches the
 * column count and formats weights with weightText. The file variants add UTF-8 reading and
 * writing through AtomicFile.
 */
#include "CurveCsv.h"

#include "core/AtomicFile.h"
#include "core/KorvaError.h"
#include "core/QuotedInput.h"

#include <QFile>
#include <cmath>

namespace CurveCsv {

namespace {

std::optional<double> numberOf(QString text)
{
    // A comma becomes a point, so "2749,25" and "2749.25" read alike. "inf" or "nan" parse but are
    // refused as not finite.
    text = text.trimmed().replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

KorvaError lineError(int line, const QString& what)
{
    return KorvaError(QStringLiteral("line %1: %2").arg(line).arg(what));
}

// The decimals the weight has (2749.25 stays 2749.25), up to six for a day filled in between.
QString weightText(double weight)
{
    // E.g. 2749.250000 trims to 2749.25, and 1900.000000 trims to 1900.
    QString text = QString::number(weight, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// Sharper falls than this from one day to the next are misread numbers, not birds.
constexpr double MaxFall = 0.2;

} // namespace

QList<CurvePoint> read(const QString& text)
{
    QList<CurvePoint> points;
    const QStringList lines = text.split(u'\n');
    bool headerSeen = false;
    qsizetype columns = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A byte order mark is only looked for on the first line.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u';');
        // Only the first non-blank line may be a header. A non-numeric first field later fails as
        // a bad day.
        if (!headerSeen) {
            headerSeen = true;
            if (!numberOf(fields.first()))
                continue; // the header line
        }
        if (fields.size() < 2 || fields.size() > 3)
            throw lineError(lineNumber, QStringLiteral("expected day;weight or day;weight;weight2"));
        // The first data row fixes two or three columns for every row after it.
        if (columns == 0)
            columns = fields.size();
        else if (fields.size() != columns)
            throw lineError(lineNumber,
                            QStringLiteral("expected %1 fields like the lines before").arg(columns));
        bool dayOk = false;
        const int day = fields[0].trimmed().toInt(&dayOk);
        if (!dayOk || day < 0 || day > 3650)
            throw lineError(lineNumber, QStringLiteral("the day must be a whole number from 0 to 3650"));
        // Days must strictly rise, so a repeated day is refused.
        if (!points.isEmpty() && day <= points.last().day)
            throw lineError(lineNumber,
                            QStringLiteral("day %1 does not follow day %2").arg(day).arg(points.last().day));
        CurvePoint point{day, 0, std::nullopt};
        for (qsizetype f = 1; f < fields.size(); ++f) {
            const auto weight = numberOf(fields[f]);
            if (!weight || *weight <= 0 || *weight > 1e6)
                throw lineError(
                    lineNumber,
                    QStringLiteral("\"%1\" is not a weight in grams").arg(quotedInput(fields[f].trimmed())));
            (f == 1 ? point.weight : point.weight2.emplace()) = *weight;
        }
        if (!points.isEmpty()) {
            const CurvePoint& before = points.last();
            // Both columns are checked against the row before. The 1e-9 lets exactly 20 % pass:
            // 1000 → 800 is accepted, but 1900 → 1.9 is refused.
            for (const auto& [now, then] :
                 {std::pair{std::optional(point.weight), std::optional(before.weight)},
                  std::pair{point.weight2, before.weight2}}) {
                if (now && then && *now < *then * (1 - MaxFall) - 1e-9)
                    throw lineError(
                        lineNumber,
                        QStringLiteral("%1 g falls by more than 20 % from %2 g of day %3; is a point "
                                       "used as thousands separator (\"1.900\" reads as 1.9 g)?")
                            .arg(weightText(*now), weightText(*then))
                            .arg(before.day));
            }
        }
        points << point;
    }
    // A text of only a header or blank lines is refused.
    if (points.isEmpty())
        throw KorvaError(QStringLiteral("the curve has no lines with a day and a weight"));
    return fillMissingDays(points);
}

QList<CurvePoint> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KorvaError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return read(QString::fromUtf8(file.readAll()));
}

QString write(const GrowthCurve& curve)
{
    const bool two = curve.hasSecondColumn();
    QString text = two ? QStringLiteral("day;weight;weight2\n") : QStringLiteral("day;weight\n");
    for (const CurvePoint& p : curve.points) {
        text += QString::number(p.day) + u';' + weightText(p.weight);
        if (two)
            text += u';' + weightText(p.weight2.value_or(0));
        text += u'\n';
    }
    return text;
}

void writeFile(const GrowthCurve& curve, const QString& path)
{
    AtomicFile::write(path, write(curve).toUtf8());
}

} // namespace CurveCsv
