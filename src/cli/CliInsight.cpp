/*
 * Runs three flock commands on an opened data module and prints their results either as indented
 * JSON or as aligned text. The status command reads the open flocks against the alarm limits of
 * the settings for today's date. The compare command loads a comparison of the given flocks and
 * can also draw it into a PNG. The report command builds the flock report into a page store, which
 * is then written as a PDF, as a report file, or both. A missing value becomes JSON null in JSON
 * and a dash in text.
 */
#include "CliInsight.h"
#include "CliHome.h"

#include "core/AtomicFile.h"
#include "core/Branding.h"
#include "core/KorvaError.h"
#include "core/TypedName.h"
#include "core/WeightUnit.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "growth/CompareChart.h"
#include "growth/FlockAlarms.h"
#include "growth/FlockReport.h"
#include "print/PageStore.h"
#include "print/PdfOutput.h"
#include "print/PicturePool.h"
#include "print/ReportFile.h"
#include "stats/SelectionState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Turns an absent number into JSON null instead of leaving the key out, so every object a command
// prints has the same keys whether or not a value could be computed.
QJsonValue optionalNumber(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

int flockStatusCommand(Tdm& dm, bool json, bool failOnAlarm, QTextStream& out)
{
    // Today's date is passed in, so ages and the days since the newest weighing are those of the
    // moment the command runs.
    const QList<FlockStatus> flocks =
        FlockAlarms::openFlocks(dm.con(), AlarmLimits::read(dm.settings()), QDate::currentDate());
    bool anyAlarm = false;
    QJsonArray array;
    for (const FlockStatus& s : flocks) {
        // Whether any flock has an alarm is collected over the whole loop; only this decides exit
        // status 3, and the output format plays no part in it.
        anyAlarm = anyAlarm || !s.alarms.isEmpty();
        QStringList codes;
        for (const FlockAlarm alarm : s.alarms)
            codes << alarmCode(alarm);
        if (json) {
            array.append(
                QJsonObject{{QStringLiteral("_id"), s.flock.id},
                            {QStringLiteral("number"), s.flock.number},
                            {QStringLiteral("name"), s.flock.name},
                            {QStringLiteral("date"), s.date ? QJsonValue(sqlDate(*s.date)) : QJsonValue()},
                            {QStringLiteral("age"), s.age ? QJsonValue(*s.age) : QJsonValue()},
                            {QStringLiteral("avg"), optionalNumber(s.avg)},
                            {QStringLiteral("percent"), optionalNumber(s.percent)},
                            {QStringLiteral("uniformity"), optionalNumber(s.uniformity)},
                            {QStringLiteral("daysSinceNewest"),
                             s.daysSinceNewest ? QJsonValue(*s.daysSinceNewest) : QJsonValue()},
                            {QStringLiteral("usualGap"), optionalNumber(s.usualGap)},
                            {QStringLiteral("alarms"), QJsonArray::fromStringList(codes)}});
        } else {
            // Fixed widths keep the columns aligned: a positive width pads on the left and a
            // negative one on the right, so flock 7 prints as "   7" and the name always fills 20
            // characters. A flock without alarms ends in "ok", and one with alarms ends in their
            // codes joined by commas.
            out << QStringLiteral("%1  %2  %3  day %4  %5 g  %6  %7\n")
                       .arg(s.flock.id, 4)
                       .arg(s.flock.number, 6)
                       .arg(terminalText(s.flock.name), -20)
                       .arg(s.age ? QString::number(*s.age) : QStringLiteral("-"), 3)
                       .arg(s.avg ? QString::number(*s.avg, 'f', 0) : QStringLiteral("-"), 5)
                       .arg(s.percent ? QString::number(*s.percent, 'f', 2) + QStringLiteral(" %")
                                      : QStringLiteral("-"),
                            9)
                       .arg(codes.isEmpty() ? QStringLiteral("ok") : codes.join(u','));
        }
    }
    // The JSON array is written once after the loop, so with --json an empty list of open flocks
    // still prints an empty array.
    if (json)
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    // Without failOnAlarm an alarm never changes the exit status. Status 3 differs from the 1 and
    // 2 used for failure and bad usage, so a script can tell them apart.
    return failOnAlarm && anyAlarm ? 3 : 0;
}

int flockCompareCommand(Tdm& dm, const QList<int>& ids, const QString& png, bool json, QTextStream& out,
                        QTextStream& err)
{
    // The count is checked before any flock is looked up, so a wrong number of ids is bad usage
    // (exit 2) even when one of the ids does not exist.
    if (ids.size() < FlockComparison::MinFlocks || ids.size() > FlockComparison::MaxFlocks) {
        err << "flock compare takes two to six flock ids\n";
        return 2;
    }
    // Every id must name a flock before anything is loaded, and the first unknown one stops the
    // command with exit 1.
    for (const int id : ids) {
        if (!flockById(dm.con(), id)) {
            err << QStringLiteral("no flock with _id %1\n").arg(id);
            return 1;
        }
    }
    const FlockComparison comparison = FlockComparison::load(dm.con(), ids);
    // The picture is drawn only for --png, in the weight unit of the settings and with texts
    // translated into the settings' language; an unreadable language file leaves those texts
    // German.
    if (!png.isEmpty()) {
        const Settings settings = dm.settings();
        WeightUnit unit;
        unit.einheitladen(settings);
        loadCommandLanguage(dm, err);
        CompareChart chart([&dm](const QString& text) { return dm.Translator1.Uebersetzen(text); }, unit);
        chart.draw(comparison);
        AtomicFile::writePng(png, chart.image());
    }
    // The ages are the rows of both outputs; a flock not weighed at an age gets null in JSON and a
    // dash in text.
    const QList<int> ages = comparison.ages();
    if (json) {
        const auto points = [](const QList<FlockComparison::Point>& list) {
            QJsonArray array;
            for (const FlockComparison::Point& p : list)
                array.append(QJsonObject{{QStringLiteral("age"), p.age}, {QStringLiteral("avg"), p.avg}});
            return array;
        };
        QJsonArray flocks;
        for (const FlockComparison::Flock& f : comparison.flocks) {
            flocks.append(QJsonObject{{QStringLiteral("_id"), f.flock.id},
                                      {QStringLiteral("name"), f.flock.name},
                                      {QStringLiteral("number"), f.flock.number},
                                      {QStringLiteral("open"), f.flock.open()},
                                      {QStringLiteral("points"), points(f.points)}});
        }
        QJsonArray rows;
        for (const int age : ages) {
            QJsonArray avg;
            QJsonArray difference;
            for (qsizetype i = 0; i < comparison.flocks.size(); ++i) {
                avg.append(optionalNumber(comparison.flocks[i].avgAt(age)));
                difference.append(optionalNumber(comparison.difference(i, age)));
            }
            rows.append(QJsonObject{{QStringLiteral("age"), age},
                                    {QStringLiteral("avg"), avg},
                                    {QStringLiteral("difference"), difference}});
        }
        const FlockComparison::Reference reference = comparison.reference();
        QJsonValue referenceValue;
        // The reference is filled in only when it has points; otherwise the "reference" key is
        // still written, with null.
        if (!reference.points.isEmpty()) {
            QJsonArray members;
            for (const int id : reference.flockIds)
                members.append(id);
            referenceValue = QJsonObject{{QStringLiteral("flocks"), members},
                                         {QStringLiteral("closedOnly"), reference.closedOnly},
                                         {QStringLiteral("points"), points(reference.points)}};
        }
        out << QJsonDocument(QJsonObject{{QStringLiteral("flocks"), flocks},
                                         {QStringLiteral("rows"), rows},
                                         {QStringLiteral("reference"), referenceValue}})
                   .toJson(QJsonDocument::Indented);
    } else if (png.isEmpty()) {
        // The text table is printed only when neither --json nor --png is given, so --png alone
        // writes the picture and prints nothing.
        out << "age";
        for (const FlockComparison::Flock& f : comparison.flocks)
            out << "  " << terminalText(f.flock.name);
        out << '\n';
        for (const int age : ages) {
            out << age;
            for (qsizetype i = 0; i < comparison.flocks.size(); ++i) {
                // A flock not weighed at that age: a dash, and no difference.
                const std::optional<double> avg = comparison.flocks[i].avgAt(age);
                out << "  " << (avg ? QString::number(*avg, 'f', 2) : QStringLiteral("–"));
                // Only flocks after the first get a difference, printed in parentheses after their
                // average with a leading plus when not negative, as in "12.50 (+3.25)"; a negative
                // difference carries its own minus.
                const std::optional<double> d = i > 0 ? comparison.difference(i, age) : std::nullopt;
                if (d)
                    out << QStringLiteral(" (%1%2)")
                               .arg(*d >= 0 ? QStringLiteral("+") : QString())
                               .arg(*d, 0, 'f', 2);
            }
            out << '\n';
        }
    }
    return 0;
}

int flockReportCommand(Tdm& dm, int flockId, const QString& pdf, const QString& vrb, const QString& language,
                       const QString& unit, QTextStream& out, QTextStream& err)
{
    // An unknown flock id is reported on stderr with exit 1 before any settings or language are
    // read.
    const std::optional<FlockRow> flock = flockById(dm.con(), flockId);
    if (!flock) {
        err << QStringLiteral("no flock with _id %1\n").arg(flockId);
        return 1;
    }
    const Settings settings = dm.settings();
    SelectionState state;
    state.unit.einheitladen(settings);
    // --unit replaces the unit of the settings. "lbs" converts with the pounds-per-gram factor;
    // any other value keeps factor 1.0 under the name given, so "g" shows grams unchanged.
    if (!unit.isEmpty()) {
        state.unit.WeightUnit = unit;
        state.unit.UnitFactor = unit == QStringLiteral("lbs") ? WeightUnit::PoundsPerGram : 1.0;
    }
    // The report's language index and the texts loaded for it both come from --lang when it is
    // given, else from the settings, so the two agree.
    state.LanguageIndex = languageIndexOf(language.isEmpty() ? settings.language() : language);
    loadCommandLanguage(dm, err, language);
    // Branded as the main window brands itself: a code the table does not know gets the maker's name.
    state.DistributorCode = settings.distributor();
    const std::optional<Distributor> distributor = distributorAt(CheckDistributor(state.DistributorCode));
    state.ScaleName = distributor ? distributor->scaleName : settings.scaleName();

    PageStore store;
    PicturePool pictures;
    // Building fills the store and returns the number of pages. The pictures those pages refer to
    // stay in the pool, which the PDF writer receives alongside the store.
    const int pages = FlockReport(dm, store, pictures, state).build(*flock);
    if (!pdf.isEmpty()) {
        // The PDF covers pages 1 through the count, and the count is also passed as text; for a
        // 5-page report the line printed is "FILE: 5 pages".
        writePdf(pdf, store, pictures, 1, pages, QString::number(pages));
        out << QStringLiteral("%1: %2 pages\n").arg(pdf).arg(pages);
    }
    // --pdf and --vrb may both be given, and each writes its own file; the report-file line names
    // the path that ReportFile::save returns.
    if (!vrb.isEmpty())
        out << QStringLiteral("%1: %2 pages\n").arg(ReportFile::save(vrb, store, pages)).arg(pages);
    return 0;
}
