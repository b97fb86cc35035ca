#pragma once

#include "RawPty.h"

#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <optional>

class QSocketNotifier;

namespace ScaleSim {

// A laboratory balance for chick weighing on a pseudo-terminal: it streams one weight line after
// another at a set rate, in the "ds8" format ("    42.37 g", the unit only while stable) or the "ewj"
// format ("ST,+0042.37  g", "US,…" while settling). After every change of its load the reading wobbles
// round the new weight for a while before it settles. A byte 't' from the program tares it.
//
// Everything runs on the caller's event loop, so a test can drive the balance and the program in one
// thread.
class BalanceSimulator : public QObject
{
    Q_OBJECT

public:
    enum class Format { Ds8, Ewj };

    explicit BalanceSimulator(Format format = Format::Ds8, QObject* parent = nullptr);
    ~BalanceSimulator() override;

    // Lines per second (1 to 100).
    void setRate(int linesPerSecond);
    // Lines of wobble after each change of the load; 0 settles at once.
    void setSettleLines(int lines) { m_settleLines = lines; }
    // Largest wobble right after a change, in grams; an unsettled reading is off by at least 0.25 g.
    void setNoise(double grams) { m_noise = grams; }
    void setSeed(quint32 seed) { m_random.seed(seed); }
    // While running, the map file binds COM<com> to the balance's device.
    void setPortMap(const QString& file, int com) { m_line.setPortMap(file, com); }

    bool start();
    void stop();
    bool isRunning() const { return m_line.isOpen(); }
    QString slavePath() const { return m_line.slavePath(); }
    QString errorString() const { return m_line.errorString(); }

    // The pan. A chick put on the pan directly, taken off again (the last one put on, or the one of
    // the given weight); a box of chicks put on, one chick taken out of it, the box lifted.
    void place(double grams);
    bool lift(std::optional<double> grams = std::nullopt);
    void placeBox(double tare, const QList<double>& chicks);
    bool takeFromBox();
    bool liftBox();
    // Everything off the pan.
    void clear();
    // What the display shows from now on counts from the present load.
    void tare();

    // The settled reading the balance is heading for.
    double target() const { return load() - m_zero; }
    bool settled() const { return m_settleLeft == 0; }
    int taresReceived() const { return m_taresReceived; }
    qint64 linesSent() const { return m_linesSent; }

signals:
    void lineSent(const QByteArray& line);

private:
    double load() const;
    void changed();
    void sendLine();
    void readInput();
    QByteArray format(double grams, bool stable) const;

    Format m_format;
    QTimer m_lineTimer;
    QRandomGenerator m_random{1};
    int m_settleLines = 8;
    double m_noise = 3.0;
    int m_settleLeft = 0;

    QList<double> m_chicks;          // directly on the pan
    std::optional<double> m_boxTare; // a box on the pan
    QList<double> m_boxChicks;
    double m_zero = 0.0;
    int m_taresReceived = 0;
    qint64 m_linesSent = 0;

    Pty::RawPty m_line{B9600};
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace ScaleSim
