#include "ChickWeighing.h"

#include "ChickSeriesStore.h"
#include "core/KorvaError.h"
#include "core/MessageDialogs.h"

#include <QLocale>
#include <QRandomGenerator>
#include <cmath>

namespace {

QString grams(double value)
{
    return QStringLiteral(": ") + QString::number(value, 'f', 1) + QStringLiteral("g");
}

// Entries are read as the operator's locale writes numbers, and also with a point.
std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace

ChickWeighing::ChickWeighing(ChickSeriesStore& store, const MessageDialogs& dialogs, Translate translate,
                             Clock clock, QObject* parent)
    : QObject(parent), m_store(store), m_dialogs(dialogs), m_translate(std::move(translate)),
      m_clock(std::move(clock))
{
}

void ChickWeighing::setStability(int n)
{
    m_stability = n;
    m_filter.restart(n);
    m_resetPending = false;
}

void ChickWeighing::requestStabilityReset(int n)
{
    m_stability = n;
    m_resetPending = true;
}

bool ChickWeighing::setTareText(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        m_tareText.clear();
        return true;
    }
    const auto value = numberOf(text);
    if (!value)
        return false;
    m_tareText = text.trimmed();
    return true;
}

bool ChickWeighing::setHouseText(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        m_houseText.clear();
        return true;
    }
    bool ok = false;
    text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    m_houseText = text.trimmed();
    return true;
}

bool ChickWeighing::fieldsFilled() const
{
    return !m_tareText.isEmpty() && !m_houseText.isEmpty();
}

void ChickWeighing::readFields()
{
    m_tare = numberOf(m_tareText).value_or(0.0);
    m_house = m_houseText.toInt();
    m_series.house = m_house;
    m_series.tare = m_tare;
}

void ChickWeighing::restart()
{
    m_state = 0;
    m_countdown = Countdown;
    m_reference = 0.0;
    m_startBeepDone = false;
    m_promptBeeped = false;
    if (m_series.weights.isEmpty()) {
        m_seriesNumber = 1;
        m_startDateSet = false;
    }
    m_status = QStringLiteral("Start");
    m_live = QStringLiteral("    keinGewicht");
    m_brutto.clear();
    m_net.clear();
    m_average.clear();
    m_log.clear();
    emit changed();
}

void ChickWeighing::tick()
{
    if (m_countdown > 0)
        --m_countdown;
}

void ChickWeighing::setStatus(const QString& text)
{
    if (m_status == text)
        return;
    m_status = text;
    emit changed();
}

bool ChickWeighing::evaluateLine(const QByteArray& line)
{
    const auto reading = BalanceLine::evaluate(line, m_type);
    if (!reading)
        return false;
    m_live = reading->shown;
    double w = reading->weight;
    bool stable = reading->marked;
    if (m_resetPending) {
        m_filter.restart(m_stability);
        m_resetPending = false;
    }
    if (m_stability != 0) {
        const StabilityFilter::Result filtered = m_filter.add(w);
        w = filtered.mean;
        stable = filtered.stable;
    }
    if (stable)
        m_live += QStringLiteral("g");
    step(w, stable);
    emit changed();
    return true;
}

void ChickWeighing::step(double w, bool stable)
{
    const bool nearZero = std::abs(w) < 0.1;
    const bool atReference = w - m_reference > -MinRemoval && w - m_reference < MinRemoval;
    switch (m_state) {
    case 0:
        m_countdown = Countdown;
        m_status = tr(QStringLiteral("Warten. Tara überprüfen"));
        m_state = 1;
        break;
    case 1:
        if (m_countdown == 0) {
            m_state = 0;
        } else if (stable && nearZero) {
            m_countdown = Countdown;
            m_startBeepDone = false;
            m_status = QStringLiteral("Legen Sie die Tiere auf die Waage");
            m_state = 2;
        }
        break;
    case 2:
        if (m_countdown == 0) {
            m_state = 0;
            break;
        }
        if (!stable)
            break;
        if (!m_startBeepDone) {
            emit beep(1000, 80);
            emit beep(1000, 80);
            m_startBeepDone = true;
            m_promptBeeped = false;
        }
        if (nearZero)
            m_countdown = Countdown;
        else if (m_countdown > 0)
            --m_countdown;
        if (!fieldsFilled()) {
            m_status = tr(QStringLiteral("Bitte Einstellungen ausfüllen"));
            m_countdown = Countdown;
            break;
        }
        m_status = tr(QStringLiteral("Legen Sie die Tiere auf die Waage"));
        readFields();
        if (nearZero) {
            m_reference = w;
            m_brutto = grams(w);
            m_state = 3;
        }
        break;
    case 3:
        stepPrompt(w, stable);
        break;
    case 4:
        if (atReference) {
            emit beep(700, 10);
            m_state = 3;
        }
        break;
    case 5:
        if (stable && std::abs(w) < MinRemoval)
            m_state = 1;
        break;
    }
}

void ChickWeighing::stepPrompt(double w, bool stable)
{
    if (!fieldsFilled()) {
        m_status = tr(QStringLiteral("Bitte Einstellungen ausfüllen"));
        return;
    }
    readFields();
    if (!m_series.weights.isEmpty()) {
        m_status = tr(QStringLiteral("Bitte heben Sie ein Tier an, um die Wiegung fortzusetzen"));
    } else {
        m_status = tr(QStringLiteral("Bitte heben Sie ein Tier an um die Wiegung zu starten"));
        if (!m_promptBeeped) {
            m_promptBeeped = true;
            for (int pair = 0; pair < 2; ++pair) {
                emit beep(800, 50);
                emit beep(1200, 150);
            }
        }
    }
    updateLabels();
    if (m_mode == 0)
        recordMode0(w, stable);
    else if (m_mode == 1)
        recordMode1(w, stable);
}

void ChickWeighing::updateLabels()
{
    double recorded = 0.0;
    for (double w : m_series.weights)
        recorded += w;
    // Net: what a box still holds (mode 1), or what was weighed so far (mode 0, where the pan is
    // empty between chicks). The average is that of the chicks recorded.
    m_series.net = m_mode == 1 ? m_reference - m_tare : recorded;
    if (!m_series.weights.isEmpty())
        m_series.average = recorded / double(m_series.weights.size());
    m_average = grams(m_series.average);
    m_net = grams(m_series.net);
}

void ChickWeighing::recordMode0(double w, bool stable)
{
    // A chick counts once the pan holds clearly more than the reference; drift of an empty pan
    // (a stable 0.01 g) is no chick.
    const bool atReference = w - m_reference > -MinRemoval && w - m_reference < MinRemoval;
    if (!stable || w == 0.0 || atReference)
        return;
    record(w);
}

void ChickWeighing::recordMode1(double w, bool stable)
{
    // Lifting the box ends the series: the pan then holds less than the box alone.
    if (m_tare - MinRemoval >= w) {
        if (!m_series.weights.isEmpty())
            finishSeries();
        return;
    }
    if (!stable)
        return;
    const double removal = m_reference - w;
    if (removal > MinRemoval && removal < MaxRemoval) {
        m_reference = w;
        record(removal);
    } else if (w - m_reference >= MinRemoval || removal >= MaxRemoval) {
        // A box put on the pan (or a chick put back), or more than one chick taken out at once:
        // what is taken out next is measured from here, or no later removal would ever count.
        m_reference = w;
        m_brutto = grams(w);
        updateLabels();
    }
}

void ChickWeighing::record(double weight)
{
    const QDateTime now = m_clock();
    if (!m_startDateSet) {
        m_startDateSet = true;
        m_series.start = now;
        addLog(tr(QStringLiteral("Startdatum")) + QStringLiteral(": ") +
               now.toString(QStringLiteral("dd/MM/yy hh:mm")));
    }
    emit beep(1000, 200);
    m_series.weights.append(weight);
    m_series.stamps.append(now);
    m_series.last = now;
    const int count = int(m_series.weights.size());
    addLog(QString::number(count) + QStringLiteral(". ") + QString::number(weight, 'f', 2));
    m_status = QStringLiteral("Kuken Nr. ") + QString::number(count) + QStringLiteral(" gewogen");
    updateLabels();
    if (count >= ChickSeries::MaxWeights) {
        m_dialogs.ShowMessage(tr(QStringLiteral(
            "Die Messreihe ist voll. Sie wird gespeichert und eine neue Messreihe begonnen.")));
        finishSeries();
    }
    m_state = 4;
}

void ChickWeighing::finish()
{
    finishSeries();
    emit changed();
}

void ChickWeighing::finishSeries()
{
    const int before = m_state;
    m_state = 5;
    if (!storeCurrent()) {
        // The weights stay, so the operator can store them again with "Abschließen".
        m_state = before;
        return;
    }
    nextSeries();
}

bool ChickWeighing::storeCurrent()
{
    if (!m_series.last.isValid())
        m_series.last = m_clock();
    try {
        const qint64 id = m_store.store(m_seriesNumber, m_series);
        emit seriesStored(id);
        return true;
    } catch (const KorvaError& e) {
        m_dialogs.ShowMessage(e.message());
        return false;
    }
}

void ChickWeighing::nextSeries()
{
    m_startDateSet = false;
    m_promptBeeped = false;
    const ChickSeries done = m_series;
    m_series = ChickSeries{};
    m_series.house = done.house;
    m_series.tare = done.tare;
    if (++m_seriesNumber > MaxSeries) {
        m_dialogs.ShowMessage(tr(QStringLiteral(
            "1000 Messreihen wurden gewogen. Die Nummerierung der Messreihen beginnt wieder bei 1.")));
        m_seriesNumber = 1;
    }
}

void ChickWeighing::storeTestSeries(int count)
{
    QRandomGenerator* random = QRandomGenerator::global();
    for (int number = 1; number <= count; ++number) {
        ChickSeries series;
        series.house = m_house;
        series.average = random->bounded(40, 90) + random->bounded(100, 199) / 100.0;
        series.tare = random->bounded(150, 250);
        series.last = m_clock();
        const int chicks = random->bounded(10, 31);
        for (int k = 0; k < chicks; ++k) {
            series.weights.append(series.average * (0.9 + random->bounded(0.2)));
            series.stamps.append(series.last);
        }
        try {
            emit seriesStored(m_store.store(number, series));
        } catch (const KorvaError& e) {
            m_dialogs.ShowMessage(e.message());
        }
    }
}

void ChickWeighing::addLog(const QString& line)
{
    m_log.append(line);
    emit logged(line);
}
