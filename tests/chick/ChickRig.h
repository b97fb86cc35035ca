#pragma once

#include "DialogResponder.h"
#include "TempProgramHome.h"
#include "chick/ChickSeriesStore.h"
#include "chick/ChickWeighing.h"
#include "data/Tdm.h"

#include <QList>
#include <QPair>

// The weighing procedure on a fresh program home, with a clock that moves one second per look and a
// ds8 balance whose own stability mark decides (N = 0), so each line is one reading.
struct ChickRig
{
    explicit ChickRig(int mode = 0);

    // `count` lines of the weight, with the stability mark when `stable`.
    void feed(double grams, int count = 1, bool stable = true);
    // Empty pan until the procedure waits for chicks.
    void zeroUntilReady();

    struct StoredSeries
    {
        qint64 id;
        int number;
        int house;
        QString device;
        QString date;
        QList<QPair<int, double>> weights; // number, value
    };
    QList<StoredSeries> stored() const;

    TempProgramHome home;
    DialogResponder responder;
    Tdm dm{home.home()};
    ChickSeriesStore store{dm.con()};
    QDateTime now{QDate(2026, 12, 14), QTime(9, 30)};
    ChickWeighing weighing;
    QList<QPair<int, int>> beeps;
};
