/*
 * Makes one test series on request of the debug button, either with random house, scale and
 * weights or from entered parameters. The prompts go through GeneratorPrompts, the weights are
 * drawn from the shared RandomSource, and the series is stored through the data module. The local
 * storeSeries turns the new id into a GeneratedSeries.
 */
#include "TestData.h"

#include "GeneratorPrompts.h"
#include "RandomSource.h"
#include "data/Tdm.h"

namespace {

// Derives the scale's UTC seconds from `now` and the zone, and reports 0 weighings when the store
// refuses the series with id 0.
GeneratedSeries storeSeries(Tdm& dm, int testseries_id, quint32 house, const QString& serial, int timezone,
                            const QDateTime& now, const QList<Tdm::MeasureRow>& rows)
{
    const quint32 id =
        dm.storeSeries(testseries_id, house, now, serial, scaleUtc(now, timezone), qint8(timezone), rows);
    return {id, testseries_id, id > 0 ? int(rows.size()) : 0};
}

} // namespace

TestData::TestData(Tdm& dm, RandomSource& random) : m_dm(dm), m_random(random) {}

std::optional<GeneratedSeries> TestData::btntestdataClick(const QDateTime& now) const
{
    const int answer = m_dm.dialogs().MyMessageDlg(
        m_dm.Translator1.Uebersetzen(QStringLiteral("Random oder eingabe?")), MsgType::Warning,
        {MsgButton::Yes, MsgButton::No},
        {QStringLiteral("Random"), m_dm.Translator1.Uebersetzen(QStringLiteral("Eingabe"))},
        QStringLiteral("testDataKind"));
    // Yes is "Random" and No is "Eingabe". Any other result, such as a closed box, stores nothing.
    if (answer == mrYes) {
        if (const auto s = askRandom())
            return store(*s, now);
    } else if (answer == mrNo) {
        if (const auto s = askEntered())
            return store(*s, now);
    }
    return std::nullopt;
}

std::optional<EnteredSeries> TestData::askEntered() const
{
    const GeneratorPrompts prompts(m_dm);
    const QString caption = QStringLiteral("Daten");
    const auto answered = GeneratorPrompts::Outcome::Answered;
    qint64 count = 0, number = 0, house = 0, start = 0, spread = 0, mt = 0;
    EnteredSeries s;
    // The first cancel or refusal stops the prompts. The count must be 0 or more and the house
    // must fit a quint32; the other numbers may be any int.
    if (prompts.askNumber(caption, QStringLiteral("Anzahl ID Eingeben"), count, 0) != answered ||
        prompts.askNumber(caption, QStringLiteral("Testseries ID Eingeben"), number) != answered ||
        prompts.askNumber(caption, QStringLiteral("StallNr Eingeben"), house, 0,
                          std::numeric_limits<quint32>::max()) != answered ||
        prompts.askText(caption, QStringLiteral("Seriennummer Eingeben"), s.serial) != answered ||
        prompts.askNumber(caption, QStringLiteral("Startwert Gewicht"), start) != answered ||
        prompts.askNumber(caption, QStringLiteral("Spreading 1-10"), spread) != answered ||
        prompts.askNumber(caption, QStringLiteral("Multitier"), mt) != answered)
        return std::nullopt;
    s.count = int(count);
    s.testseries_id = int(number);
    s.house = quint32(house);
    s.start = int(start);
    s.spread = int(spread);
    s.mt = int(mt);
    return s;
}

std::optional<RandomSeries> TestData::askRandom() const
{
    const GeneratorPrompts prompts(m_dm);
    qint64 count = 0, start = 0;
    if (prompts.askNumber(QStringLiteral("Messdaten"), QStringLiteral("Messdaten Anzahl angeben"), count,
                          0) != GeneratorPrompts::Outcome::Answered)
        return std::nullopt;
    // The count is fixed before the start is asked, so a cancelled start still stores an empty
    // series of that count.
    RandomSeries s{int(count), std::nullopt};
    switch (prompts.askNumber(QStringLiteral("Startwert"), QStringLiteral("Startwert eingeben"), start)) {
    case GeneratorPrompts::Outcome::Answered:
        s.start = int(start);
        break;
    case GeneratorPrompts::Outcome::Cancelled:
        break; // the series is stored without weights
    case GeneratorPrompts::Outcome::Refused:
        return std::nullopt;
    }
    return s;
}

GeneratedSeries TestData::store(const EnteredSeries& s, const QDateTime& now) const
{
    // Two draws from 0 to 5 give a zone from -5 to 5 hours.
    const int timezone = int(m_random.below(6) - m_random.below(6));
    QList<Tdm::MeasureRow> rows;
    rows.reserve(s.count);
    for (int i = 0; i < s.count; ++i) {
        // Start 1000 with spread 2 draws u from 0 to 99, giving weights 1000 to 1198 in steps of
        // 2. A start below 10 makes the bound 0, so below returns 0 and every weight equals the
        // start.
        const qint64 value = s.start + qint64(s.spread) * m_random.below(s.start / 10);
        // Weighings are one second apart from `now`, numbered from 1, each with the entered bird
        // count.
        rows.append({int(value), now.addSecs(i), i + 1, s.mt});
    }
    return storeSeries(m_dm, s.testseries_id, s.house, s.serial, timezone, now, rows);
}

GeneratedSeries TestData::store(const RandomSeries& s, const QDateTime& now) const
{
    // The house runs from 0 to 999999, and each half of the serial from 1000 to 9998.
    const quint32 house = quint32(m_random.below(1000000));
    const qint64 left = 1000 + m_random.below(8999);
    const qint64 right = 1000 + m_random.below(8999);
    const QString serial = QStringLiteral("%1-%2").arg(left).arg(right);
    const int timezone = int(m_random.below(6) - m_random.below(6));
    QList<Tdm::MeasureRow> rows;
    // This tests whether a start was given, not its value: an entered start of 0 still makes
    // `count` rows of weight 0.
    if (s.start) {
        rows.reserve(s.count);
        for (int i = 0; i < s.count; ++i) {
            qint64 value = *s.start;
            for (int k = 0; k < 6; ++k)
                value += m_random.below(*s.start / 10);
            rows.append({int(value), now.addSecs(i), i + 1, 1});
        }
    }
    // The random series is always stored as series 1.
    return storeSeries(m_dm, 1, house, serial, timezone, now, rows);
}
