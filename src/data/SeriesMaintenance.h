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
    // Empties every table but android_metadata and restarts every key counter.
    void wipeAll();
    void ResetTable(const QString& table);

private:
    QString tr(const QString& text) const;

    Tdm& m_dm;
};
