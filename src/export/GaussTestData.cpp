/*
 * Asks for a flock's parameters and then stores one series per day up to yesterday. The first
 * day's weights are drawn from a normal distribution, and each later day multiplies the previous
 * day's unrounded weights by a growth factor. ask collects the answers through GeneratorPrompts,
 * generate draws from the shared RandomSource and stores each series through the data module, and
 * btngaustestdataClick runs the two in turn. The time zone is drawn first, so a fixed seed repeats
 * the whole run.
 */
#include "GaussTestData.h"

#include "GeneratorPrompts.h"
#include "RandomSource.h"
#include "data/Tdm.h"

#include <cmath>

GaussTestData::GaussTestData(Tdm& dm, RandomSource& random) : m_dm(dm), m_random(random) {}

std::optional<GaussParameters> GaussTestData::ask() const
{
    const GeneratorPrompts prompts(m_dm);
    const QString caption = QStringLiteral("Daten");
    const auto answered = GeneratorPrompts::Outcome::Answered;
    qint64 series = 0, weights = 0, house = 0, mean = 0;
    GaussParameters p;
    if (prompts.askNumber(caption, QStringLiteral("Anzahl der Hordenmessungen festlegen"), series, 0) !=
            answered ||
        prompts.askNumber(caption, QStringLiteral("Anzahl der Wiegungen pro Horde festlegen"), weights, 0) !=
            answered ||
        prompts.askNumber(caption, QStringLiteral("StallNr Eingeben"), house, 0,
                          std::numeric_limits<quint32>::max()) != answered ||
        prompts.askText(caption, QStringLiteral("Seriennummer der Waage eingeben(XXXX-XXXX)"), p.serial) !=
            answered ||
        prompts.askNumber(caption, QStringLiteral("Mittelwert Angeben"), mean) != answered ||
        prompts.askText(caption, QStringLiteral("Masthuhn(M) oder Legehenne(L)?"), p.kind) != answered)
        return std::nullopt;
    p.series = int(series);
    p.weights = int(weights);
    p.house = quint32(house);
    p.mean = int(mean);
    return p;
}

QList<GeneratedSeries> GaussTestData::generate(const GaussParameters& p, const QDateTime& now) const
{
    const QString kind = p.kind.toUpper();
    // Two draws from 0 to 5 give a zone from -5 to 5 hours, shared by every series of the run.
    const int timezone = int(m_random.below(6) - m_random.below(6));
    // The weights of the day before, kept unrounded so the growth does not lose the fractions.
    QList<double> weights(p.weights);
    double growth = 1;
    QList<GeneratedSeries> stored;
    for (int r = 1; r <= p.series; ++r) {
        // With 3 series, r = 1 is dated now less 3 days and r = 3 now less 1 day, keeping now's
        // time of day.
        const QDateTime date = now.addDays(r - 1 - p.series);
        QList<Tdm::MeasureRow> rows;
        rows.reserve(p.weights);
        double sum = 0;
        for (int j = 0; j < p.weights; ++j) {
            if (r == 1)
                weights[j] = std::trunc(m_random.gauss(p.mean, std::trunc(0.2 * p.mean) * growth));
            else
                weights[j] *= growth;
            const int value = int(weights[j]);
            sum += value;
            // Weighing j is stamped 30 * (j + 1) seconds after the series date, numbered from 1,
            // one bird each.
            rows.append({value, date.addSecs(30LL * (j + 1)), j + 1, 1});
        }
        const quint32 id =
            m_dm.storeSeries(r - 1, p.house, date, p.serial, scaleUtc(date, timezone), qint8(timezone), rows);
        // Series ids start at 0. A refused series (id 0) reports 0 weighings.
        stored.append({id, r - 1, id > 0 ? int(rows.size()) : 0});

        // The factor found from the series just stored scales the next day. For broilers it goes
        // 1.001, then 1.002, and so on, and drops back to 1 once an average reaches 10000. The
        // kind is upper-cased, so "m" counts as broilers. Any other kind keeps the factor at 1.
        const double average = p.weights > 0 ? sum / p.weights : 0;
        if (kind == QStringLiteral("M"))
            growth = average >= 10000 ? 1 : growth + 0.001;
        else if (kind == QStringLiteral("L"))
            growth = average >= 2000 ? 1 : growth + 0.00001;
    }
    return stored;
}

QList<GeneratedSeries> GaussTestData::btngaustestdataClick(const QDateTime& now) const
{
    const std::optional<GaussParameters> p = ask();
    return p ? generate(*p, now) : QList<GeneratedSeries>{};
}
