#pragma once

#include "PageDecoder.h"
#include "ScaleProtocol.h"
#include "ScaleSession.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

class ScaleLink;
class Tdm;

// A row of the series list the scale sent: one series the database does not hold yet.
struct SeriesListRow
{
    SeriesListRecord record;
    QDateTime zeitstempel; // local start: UTC plus the series' zone hours
};

// What a read-out stored, for the windows and for scale-cli.
struct StoredSeries
{
    quint32 rowId;
    int testseries_id;
    quint32 house;
    QDateTime date;
    int weighings;
};

// The read-out of a scale: open its port, identify it and check its firmware (through the scale
// session), get the list of series the database lacks, ask the user, then read every chosen series
// page by page and store it. It knows no widgets: questions go through the dialog service, and the
// window only shows the state kept here.
class ReadoutFlow : public QObject
{
    Q_OBJECT

public:
    enum class Result {
        Running,
        Stored,
        NothingNew,
        NoSeries,
        Declined,
        NotFound,
        NoPermission,
        PortInUse, // another program holds the port; deniedDevice() names it
        Interrupted,
        // A series was read but could not be stored (a full disk, a file locked too long): the
        // read-out stopped there; failure() says which series and why.
        NotStored,
        // The flow ended on an error no step handles; failure() holds its text.
        Failed,
        Debug
    };

    ReadoutFlow(Tdm& dm, ScaleLink& link, QObject* parent = nullptr);

    // The flow of one showing of the read-out window, from opening the port to step 31 (stays
    // open, debug mode) or 99 (closes). Returns when it has ended or was aborted.
    void activate();
    // The window closes: the port is closed and the state of this read-out is forgotten.
    void close();
    // Ends the flow at its next wait (the user closed the window).
    void abort();

    bool debugMode = false;
    // Set for the first read-out of a program run; the update note of old firmware shows only then.
    bool firstReadout = true;
    // A port to use instead of the `comport` setting (scale-cli --port).
    QString portOverride;

    int step() const { return m_step; }
    Result result() const { return m_result; }
    // What went wrong with NotStored and Failed, as shown to the user.
    const QString& failure() const { return m_failure; }
    // With NoPermission: the device this user may not open and the group that owns it; with
    // PortInUse the device another program holds.
    const QString& deniedDevice() const { return m_deniedDevice; }
    const QString& deniedGroup() const { return m_deniedGroup; }
    bool closeRequested() const { return m_closeRequested; }
    // The conversation with the scale: serial number, version, parameters, clock, port search.
    ScaleSession& session() { return m_session; }
    const QString& serialNumber() const { return m_session.serialNumber(); }
    const QString& statusLine() const { return m_statusLine; }
    const QString& infoLine() const { return m_infoLine; }
    const QString& versionLabel() const { return m_versionLabel; }
    const QString& debugLabel() const { return m_debugLabel; }
    const QList<SeriesListRow>& listRows() const { return m_listRows; }
    const QList<WeightRow>& weightRows() const { return m_decoder.rows(); }
    const QStringList& listTrace() const { return m_listTrace; }
    const QStringList& pageTrace() const { return m_pageTrace; }
    const QList<StoredSeries>& stored() const { return m_stored; }
    int newSeriesCount() const { return m_newSeriesCount; }
    bool listComplete() const { return m_listComplete; }
    // Milliseconds the flow waited unconditionally (the fixed pauses between its steps).
    qint64 fixedWaitMs() const { return m_session.fixedWaitMs(); }

    // Operations the debug panel uses as well.
    bool headerfound();
    bool headerfoundVersion();
    void GetMessdaten(int row);
    // Stores the series of list row `row`; false when it could not be stored (failure() says why).
    bool Safedaten(int row);
    bool safe_and_getdaten();
    bool safe_and_getdaten_since_date(const QDateTime& date);
    void statuszero();

    // Reads a date typed by the user: the short date of the system, ISO or dotted forms.
    static QDateTime parseEnteredDate(const QString& text);

Q_SIGNALS:
    void changed();
    void finished();

private:
    void runStep();
    void stepCommunicationError();
    void stepNoPermission();
    void stepPortInUse();
    void stepDecide();
    void stepNewScale();
    void stepStore(bool stored);
    void stepNotStored();
    // Asks for the list of series from time `from` on; `again` adds a second request to the round,
    // whose records are merged into the first list.
    void requestList(quint32 from, bool again = false);
    bool waitForList();
    bool storeRows(const QList<int>& rows);
    void onListTelegram(const QByteArray& payload);
    void onPage(const QByteArray& payload);
    bool listed(quint16 id) const;
    void setStatusLine(const QString& text);
    QString versionCaption() const;
    void sleep(int ms) { m_session.sleep(ms); }
    QString tr(const QString& text) const;

    Tdm& m_dm;
    ScaleLink& m_link;
    ScaleSession m_session;
    PageDecoder m_decoder;
    int m_step = 0;
    Result m_result = Result::Running;
    QString m_failure;
    // The list's look-ups in the database failed; the flow ends with this text.
    QString m_listError;
    bool m_closeRequested = false;
    QString m_deniedDevice;
    QString m_deniedGroup;
    qint64 m_fortnightBack = 0;
    QDateTime m_newestStored;
    QString m_statusLine;
    QString m_infoLine;
    QString m_versionLabel;
    QString m_debugLabel;
    QList<SeriesListRow> m_listRows;
    QStringList m_listTrace;
    QStringList m_pageTrace;
    QList<StoredSeries> m_stored;
    int m_newSeriesCount = 0;
    bool m_listComplete = false;
    bool m_seriesComplete = false;
    // The series' first page had a wrong or no start block: nothing more is asked for it.
    bool m_seriesFailed = false;
    int m_listWait = 0;
    int m_pageWait = 0;
    QDateTime m_sinceDate;
};
