#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace ScaleSim {

class BalanceSimulator;

// What happens on the simulated balance's pan, one command a line, from a file or typed in:
//
//   place 42.37          a chick of 42.37 g onto the pan
//   lift [42.37]         the last chick placed (or the one of that weight) off the pan
//   box 150 41.2 39.8 …  a box of 150 g holding chicks of the given weights onto the pan
//   take                 one chick out of the box
//   liftbox              the box off the pan
//   clear                everything off the pan
//   tare                 tare, as the byte 't' does
//   wait 1.5             let 1.5 s pass before the next command
//   repeat               run the script file again from its first command (endless demos)
//   quit                 end the simulator
//
// A JSON script file holds the same commands as an array of strings, or as {"steps": [...]}.
// Blank lines and lines starting with '#' are skipped.
class BalanceScript : public QObject
{
    Q_OBJECT

public:
    explicit BalanceScript(BalanceSimulator& balance, QObject* parent = nullptr);

    // The commands of a JSON file; throws std::runtime_error when it is not one.
    static QStringList load(const QString& file);

    // Queues commands; they run in order, a wait holding back the ones after it.
    void enqueue(const QStringList& commands);
    // The commands of the script file: queued now, and again on each "repeat".
    void setScript(const QStringList& commands);
    bool idle() const { return m_queue.isEmpty() && !m_wait.isActive(); }

signals:
    // A command that could not be carried out, with the reason.
    void problem(const QString& text);
    void quitRequested();

private:
    void runQueue();
    void run(const QString& command);

    BalanceSimulator& m_balance;
    QStringList m_queue;
    QStringList m_script;
    QTimer m_wait;
};

} // namespace ScaleSim
