#pragma once

#include "BalanceLine.h"
#include "ChickSeries.h"
#include "StabilityFilter.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class ChickSeriesStore;
class MessageDialogs;

// The weighing procedure of the chick weighing window, without a widget: it is driven by timer ticks
// and received balance lines, guides the operator through status texts and beeps, records the
// weights of the current series and stores each finished series.
//
// Modes: 0 weighs the chicks one by one on the pan; 1 weighs a box of chicks and records each chick
// taken out of it (the drop of the weight); 2 only shows the balance.
//
// The box method needs to know when the box is lifted: the pan then holds less than the empty box
// ("Taragewicht"). What the pan holds is the reading plus the load the balance was tared at. The
// window knows that load from its own "Tara" (the load at the moment the balance took the tare); a
// balance tared on its own key with a load shows itself by reading clearly less than zero. Then the
// box counts as lifted when the reading falls by at least the empty box below the box's last weight,
// and the empty pan after that lift is the zero again.
class ChickWeighing : public QObject
{
    Q_OBJECT

public:
    using Translate = std::function<QString(const QString&)>;
    using Clock = std::function<QDateTime()>;

    // Ticks of 100 ms the procedure waits for a stable empty pan before it starts again.
    static constexpr int Countdown = 50;
    static constexpr double MinRemoval = 5.0;
    static constexpr double MaxRemoval = 60.0;
    static constexpr int MaxSeries = 1000;
    // Ticks the balance gets to take a tare the window sent before its readings count again.
    static constexpr int TareWait = 50;

    ChickWeighing(ChickSeriesStore& store, const MessageDialogs& dialogs, Translate translate,
                  Clock clock = &QDateTime::currentDateTime, QObject* parent = nullptr);

    void setBalanceType(BalanceType type) { m_type = type; }
    BalanceType balanceType() const { return m_type; }
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    // N = 0 trusts the balance's own mark; 1…32 uses the window's filter over N readings.
    void setStability(int n);
    int stability() const { return m_stability; }
    // The filter restarts over the new N with the next line.
    void requestStabilityReset(int n);

    // The two entry fields "Taragewicht" and "Herde"; a text that is no number leaves the field as
    // it was and returns false.
    bool setTareText(const QString& text);
    bool setHouseText(const QString& text);
    const QString& tareText() const { return m_tareText; }
    const QString& houseText() const { return m_houseText; }

    // Back to the start, as when the window opens: state 0, series number 1, an empty log. Weights
    // that could not be stored stay, so "Abschließen" can store them.
    void restart();
    // One 100 ms tick.
    void tick();
    // One received line (the accepted characters up to the line feed). False when it was ignored.
    bool evaluateLine(const QByteArray& line);
    // "Abschließen": stores the current series as it is and starts the next one. If storing fails,
    // the weights stay for the next "Abschließen".
    void finish();
    // The window sent the tare byte: readings wait until the balance shows a stable zero (or
    // TareWait ticks have passed), and the load it was tared at becomes the pan's zero.
    void tareSent();
    // The debug button: stores `count` series of random weights, numbered 1…count.
    void storeTestSeries(int count);

    // The link's own news ("Waage nicht gefunden" …) replaces the status line; no weight is shown
    // while the balance is silent.
    void linkSilent(const QString& text);

    int state() const { return m_state; }
    int stateCountdown() const { return m_countdown; }
    int seriesNumber() const { return m_seriesNumber; }
    const ChickSeries& series() const { return m_series; }
    double reference() const { return m_reference; }
    // The load the balance reads as zero, and whether the window knows it (see above).
    double zeroLoad() const { return m_zero; }
    bool zeroKnown() const { return m_zeroKnown; }
    // A series ended by lifting the box could not be stored: it waits for "Abschließen".
    bool unstored() const { return m_unstored; }

    const QString& status() const { return m_status; }
    const QString& liveWeight() const { return m_live; }
    const QString& brutto() const { return m_brutto; }
    const QString& net() const { return m_net; }
    const QString& average() const { return m_average; }
    const QStringList& log() const { return m_log; }

signals:
    // Any shown text changed.
    void changed();
    void beep(int frequency, int milliseconds);
    void logged(const QString& line);
    void seriesStored(qint64 id);

private:
    void step(double w, bool stable);
    void stepPrompt(double w, bool stable);
    bool fieldsFilled() const;
    void readFields();
    void updateLabels();
    void recordMode0(double w, bool stable);
    void recordMode1(double w, bool stable);
    bool boxLifted(double w) const;
    bool liftVisible() const { return m_tare - MinRemoval >= MaxRemoval; }
    void applyTare();
    void record(double weight);
    void finishSeries(bool byOperator);
    bool storeCurrent();
    void nextSeries();
    void addLog(const QString& line);
    QString tr(const QString& text) const { return m_translate(text); }

    ChickSeriesStore& m_store;
    const MessageDialogs& m_dialogs;
    Translate m_translate;
    Clock m_clock;

    BalanceType m_type = BalanceType::Ds8;
    int m_mode = 1;
    int m_stability = 10;
    StabilityFilter m_filter;
    bool m_resetPending = false;

    QString m_tareText;
    QString m_houseText;
    double m_tare = 0.0;
    int m_house = 0;

    int m_state = 0;
    int m_countdown = Countdown;
    double m_reference = 0.0;
    // Mode 1: the references before something was put on the box, newest last; taking it off again
    // returns to one of them and records nothing. A recorded chick clears them.
    QList<double> m_levels;
    double m_zero = 0.0;
    bool m_zeroKnown = true;
    bool m_liftEnded = false;
    bool m_tarePending = false;
    int m_tareTicks = 0;
    double m_tareShift = 0.0;
    double m_lastStable = 0.0;
    bool m_unstored = false;
    bool m_startBeepDone = false;
    bool m_promptBeeped = false;
    bool m_startDateSet = false;

    int m_seriesNumber = 1;
    ChickSeries m_series;

    QString m_status = QStringLiteral("Start");
    QString m_live = QStringLiteral("    keinGewicht");
    QString m_brutto;
    QString m_net;
    QString m_average;
    QStringList m_log;
};
