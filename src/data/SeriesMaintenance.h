#pragma once

#include <QList>
#include <QString>

class Tdm;

// The maintenance actions of the main window: deleting series and weighings, the archive
// counters, the database backup and the debug wipe, each with its questions. They ask through
// the dialog service and return whether the data changed, so the window knows to reload.
class SeriesMaintenance
{
public:
    explicit SeriesMaintenance(Tdm& dm) : m_dm(dm) {}

    // The selected series (its _id); nothing without a selection or when it is gone. The question
    // names the series, and Enter answers No. `languageIndex` 1 (German) finishes the second
    // question with "löschen wollen".
    bool deleteSeries(int id, int languageIndex);
    bool deleteWeighing(int seriesId, int measurementId);
    // Asks for the house the selected series belongs to (the question names the series) and moves
    // it there; nothing without a selection, on cancel, or for the house it is in.
    bool moveSeries(int id);
    bool archiveOne();
    bool archiveAll();
    bool backup();

    // Series go with their weighings in one transaction: a failure leaves all of them. Every flock
    // day that loses weights is computed again, and loses its row when no weights are left;
    // flocks and houses stay.
    void DeleteRow(int t);
    void DeleteRows(const QList<int>& ids);
    void DeleteAllDB();
    void DeleteRowMeasure(int t);
    // Puts series `t` under house `house` (1 or more) in one transaction: it leaves its flock's day
    // and joins the new house's flock by its day. Returns the flock it joined, 0 for none. Throws
    // KorvaError for a series that does not exist or house 0.
    int MoveRow(int t, quint32 house);
    // Empties every table but android_metadata and restarts every key counter.
    void wipeAll();
    void ResetTable(const QString& table);

private:
    QString tr(const QString& text) const;

    Tdm& m_dm;
};
