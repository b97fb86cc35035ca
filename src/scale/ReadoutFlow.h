#pragma once

#include "PageDecoder.h"
#include "ScaleProtocol.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>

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

// The read-out of a scale: find and open its port, identify it, check its clock and firmware, get
// the list of series the database lacks, ask the user, then read every chosen series page by page
// and store it. It knows no widgets: questions go through the dialog service, and the window only
// shows the state kept here. Waits run nested event loops, so the link keeps receiving meanwhile.
class ReadoutFlow : public QObject
{
    Q_OBJECT

public:
    enum class Result { Running, Stored, NothingNew, NoSeries, Declined, NotFound, NoPermission, Interrupted, Debug };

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
    // Zone hours sent when the scale's clock is set; the computer's own zone unless changed.
    int clockZone;
    // A port to use instead of the `comport` setting (scale-cli --port).
    QString portOverride;

    int step() const { return m_step; }
    Result result() const { return m_result; }
    // With NoPermission: the device this user may not open and the group that owns it.
    const QString& deniedDevice() const { return m_deniedDevice; }
    const QString& deniedGroup() const { return m_deniedGroup; }
    bool closeRequested() const { return m_closeRequested; }
    const QString& serialNumber() const { return m_serial; }
    const QString& versionText() const { return m_version; }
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
    qint64 fixedWaitMs() const { return m_fixedWaitMs; }

    // Operations the debug panel and the parameter dialog use as well.
    bool scalesearch();
    bool ReadSN();
    bool GetVersion();
    bool versionsabgleich() const;
    bool headerfound();
    bool headerfoundVersion();
    void GetMessdaten(int row);
    void Safedaten(int row);
    bool safe_and_getdaten();
    bool safe_and_getdaten_since_date(const QDateTime& date);
    void statuszero();
    void check_com_data(const QByteArray& payload);
    // Asks the scale for its parameter block; false when none arrived within about a second.
    bool readParameters();
    const ScaleParameters& parameters() const { return m_parameters; }
    bool serialWritten() const { return m_serialWritten; }
    void setClock(int zone);
    void clearSerialNumber() { m_serial.clear(); }

    // Reads a date typed by the user: the short date of the system, ISO or dotted forms.
    static QDateTime parseEnteredDate(const QString& text);
    // The number made of the digits of a version text: "V1.10.0" gives 1100.
    static qint64 versionNumber(const QString& version);

Q_SIGNALS:
    void changed();
    void finished();

private:
    void runStep();
    void stepCommunicationError();
    void stepNoPermission();
    void stepDecide();
    void stepNewScale();
    void stepStore(bool stored);
    // Asks for the list of series from time `from` on; `again` adds a second request to the round,
    // whose records are merged into the first list.
    void requestList(quint32 from, bool again = false);
    bool waitForList();
    bool storeRows(const QList<int>& rows);
    void onListTelegram(const QByteArray& payload);
    void onPage(const QByteArray& payload);
    bool listed(quint16 id) const;
    void onClock(const QByteArray& payload);
    void setStatusLine(const QString& text);
    QString versionCaption() const;

    // Processes events for `ms` milliseconds.
    void sleep(int ms);
    // Waits in steps of `stepMs`, decrementing `counter` per step, until `done` holds, the counter
    // runs out or the flow is aborted. Returns whether `done` holds.
    bool waitTicks(int& counter, int stepMs, const std::function<bool()>& done);
    void wake();
    QString tr(const QString& text) const;
    QString timeText(const QDateTime& local) const;

    Tdm& m_dm;
    ScaleLink& m_link;
    PageDecoder m_decoder;
    int m_step = 0;
    Result m_result = Result::Running;
    bool m_aborted = false;
    bool m_closeRequested = false;
    bool m_linkBroken = false;
    QString m_portName;
    QString m_deniedDevice;
    QString m_deniedGroup;
    QString m_serial;
    QString m_version;
    QString m_referenceVersion = QStringLiteral("V1.8.0");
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
    ScaleParameters m_parameters;
    bool m_parametersReceived = false;
    bool m_serialWritten = false;
    qint64 m_fixedWaitMs = 0;
    class QEventLoop* m_waitLoop = nullptr;
};
