#include "ChickWeighing.h"

#include "ChickSeriesStore.h"
#include "core/KorvaError.h"
#include "core/MessageDialogs.h"

#include <QLocale>
#include <QRandomGenerator>
#include <cmath>

namespace {

// Weights are kept to the hundredth of a gram the database stores, so the log shows what is stored.
double hundredths(double grams)
{
    return std::round(grams * 100.0) / 100.0;
}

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
    m_levels.clear();
    // The balance may have been tared or switched off meanwhile: its zero counts as the empty pan
    // again, as the prompt "Tara überprüfen" asks.
    m_zero = 0.0;
    m_zeroKnown = true;
    m_liftEnded = false;
    m_tarePending = false;
    m_lastStable = 0.0;
    m_unstored = !m_series.weights.isEmpty();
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
    // A balance that ignores the tare byte must not stop the weighing.
    if (m_tarePending && --m_tareTicks <= 0)
        m_tarePending = false;
}

void ChickWeighing::tareSent()
{
    m_tarePending = true;
    m_tareTicks = TareWait;
    m_tareShift = m_lastStable;
}

void ChickWeighing::applyTare()
{
    // Every reading now shows the load at the tare less: the levels the procedure measures against
    // move with them.
    m_tarePending = false;
    m_reference -= m_tareShift;
    for (double& level : m_levels)
        level -= m_tareShift;
    if (m_zeroKnown) {
        m_zero += m_tareShift;
    } else {
        // The status line asked for the box to be taken off before this tare.
        m_zero = 0.0;
        m_zeroKnown = true;
    }
}

void ChickWeighing::linkSilent(const QString& text)
{
    if (m_status == text && m_live == QLatin1String("    keinGewicht"))
        return;
    m_status = text;
    m_live = QStringLiteral("    keinGewicht");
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
    if (m_tarePending) {
        // Until the balance shows its new zero, the readings are the tare on its way.
        if (!stable || std::abs(w) >= 0.1) {
            emit changed();
            return true;
        }
        applyTare();
    }
    step(w, stable);
    if (stable)
        m_lastStable = w;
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
            m_levels.clear();
            m_brutto = grams(w + m_zero);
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
        if (!stable)
            break;
        if (m_liftEnded) {
            // The box was just lifted: the pan is empty, whatever the balance was tared at.
            m_zero = -w;
            m_zeroKnown = true;
        }
        // The balance shows zero, or (box method) the pan is empty though the balance was tared
        // with the box: then it must be tared again before the next box.
        if (std::abs(w) < MinRemoval || (m_mode == 1 && m_zeroKnown && std::abs(w + m_zero) < MinRemoval)) {
            m_liftEnded = false;
            m_state = 1;
            if (!nearZero)
                m_status = tr(QStringLiteral("Warten. Tara überprüfen"));
        } else if (!m_zeroKnown) {
            m_status = tr(QStringLiteral("Bitte nehmen Sie die Kiste ab und drücken Sie „Tara“."));
        }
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
    if (m_unstored) {
        // Weighing on would add the next box to the series that waits to be stored.
        m_status =
            tr(QStringLiteral("Die Messreihe wurde nicht gespeichert. Bitte drücken Sie „Abschließen“."));
        return;
    }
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
    m_series.net = m_mode == 1 ? m_reference + m_zero - m_tare : recorded;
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
    // Less than an empty pan: the balance was tared on its own key with a load the window cannot know.
    if (stable && m_zeroKnown && w + m_zero < -MinRemoval)
        m_zeroKnown = false;
    if (boxLifted(w)) {
        if (!m_series.weights.isEmpty()) {
            m_liftEnded = true;
            finishSeries(false);
            return;
        }
        if (stable) {
            // No box on the pan (or the balance was just tared): the next box is measured from here.
            m_reference = w;
            m_levels.clear();
            if (m_zeroKnown && w + m_zero > MinRemoval)
                m_status = tr(QStringLiteral(
                    "Die Waage zeigt weniger als das Taragewicht. Bitte prüfen Sie das Taragewicht."));
        }
        return;
    }
    if (!m_zeroKnown && !liftVisible()) {
        // A box lighter than a chick and two cannot be told from a chick by its weight alone.
        m_status = tr(QStringLiteral(
            "Die Waage wurde mit Last tariert. Bitte beenden Sie die Messreihe mit „Abschließen“."));
    }
    if (!stable)
        return;
    if (w - m_reference >= MinRemoval) {
        // Something put on: a box, a lid, a chick put back. Taking it off again records nothing.
        m_levels.append(m_reference);
        m_reference = w;
        m_brutto = grams(w + m_zero);
        updateLabels();
        return;
    }
    const double removal = m_reference - w;
    if (removal <= MinRemoval)
        return;
    for (qsizetype i = m_levels.size() - 1; i >= 0; --i) {
        if (std::abs(w - m_levels[i]) < MinRemoval) {
            m_levels.resize(i);
            m_reference = w;
            m_brutto = grams(w + m_zero);
            updateLabels();
            return;
        }
    }
    if (removal < MaxRemoval) {
        m_levels.clear();
        m_reference = w;
        record(removal);
        return;
    }
    // More than one chick taken out at once: what is taken out next is measured from here.
    while (!m_levels.isEmpty() && m_levels.last() > w)
        m_levels.removeLast();
    m_reference = w;
    m_brutto = grams(w + m_zero);
    updateLabels();
}

bool ChickWeighing::boxLifted(double w) const
{
    // The pan holds less than the empty box. Without a known zero, the reading fell by at least
    // the empty box below the box's weight.
    if (m_zeroKnown)
        return w + m_zero <= m_tare - MinRemoval;
    return liftVisible() && m_reference - w >= m_tare - MinRemoval;
}

void ChickWeighing::record(double measured)
{
    const double weight = hundredths(measured);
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
        finishSeries(false);
    }
    m_state = 4;
}

void ChickWeighing::finish()
{
    finishSeries(true);
    emit changed();
}

void ChickWeighing::finishSeries(bool byOperator)
{
    const int before = m_state;
    m_state = 5;
    if (!storeCurrent()) {
        // The weights stay, so the operator can store them again with "Abschließen". An automatic
        // end is not tried again by every following reading: the error is shown once.
        if (byOperator)
            m_state = before;
        else
            m_unstored = true;
        return;
    }
    m_unstored = false;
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
