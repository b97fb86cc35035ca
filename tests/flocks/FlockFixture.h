#pragma once

#include "DialogResponder.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "data/DayStatistics.h"
#include "data/Tdm.h"

#include <QList>
#include <QString>

// "1000 3000x3" is a weighing of 1000 g and one of 3000 g for three birds.
QList<Weighing> weighings(const QString& text);

// A fresh program home with its data module, a series writer on the same file and a responder
// that answers the program's questions.
struct FlockFixture
{
    FlockFixture();

    int addSeries(int house, const QDateTime& date, const QString& weights, const QString& sn = "1234-5678");
    // One series a day for `days` days from `first`, with weights growing day by day.
    void addDays(int house, const QDate& first, int days, int seriesPerDay = 1, int weightsPerSeries = 5);
    // Writes daily rows straight into `statistic`.
    void addDayRows(int house, const QList<DayRow>& rows);
    int count(const QString& sql) const;
    QVariant value(const QString& sql) const;

    DialogResponder responder;
    TempProgramHome home;
    SeriesFixture fx{home.filePath("korva.db")};
    Tdm dm{home.home()};
};
