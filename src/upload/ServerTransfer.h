#pragma once

#include "UploadSummary.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

class Tdm;
class UploadProgress;
class WeightBlockInsert;

// Copies every unsent series with its weights to the server database and marks it sent. Each
// series goes in one transaction; a series already on the server is found by its scale's series
// number (index_id) and serial number, a weight by its series and number, so a repeated or
// interrupted transfer never adds anything twice. Database errors throw KorvaError and stop it.
class ServerTransfer
{
public:
    // Rows per INSERT statement.
    static constexpr int RowsPerInsert = 1000;
    static constexpr int MarkEveryMs = 500;

    ServerTransfer(Tdm& dm, const QSqlDatabase& server, UploadProgress& progress);
    ~ServerTransfer();

    // Creates the server's tables when they are missing.
    void createTables();
    // True when everything was transferred; `nodata` true when nothing was to be sent.
    bool transfer(bool& nodata);

    const UploadSummary& summary() const { return m_summary; }

private:
    qint64 serverSeries(const QSqlRecord& local);
    void insertWeights(qint64 serverId, int localId);
    // Marks the series the server has committed as sent, in one local transaction.
    void markCommitted();

    QSqlQuery& prepared(QSqlQuery& query, const QString& sql);

    Tdm& m_dm;
    QSqlDatabase m_server;
    // Statements prepared once per transfer: preparing a 1000-row INSERT costs the server more
    // than running it.
    QSqlQuery m_findSeries;
    QSqlQuery m_numbers;
    std::unique_ptr<WeightBlockInsert> m_insertBlock;
    UploadProgress& m_progress;
    UploadSummary m_summary;
    // Committed on the server, not yet marked here. Marking each series at once would cost a local
    // commit (and its disk syncs) per series; a series sent again after a crash in between is found
    // on the server with all its weights and adds nothing.
    QList<int> m_committed;
};
