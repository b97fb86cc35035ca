/*
 * Copies unsent local series to the server. transfer reads all unsent series first, then for each
 * one runs serverSeries (look up by index_id and dev_sn, or insert) and insertWeights inside a
 * single server transaction, and collects the local ids in m_committed. markCommitted then calls
 * SendCheck for them in one local transaction, every MarkEveryMs milliseconds and at the end.
 * Prepared statements are kept in members and reused across series, and MarkOnExit makes sure
 * committed series are marked even when an exception ends the loop.
 */
#include "ServerTransfer.h"

#include "StoredTime.h"
#include "UploadProgress.h"
#include "WeightBlockInsert.h"
#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    // Prepared afresh on each call, unlike the member statements.
    if (!q.prepare(sql))
        throw KorvaError(q.lastError().text());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw KorvaError(q.lastError().text());
    return q;
}

QVariant serverDateTime(const QVariant& stored)
{
    const QString text = storedDateTimeText(stored);
    // An empty stored time is written as SQL NULL, which the DATETIME NULL column allows.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

ServerTransfer::ServerTransfer(Tdm& dm, const QSqlDatabase& server, UploadProgress& progress)
    : m_dm(dm), m_server(server), m_findSeries(server), m_numbers(server), m_progress(progress)
{
}

ServerTransfer::~ServerTransfer() = default;

QSqlQuery& ServerTransfer::prepared(QSqlQuery& query, const QString& sql)
{
    // Prepares only when the statement holds a different text, so after the first series the same
    // prepared statement is simply run again.
    if (query.lastQuery() != sql && !query.prepare(sql))
        throw KorvaError(query.lastError().text());
    return query;
}

namespace {

void run(QSqlQuery& query, const QVariantList& values)
{
    // Positional binding: values[0] goes to the first "?".
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        throw KorvaError(query.lastError().text());
}

} // namespace

void ServerTransfer::createTables()
{
    // The unique key on (index_id, dev_sn) is the one serverSeries looks a series up by.
    exec(m_server, QStringLiteral("CREATE TABLE IF NOT EXISTS testseries ("
                                  " testseries_id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,"
                                  " houses_id BIGINT, date DATETIME NULL, dev_sn VARCHAR(64) NOT NULL,"
                                  " utc BIGINT, timezone INT, index_id BIGINT NOT NULL,"
                                  " UNIQUE KEY series_of_scale (index_id, dev_sn)"
                                  ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
    // The primary key (testseries_id, number) matches the duplicate check of insertWeights.
    exec(m_server, QStringLiteral("CREATE TABLE IF NOT EXISTS measurements ("
                                  " testseries_id BIGINT NOT NULL, value BIGINT, timestamp DATETIME NULL,"
                                  " mt INT, number INT NOT NULL,"
                                  " PRIMARY KEY (testseries_id, number)"
                                  ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
}

bool ServerTransfer::transfer(bool& nodata)
{
    // Read completely before anything is marked, so marking never disturbs the walk.
    QList<QSqlRecord> unsent;
    {
        QSqlQuery q = runSql(m_dm.con(),
                             {QStringLiteral("SELECT * from testseries"), QStringLiteral("WHERE send = 0")});
        while (q.next())
            unsent << q.record();
    }
    m_progress.setMaximum(int(unsent.size()));
    nodata = unsent.isEmpty();
    m_summary.nodata = nodata;
    if (nodata) {
        // Nothing to send: progress is shown complete without opening the panel.
        m_progress.setFull();
        return true;
    }
    m_progress.showPanel();
    // What the server committed is marked also when a later series fails.
    struct MarkOnExit
    {
        ServerTransfer& transfer;
        ~MarkOnExit()
        {
            try {
                transfer.markCommitted();
            } catch (...) {
                // Left unmarked, those series are sent again next time and found complete.
            }
        }
    } markOnExit{*this};
    QElapsedTimer sinceMark;
    sinceMark.start();
    for (const QSqlRecord& series : unsent) {
        const int localId = series.value(QStringLiteral("_id")).toInt();
        // If the transaction throws, localId is not added, and the exception leaves the loop
        // through MarkOnExit.
        inTransaction(m_server, [&] { insertWeights(serverSeries(series), localId); });
        // Marked only once the server has committed all of it, a few times a second at most.
        m_committed << localId;
        ++m_summary.series;
        m_progress.advance();
        // With series taking 100 ms each, about every fifth series triggers a local commit.
        if (sinceMark.elapsed() >= MarkEveryMs) {
            markCommitted();
            sinceMark.restart();
        }
    }
    markCommitted();
    return true;
}

void ServerTransfer::markCommitted()
{
    if (m_committed.isEmpty())
        return;
    inTransaction(m_dm.con(), [&] {
        for (const int localId : std::as_const(m_committed))
            m_dm.SendCheck(localId);
    });
    m_committed.clear();
}

qint64 ServerTransfer::serverSeries(const QSqlRecord& local)
{
    // The local testseries_id is the scale's series number; on the server it is stored as
    // index_id, while testseries_id there is the server's own key.
    const QVariant number = local.value(QStringLiteral("testseries_id"));
    const QString sn = local.value(QStringLiteral("dev_sn")).toString();
    QSqlQuery& found =
        prepared(m_findSeries,
                 QStringLiteral("SELECT testseries_id FROM testseries WHERE index_id = ? AND dev_sn = ?"));
    run(found, {number, sn});
    if (found.next())
        return found.value(0).toLongLong();
    QSqlQuery inserted =
        exec(m_server,
             QStringLiteral("INSERT INTO testseries (houses_id, date, dev_sn, utc, timezone, index_id)"
                            " VALUES (?, ?, ?, ?, ?, ?)"),
             {local.value(QStringLiteral("houses_id")), serverDateTime(local.value(QStringLiteral("date"))),
              sn, local.value(QStringLiteral("UTC")), local.value(QStringLiteral("timezone")), number});
    // The new AUTO_INCREMENT key of the server row.
    return inserted.lastInsertId().toLongLong();
}

void ServerTransfer::insertWeights(qint64 serverId, int localId)
{
    // The numbers the server already has for this series, so a resumed series adds only the rest.
    QSet<qint64> present;
    QSqlQuery& have =
        prepared(m_numbers, QStringLiteral("SELECT number FROM measurements WHERE testseries_id = ?"));
    run(have, {serverId});
    while (have.next())
        present.insert(have.value(0).toLongLong());

    QSqlQuery q = runSql(m_dm.con(),
                         {QStringLiteral("Select value, timestamp, mt, number from measurements"),
                          QStringLiteral("WHERE testseries_id = :t"), QStringLiteral("ORDER BY number")},
                         {{QStringLiteral(":t"), localId}});
    if (!m_insertBlock)
        m_insertBlock = std::make_unique<WeightBlockInsert>(m_server, RowsPerInsert);
    WeightBlockInsert& block = *m_insertBlock;
    int rows = 0;
    const auto flush = [&] {
        if (rows == 0)
            return;
        block.execute(rows);
        m_summary.weights += rows;
        rows = 0;
        m_progress.working();
    };
    while (q.next()) {
        const qint64 number = q.value(3).toLongLong();
        // A number twice in the local series is the same weight, as on the server.
        if (present.contains(number))
            continue;
        present.insert(number);
        // The weight is cut toward zero, so 12.9 becomes 12 and -3.7 becomes -3.
        block.set(rows, serverId, qint64(std::trunc(q.value(0).toDouble())), storedDateTimeText(q.value(1)),
                  q.value(2), number);
        // With 2500 new weights the block runs at 1000 and 2000, and the final flush sends the
        // last 500.
        if (++rows == RowsPerInsert)
            flush();
    }
    flush();
}
