/*
 * Runs balance commands against a BalanceSimulator in order, holding back later ones while a wait
 * is pending. enqueue appends to m_queue and drains it at once unless the single-shot m_wait is
 * running. runQueue stops after any command that starts the timer, and the timer's timeout resumes
 * it. setScript keeps a copy of its list so that repeat can append it to the queue again.
 */
#include "BalanceScript.h"
#include "BalanceSimulator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace ScaleSim {

BalanceScript::BalanceScript(BalanceSimulator& balance, QObject* parent) : QObject(parent), m_balance(balance)
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &BalanceScript::runQueue);
}

QStringList BalanceScript::load(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(file).toStdString());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(
            QStringLiteral("%1: %2 at %3").arg(file, error.errorString()).arg(error.offset).toStdString());
    // A document that is neither an array nor an object with a "steps" array gives an empty list:
    // no commands and no error.
    const QJsonArray steps =
        doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("steps")).toArray();
    QStringList commands;
    for (const QJsonValue& step : steps) {
        if (!step.isString())
            throw std::runtime_error(
                QStringLiteral("%1: every step is a command text").arg(file).toStdString());
        commands.append(step.toString());
    }
    return commands;
}

void BalanceScript::enqueue(const QStringList& commands)
{
    m_queue.append(commands);
    // While a wait runs, new commands only join the queue, behind any that are already held back.
    if (!m_wait.isActive())
        runQueue();
}

void BalanceScript::setScript(const QStringList& commands)
{
    m_script = commands;
    enqueue(commands);
}

void BalanceScript::runQueue()
{
    // m_wait is checked again after every command, because a wait command starts it and must stop
    // the draining there.
    while (!m_queue.isEmpty() && !m_wait.isActive())
        run(m_queue.takeFirst());
}

void BalanceScript::run(const QString& command)
{
    // simplified() collapses runs of whitespace, so "  place   42 " splits into two words.
    const QStringList words = command.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words[0].startsWith(QLatin1Char('#')))
        return;
    QList<double> numbers;
    // Every argument must parse as a number; the first bad one reports a problem and the whole
    // command is skipped, for example "place 4x2: 4x2 is no number".
    for (qsizetype i = 1; i < words.size(); ++i) {
        bool ok = false;
        numbers.append(words[i].toDouble(&ok));
        if (!ok) {
            emit problem(QStringLiteral("%1: %2 is no number").arg(command, words[i]));
            return;
        }
    }
    const QString& verb = words[0];
    // done turns false only when lift, take or liftbox finds nothing to remove.
    bool done = true;
    // Each verb needs the right count of numbers; "place" with no weight or "wait -1" falls
    // through to unknown command. A wait takes seconds, so "wait 1.5" runs the timer for 1500 ms.
    if (verb == QLatin1String("place") && numbers.size() == 1)
        m_balance.place(numbers[0]);
    else if (verb == QLatin1String("lift") && numbers.size() <= 1)
        done = numbers.isEmpty() ? m_balance.lift() : m_balance.lift(numbers[0]);
    else if (verb == QLatin1String("box") && !numbers.isEmpty())
        m_balance.placeBox(numbers[0], numbers.mid(1));
    else if (verb == QLatin1String("take") && numbers.isEmpty())
        done = m_balance.takeFromBox();
    else if (verb == QLatin1String("liftbox") && numbers.isEmpty())
        done = m_balance.liftBox();
    else if (verb == QLatin1String("clear") && numbers.isEmpty())
        m_balance.clear();
    else if (verb == QLatin1String("tare") && numbers.isEmpty())
        m_balance.tare();
    else if (verb == QLatin1String("wait") && numbers.size() == 1 && numbers[0] >= 0)
        m_wait.start(int(numbers[0] * 1000));
    else if (verb == QLatin1String("repeat") && numbers.isEmpty())
        m_queue.append(m_script);
    else if (verb == QLatin1String("quit") && numbers.isEmpty())
        emit quitRequested();
    else {
        emit problem(QStringLiteral("%1: unknown command").arg(command));
        return;
    }
    // A known command that changed nothing is still reported, but only as a problem.
    if (!done)
        emit problem(QStringLiteral("%1: nothing there to take").arg(command));
}

} // namespace ScaleSim
