#pragma once

#include "GridQuery.h"
#include "core/MessageDialogs.h"
#include "core/ProgramHome.h"
#include "core/Settings.h"
#include "i18n/LanguageSelection.h"
#include "i18n/TProtokoll.h"
#include "i18n/TTranslator.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The data module: the one connection to korva.db named by settings.ini, the grid queries behind
// the windows' grids, the data operations, and the translator and log every window uses.
class Tdm
{
public:
    explicit Tdm(const ProgramHome& home);
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    const ProgramHome& home() const { return m_home; }
    Settings settings() const { return Settings(m_home.settingsFile()); }
    const QSqlDatabase& con() const { return m_con; }
    bool connected() const { return m_con.isOpen(); }
    // The driver's text of the failed connection attempt; empty when connected.
    const QString& connectError() const { return m_connectError; }
    const MessageDialogs& dialogs() const { return m_dialogs; }
    // The language of Translator1, chosen and remembered in settings.ini.
    LanguageSelection language() { return LanguageSelection(Translator1, Protokoll1, settings()); }

    QString DatabaseName() const { return QStringLiteral("korva"); }
    int GetDatabaseVersion() const;
    void UpgradeDatabase(int ToVersion, const QString& ScriptDir = {});
    void BackupDB(const QString& DBName);

    // Which series to fetch from a scale.
    QDateTime get_datum(const QString& sn);
    qint64 get_UNIXT(const QString& sn);
    int get_last_id(const QString& sn);
    bool TestseriesExists(int id, const QString& sn);
    // The same series of the same scale is stored already: its number and its start (the scale's
    // UTC or the local start date-time) agree. A scale whose numbering started again after its
    // memory was cleared reuses numbers for other series.
    bool TestseriesExists(int id, const QString& sn, quint32 utc, const QDateTime& date);
    // The time from which the scale's list of series must be asked for so that it holds every
    // series of the scale the database lacks: just after the newest stored one, or, where the
    // stored numbers leave a hole (a series that was never stored), just after the series before
    // the first hole.
    qint64 listStart(const QString& sn);

    // A whole series read from a scale: the series row and all its weighings in one transaction,
    // so a failure stores nothing and the series is fetched again by the next read-out. Shows the
    // driver's text and returns 0 on failure, else the new _id.
    struct MeasureRow
    {
        int value;
        QDateTime timestamp;
        int number;
        int mt;
    };
    quint32 storeSeries(int testseries_id, quint32 houses_id, const QDateTime& date, const QString& dev_sn,
                        quint32 utc, qint8 timezone, const QList<MeasureRow>& weighings);

    // A series read from a scale, stored at most once: when the same series (see TestseriesExists)
    // is in the file already, for instance stored by a read-out through another port meanwhile,
    // nothing is written. Never asks or shows anything; the caller says what failed.
    struct ScaleSeriesOutcome
    {
        quint32 rowId = 0;          // the new _id; 0 when nothing was written
        bool alreadyStored = false; // the series was in the file before
        QString error;              // why it could not be stored; empty when it is in the file
    };
    ScaleSeriesOutcome storeScaleSeries(int testseries_id, quint32 houses_id, const QDateTime& date,
                                        const QString& dev_sn, quint32 utc, qint8 timezone,
                                        const QList<MeasureRow>& weighings);

    // Grid reloads.
    void Measurements(int t, double faktor, const QString& weightUnit);
    void Showtestseries();
    void FilterBySerial(const QString& serial);
    void FilterByHouse(int house);
    void ShowFlocks();
    void Showhouselist();
    void showdbkern();
    void showdbkernmeasure(int t, double faktor, const QString& weightUnit);

    // Every series with its number of birds and weighings, newest first.
    struct SeriesSummary
    {
        int id;
        QDateTime date;
        QString dev_sn;
        qint64 houses_id;
        int testseries_id;
        int birds;
        int weighings;
    };
    QList<SeriesSummary> seriesSummaries() const;
    bool seriesExists(int id) const;

    // The values of the two filter lists of the main window, sorted and distinct.
    QStringList serialNumbers() const;
    QStringList houseNumbers() const;

    // Updates.
    void SendCheck(int lastid);
    void UpdateCheckOut(int _id, const QDate& CheckOutDate);
    void Archivieren(const QString& input);
    void AllesArchiviern();

    bool WaageNeu = false;

    GridQuery fd_testseries;
    GridQuery fd_measurements;
    GridQuery fd_flocks;
    GridQuery fd_houseslist;
    GridQuery fd_testkern;
    GridQuery fd_measkern;

    TTranslator Translator1;
    TProtokoll Protokoll1;

private:
    void DataModuleCreate();
    void openConnection(const QString& path);
    void bringSchemaUpToDate(const QString& path);
    // Closes the connection and throws `message`: the file is left as it was.
    [[noreturn]] void refuse(const QString& message);
    // Inserts the series row and returns its new _id; throws on failure.
    quint32 insertSeriesRow(int testseries_id, quint32 houses_id, const QDateTime& date,
                            const QString& dev_sn, quint32 utc, qint8 timezone);
    // The series row and its weighings, joined to the flock of its day (FlockMembership.h); throws
    // on failure. Runs inside the caller's transaction.
    quint32 insertSeries(int testseries_id, quint32 houses_id, const QDateTime& date, const QString& dev_sn,
                         quint32 utc, qint8 timezone, const QList<MeasureRow>& weighings);

    ProgramHome m_home;
    QString m_connectionName;
    QSqlDatabase m_con;
    QString m_connectError;
    MessageDialogs m_dialogs;
};
