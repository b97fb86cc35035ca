/*
 * Uploads unsent test series and their weights. unsentSeries reads all rows with send = 0.
 * sendDataTestseries posts each header to insert_testseries and passes the service's LastID to
 * sendWebsitemeasurements. That method posts the weights in batches of BatchSize to
 * insert_measurements_array and marks the local series with SendCheck only when every batch was
 * accepted. fail both records a message in the summary and shows it, and the URL and password are
 * read once in the constructor.
 */
#include "CloudUpload.h"

#include "CloudClient.h"
#include "CloudSettings.h"
#include "StoredTime.h"
#include "UploadProgress.h"
#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "tmyjson.h"
#include "tmyjsonlist.h"

#include <QSqlRecord>
#include <cmath>

// id is the local _id, which selects the weights and is marked sent. The other fields go into the
// header unchanged.
struct CloudUpload::Series
{
    int id;
    qint64 testseries_id;
    qint64 houses_id;
    QString date;
    QString dev_sn;
    qint64 utc;
    qint64 timezone;
};

namespace {

// Text the store holds in no known date form is sent as it stands.
QString sqlText(const QVariant& stored)
{
    // An empty result means the stored value was in no recognised date form.
    const QString text = storedDateTimeText(stored);
    return text.isEmpty() ? stored.toString() : text;
}

std::vector<CloudUpload::Series> unsentSeries(const QSqlDatabase& db);

} // namespace

CloudUpload::CloudUpload(Tdm& dm, CloudClient& client, UploadProgress& progress)
    : m_dm(dm), m_client(client), m_progress(progress)
{
    const CloudSettings settings(dm.settings());
    m_url = settings.GetUrl(CloudSettings::IngestUrl);
    m_password = settings.GetPw();
}

QString CloudUpload::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void CloudUpload::fail(const QString& message)
{
    // Failures are collected for the summary and shown at once, so the walk is not stopped by
    // them.
    m_summary.failures << message;
    m_dm.dialogs().ShowMessage(message);
}

QString CloudUpload::post(const QString& procedure, const QString& json)
{
    return m_client.post(m_url, m_password, procedure, json);
}

QString CloudUpload::header(const Series& series, const QString& houseKey) const
{
    tmyjson j;
    j.addInt(QStringLiteral("dev_testseries_id"), series.testseries_id);
    // The key differs by caller: "house_id" for the upload and "houses_id" for the debug test.
    j.addInt(houseKey, series.houses_id);
    j.addString(QStringLiteral("date"), series.date);
    j.addString(QStringLiteral("dev_sn"), series.dev_sn);
    j.addInt(QStringLiteral("UTC"), series.utc);
    j.addInt(QStringLiteral("timezone"), series.timezone);
    return j.ToString();
}

namespace {

std::vector<CloudUpload::Series> unsentSeries(const QSqlDatabase& db)
{
    // Read completely before anything is marked, so marking never disturbs the walk.
    QSqlQuery q = runSql(db, {QStringLiteral("SELECT * from testseries"), QStringLiteral("WHERE send = 0")});
    std::vector<CloudUpload::Series> list;
    while (q.next()) {
        // The date is cut to its first ten characters, the date part of a text in the form
        // YYYY-MM-DD hh:mm:ss.
        list.push_back(
            {q.value(QStringLiteral("_id")).toInt(), q.value(QStringLiteral("testseries_id")).toLongLong(),
             q.value(QStringLiteral("houses_id")).toLongLong(),
             sqlText(q.value(QStringLiteral("date"))).left(10), q.value(QStringLiteral("dev_sn")).toString(),
             q.value(QStringLiteral("UTC")).toLongLong(), q.value(QStringLiteral("timezone")).toLongLong()});
    }
    return list;
}

} // namespace

bool CloudUpload::sendDataTestseries(bool& nodata)
{
    const std::vector<Series> series = unsentSeries(m_dm.con());
    // The maximum counts all series, but advance is called only for series whose header was
    // accepted.
    m_progress.setMaximum(int(series.size()));
    nodata = series.empty();
    m_summary.nodata = nodata;
    // With nothing to send, the bar is filled and the call reports success.
    if (nodata) {
        m_progress.setFull();
        return true;
    }
    bool result = true;
    for (const Series& s : series) {
        m_progress.showPanel();
        const tmyjson answer(
            post(QStringLiteral("insert_testseries"), header(s, QStringLiteral("house_id"))));
        // An answer without these members stops the upload with the reader's error.
        const qint64 accepted = answer.getInteger(QStringLiteral("Result"));
        const qint64 lastId = answer.getInteger(QStringLiteral("LastID"));
        const QString error = answer.getString(QStringLiteral("error"));
        if (!error.isEmpty()) {
            fail(tr(QStringLiteral("Error beim Einlesen der Header")));
            result = false;
        } else if (accepted == 1) {
            int measurementnumber = 0;
            if (!sendWebsitemeasurements(s.id, measurementnumber, lastId))
                result = false;
            // Advances even when the weights failed, since the header was accepted.
            m_progress.advance();
        } else {
            fail(tr(QStringLiteral("Fehler beim Einlesen der Header")));
            result = false;
        }
    }
    return result;
}

bool CloudUpload::sendWebsitemeasurements(int testseries, int& measurementnumber, qint64 lastid)
{
    const SqlParams params{{QStringLiteral(":testseriesnumber"), testseries}};
    QSqlQuery count = runSql(m_dm.con(),
                             {QStringLiteral("select Count(*) as cntv from measurements"),
                              QStringLiteral("WHERE testseries_id = :testseriesnumber")},
                             params);
    // The count lets the final partial batch go out as soon as the last row is read; a failed
    // count gives 0.
    const int n = count.next() ? count.value(0).toInt() : 0;

    QSqlQuery q;
    // A failing weight query is reported and returns false, so the series stays unsent.
    try {
        q = runSql(m_dm.con(),
                   {QStringLiteral("Select testseries_id,value, timestamp, mt,number from measurements"),
                    QStringLiteral("WHERE testseries_id = :testseriesnumber")},
                   params);
    } catch (const KorvaError& e) {
        fail(e.message());
        return false;
    }

    bool allAccepted = true;
    tmyjsonlist batch;
    int read = 0;
    // The batch is cleared whether it was accepted or not. Only accepted batches add their size to
    // the summary's weights.
    const auto postBatch = [&] {
        const tmyjson answer(post(QStringLiteral("insert_measurements_array"), batch.ToString()));
        const qint64 accepted = answer.getInteger(QStringLiteral("Result"));
        const QString error = answer.getString(QStringLiteral("Error"));
        if (!error.isEmpty() || accepted != 1) {
            fail(tr(QStringLiteral("Fehler beim Einlesen der Messungen")));
            allAccepted = false;
        } else {
            m_summary.weights += batch.Count();
        }
        batch.clear();
    };
    // After a batch the service refused, the series is sent again whole by the next upload.
    while (allAccepted && q.next()) {
        tmyjson w;
        w.addInt(QStringLiteral("testseries_id"), lastid);
        // Truncates toward zero: 12.9 becomes 12 and -3.7 becomes -3.
        w.addInt(QStringLiteral("value"), qint64(std::trunc(q.value(1).toDouble())));
        w.addInt(QStringLiteral("mt"), q.value(3).toLongLong());
        w.addString(QStringLiteral("timestamp"), sqlText(q.value(2)));
        w.addToList(batch);
        measurementnumber = q.value(4).toInt();
        ++read;
        m_progress.working();
        // With n = 250 the batches go out after rows 100, 200 and 250.
        if (batch.Count() == BatchSize || read == n)
            postBatch();
    }
    if (allAccepted && batch.Count() > 0) // rows beyond the count read before
        postBatch();

    // A series without weights is complete once its header was accepted.
    if (allAccepted) {
        // Marks the local _id, not the service's lastid.
        m_dm.SendCheck(testseries);
        ++m_summary.series;
    }
    return allAccepted;
}

void CloudUpload::sendTestHeaders()
{
    // The result of sendWebsitemeasurements is not used here; its failures still reach the summary
    // through fail.
    for (const Series& s : unsentSeries(m_dm.con())) {
        try {
            const tmyjson answer(
                post(QStringLiteral("insert_testseries"), header(s, QStringLiteral("houses_id"))));
            if (answer.getInteger(QStringLiteral("Result")) == 1) {
                int measurementnumber = 0;
                sendWebsitemeasurements(s.id, measurementnumber, answer.getInteger(QStringLiteral("LastID")));
            }
        } catch (const KorvaError& e) {
            fail(e.message());
        }
    }
}
