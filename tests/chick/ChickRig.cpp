/*
 * Sets up the weighing procedure on a fresh program home. It translates through dm and reads a
 * clock that moves one second each time it is asked for. feed turns a weight into a balance line
 * for evaluateLine, and stored reads every saved series and its numbered weights back from the
 * database.
 */
#include "ChickRig.h"

#include "data/SqlRunner.h"

ChickRig::ChickRig(int mode)
    : weighing(
          store, dm.dialogs(), [this](const QString& t) { return dm.Translator1.Uebersetzen(t); },
          [this] { return now = now.addSecs(1); })
{
    weighing.setMode(mode);
    weighing.setStability(0);
    // Beeps are collected in the order they are emitted, so tests can compare both tone and
    // length.
    QObject::connect(&weighing, &ChickWeighing::beep, [this](int hz, int ms) { beeps.append({hz, ms}); });
}

void ChickRig::feed(double grams, int count, bool stable)
{
    // Two decimals; a trailing 'g' is the stability mark.
    QByteArray line = QByteArray::number(grams, 'f', 2);
    if (stable)
        line += 'g';
    for (int i = 0; i < count; ++i)
        weighing.evaluateLine(line);
}

void ChickRig::zeroUntilReady()
{
    // At most ten empty readings, stopping early once state 3 is reached.
    for (int i = 0; i < 10 && weighing.state() != 3; ++i)
        feed(0.0);
}

QList<ChickRig::StoredSeries> ChickRig::stored() const
{
    QList<StoredSeries> all;
    QSqlQuery series = runSql(dm.con(), {QStringLiteral("SELECT _id, testseries_id, houses_id, dev_sn, date "
                                                        "FROM testseries ORDER BY _id")});
    while (series.next()) {
        // The weights are filled by a second query, per series, in number order.
        StoredSeries s{series.value(0).toLongLong(), series.value(1).toInt(),    series.value(2).toInt(),
                       series.value(3).toString(),   series.value(4).toString(), {}};
        QSqlQuery weights =
            runSql(dm.con(),
                   {QStringLiteral("SELECT number, value FROM measurements WHERE testseries_id = :t "
                                   "ORDER BY number")},
                   {{QStringLiteral(":t"), s.id}});
        while (weights.next())
            s.weights.append({weights.value(0).toInt(), weights.value(1).toDouble()});
        all.append(s);
    }
    return all;
}
