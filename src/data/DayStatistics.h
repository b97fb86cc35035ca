#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QVariant>
#include <optional>

// The statistics row of one flock and calendar day in the table `statistic`: every weight of every
// series of the flock stored on that day counts, in grams. A weighing of several birds counts as
// that many birds of the exact per-bird weight value/mt (371 g for two birds: two birds of 185.5 g).
// Deviation, CV and uniformity are computed from the exact weights; the smallest and largest weight
// are kept in whole grams, halves away from zero (the columns smin and smax hold integers).
struct DayRow
{
    QDate date;
    int min = 0; // whole grams, see wholeGrams()
    int max = 0;
    double avg = 0;
    int count = 0;
    double sd = 0;
    double cv = 0;         // per cent
    double uniformity = 0; // per cent
    bool sumUp = false;    // the day has more than one series of the flock
};

// Two decimals, halves away from zero, on the decimal value the double stands for (its 15
// significant digits): 100.175, held as 100.17499999…, gives 100.18. Never gives -0.
double roundTo2(double value);
// numerator / denominator to two decimals, halves away from zero, computed exactly.
double roundedQuotient(qint64 numerator, qint64 denominator);
// Whole grams, halves away from zero: a per-bird weight of 185.5 g is kept as 186 in smin/smax.
int wholeGrams(double grams);
// The average weight of `birds` birds whose weights sum to `grams` (a sum as SQLite gives it), to
// two decimals, halves away from zero: exact for whole grams (scale weights), from the double for
// chick weights with decimals. The daily rows and a series' statistics both show this figure.
double averageGrams(const QVariant& grams, qint64 birds);

// Computes the day's row from the weights of the flock's series. A day with one weight has no
// deviation or CV, a day with an average of at most 1 no uniformity: those stay 0. A day without
// weights has count 0. Query errors throw KorvaError.
DayRow computeDay(const QSqlDatabase& db, int flockId, const QDate& day);

// Computes the day and stores it as the flock's one row of that day (house `house`), replacing
// what the flock had stored for the day; a day without weights keeps no row. Returns the stored
// row.
std::optional<DayRow> storeDay(const QSqlDatabase& db, int flockId, quint32 house, const QDate& day);

// Computes every daily row of every flock again from its weighings, in place: a row keeps its _id,
// house and date and gets its distribution anew. A row whose day has no weighings left keeps its
// figures and counts no bird in any band. Runs in the caller's transaction.
void recomputeStoredDays(const QSqlDatabase& db);

// After weights of the flock's day went away: computes the day again when the flock has a row for
// it, and removes the row when no weights are left. Days without a row stay without one.
void refreshStoredDay(const QSqlDatabase& db, int flockId, const QDate& day);
