/*
 * Owns the program's single SQLite connection, the six grid queries built on it, and the series
 * and flock operations. Construction opens the file named in the settings. It refuses files it
 * does not understand, creates the schema in an empty file, and backs up and upgrades older ones.
 * Failures are shown and kept in m_connectError instead of escaping the constructor. A scale
 * read-out first asks get_UNIXT or listStart where to start, which also sets WaageNeu. It then
 * stores through storeScaleSeries or storeSeries, and both run insertSeries inside one
 * transaction. The grid loaders reopen one GridQuery with fresh SQL.
 */
#include "Tdm.h"

#include "DatabaseSchema.h"
#include "DayDistribution.h"
#include "FlockMembership.h"
#include "FlockOrder.h"
#include "SqlRunner.h"
#include "SqliteBackup.h"
#include "core/KorvaError.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace {

// The date the program treats as "no date" (day zero of the old date arithmetic).
const QDateTime zeroDate(QDate(1899, 12, 30), QTime(0, 0));

// Builds an absolute, fully encoded file URL so that spaces and other characters in the path
// survive. The appended query only takes effect because openConnection sets QSQLITE_OPEN_URI.
QString databaseUri(const QString& path)
{
    // mode=rw: a missing file is an error, never a new empty database.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=rw");
}

} // namespace

// The UUID gives each Tdm its own entry in Qt's connection list, so the destructor's
// removeDatabase touches only this one. The dialogs translate their texts through Translator1,
// which is declared earlier and so is constructed first.
Tdm::Tdm(const ProgramHome& home)
    : Translator1(home.languageFile()), Protokoll1(home.folder()), m_home(home),
      m_connectionName(QStringLiteral("korva-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_dialogs([this](const QString& text) { return Translator1.Uebersetzen(text); })
{
    Protokoll1.SetJedenTagNeueDatei(true);
    // Opening happens during construction, but DataModuleCreate catches its errors. Callers
    // therefore check connected() or connectError() instead of catching.
    DataModuleCreate();
}

Tdm::~Tdm()
{
    // prepareQuery is called on each grid query while the connection they were opened on still
    // exists.
    for (GridQuery* q :
         {&fd_testseries, &fd_measurements, &fd_flocks, &fd_houseslist, &fd_testkern, &fd_measkern})
        q->prepareQuery();
    // Qt's removeDatabase expects no QSqlDatabase copy of the connection to remain. m_con is
    // therefore reset to an empty handle before the entry is removed.
    m_con.close();
    m_con = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Tdm::DataModuleCreate()
{
    const QString path = settings().databasePath();
    // Opening and schema work both report by throwing KorvaError. The message is kept and shown,
    // and construction carries on.
    try {
        openConnection(path);
        bringSchemaUpToDate(path);
    } catch (const KorvaError& e) {
        m_connectError = e.message();
        m_dialogs.MyMessageDlgOK(e.message(), MsgType::Error);
    }
    WaageNeu = false;
}

void Tdm::openConnection(const QString& path)
{
    // The connection is registered before the path check. This way the destructor's removeDatabase
    // always finds an entry, even when the path was empty.
    m_con = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (path.trimmed().isEmpty())
        throw KorvaError(
            QStringLiteral("unable to open database file: no database path in settings.ini ([DB] path)"));
    m_con.setDatabaseName(databaseUri(path));
    // The busy timeout lets a statement wait up to 5000 ms for another connection's lock instead
    // of failing at once.
    m_con.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_con.open()) {
        const QString message = m_con.lastError().text();
        throw KorvaError(QStringLiteral("%1: %2").arg(message, QDir::toNativeSeparators(path)));
    }
    // SQLite opens lazily: a file that is no database only shows on the first read.
    try {
        // The first read is the version query. Any failure here closes the connection through
        // refuse before anything is written.
        GetDatabaseVersion();
    } catch (const KorvaError& e) {
        const QString file = QDir::toNativeSeparators(path);
        // refuse never returns, so a match on SQLite's "file is not a database" text gets the
        // clearer message and skips the generic one below.
        if (e.message().contains(QStringLiteral("file is not a database")))
            refuse(QStringLiteral("%1 is not a database of this program (%2); it was left as it is.")
                       .arg(file, e.message()));
        refuse(QStringLiteral("%1: %2").arg(file, e.message()));
    }
}

void Tdm::refuse(const QString& message)
{
    // Closed, so that nothing later writes to a file the program does not understand.
    m_con.close();
    throw KorvaError(message);
}

// Files of older schema versions are upgraded on opening; a copy of the file as it was is kept
// next to it first, so nothing is lost if the upgrade fails half-way. A file the program does not
// understand (a newer version, another program's database) is refused before anything is written.
void Tdm::bringSchemaUpToDate(const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    // Everything below depends on this number: newer is refused, zero on an empty file means
    // create, and older means back up and upgrade.
    const int version = GetDatabaseVersion();
    // For example, with CurrentVersion 4 a file reporting version 5 is closed unchanged with that
    // explanation.
    if (version > DatabaseSchema::CurrentVersion)
        refuse(QStringLiteral("%1 has schema version %2; this program knows versions up to %3. The file "
                              "was left as it is: open it with a newer program.")
                   .arg(file)
                   .arg(version)
                   .arg(DatabaseSchema::CurrentVersion));
    // An empty file (made by touch, or by a copy that was cut short before it began) is a new
    // database, as a missing one is when a home is seeded.
    if (version == 0 && QFileInfo(path).size() == 0 && DatabaseSchema::isBlank(m_con)) {
        // Creating the schema on the blank file is all that is needed. The return skips the table
        // check, backup, upgrade, index and distribution steps.
        try {
            DatabaseSchema::create(m_con);
        } catch (const KorvaError& e) {
            refuse(QStringLiteral("%1: %2").arg(file, e.message()));
        }
        return;
    }
    // A file with a known version can still lack tables, for instance another program's database.
    // Only the table names decide here.
    const QStringList missing = DatabaseSchema::missingTables(m_con);
    // For example, missing {"flocks", "farms"} yields "it lacks the tables flocks and farms", and
    // a single one yields "the table flocks".
    if (!missing.isEmpty())
        refuse(QStringLiteral("%1 is not a database of this program (it lacks %2); it was left as it is.")
                   .arg(file, missing.size() == 1
                                  ? QStringLiteral("the table ") + missing[0]
                                  : QStringLiteral("the tables ") + missing.join(QStringLiteral(" and "))));
    // Only older versions reach the backup. backupDatabase throws on failure, so no upgrade ever
    // starts without its copy.
    if (version < DatabaseSchema::CurrentVersion) {
        const QFileInfo info(path);
        // The copy goes next to the file. For C:/data/korva.db at version 3 that is
        // C:/data/korva-v3-backup.db, and a copy already there from an earlier attempt is
        // overwritten.
        backupDatabase(m_con,
                       info.dir().filePath(
                           QStringLiteral("%1-v%2-backup.db").arg(info.completeBaseName()).arg(version)));
        try {
            UpgradeDatabase(DatabaseSchema::CurrentVersion);
        } catch (const KorvaError& e) {
            // The upgrade's message gets the file name in front of it, like the other errors of
            // this method.
            throw KorvaError(QStringLiteral("%1: %2").arg(file, e.message()));
        }
    }
    // This pass is best effort and runs on the schema as it now is. Any KorvaError from the
    // indexes or from filling distributions is swallowed, and opening still counts as a success.
    try {
        DatabaseSchema::ensureIndexes(m_con);
        // Daily rows an older program stored come without their weight distribution.
        inTransaction(m_con, [&] { fillMissingDistributions(m_con); });
    } catch (const KorvaError&) {
        // A read-only file still works, only slower.
    }
}

int Tdm::GetDatabaseVersion() const
{
    return DatabaseSchema::userVersion(m_con);
}

void Tdm::UpgradeDatabase(int ToVersion, const QString&)
{
    DatabaseSchema::upgrade(m_con, ToVersion);
}

// Writes a consistent copy into the program home while the connection stays open. For example,
// BackupDB("korva") writes korva_kopie.db and replaces any earlier copy of that name.
void Tdm::BackupDB(const QString& DBName)
{
    backupDatabase(m_con, m_home.filePath(DBName + QStringLiteral("_kopie.db")));
}

// Looks at the scale's newest series by series number, not by date.
QDateTime Tdm::get_datum(const QString& sn)
{
    QSqlQuery q =
        runSql(m_con,
               {QStringLiteral("SELECT t.testseries_id ,t.date, t.dev_sn, t.timezone from testseries t"),
                QStringLiteral("where dev_sn = :sn"), QStringLiteral("ORDER by t.testseries_id"),
                QStringLiteral("DESC LIMIT 1")},
               {{QStringLiteral(":sn"), sn}});
    const bool found = q.next() && q.value(QStringLiteral("dev_sn")).toString() == sn;
    if (!found) {
        // For a scale with no stored series, WaageNeu is set and the date returned lies 80000 days
        // back, before any date the scale can report.
        WaageNeu = true;
        return QDateTime::currentDateTime().addDays(-80000);
    }
    WaageNeu = false;
    const QDateTime date = dateTimeFromSql(q.value(QStringLiteral("date")));
    // A missing, invalid or earlier date falls back to zeroDate. This way callers never see a date
    // before the program's "no date".
    return date.isValid() && date > zeroDate ? date : zeroDate;
}

qint64 Tdm::get_UNIXT(const QString& sn)
{
    QSqlQuery q = runSql(
        m_con,
        {QStringLiteral("SELECT t.testseries_id ,t.date, t.dev_sn, t.timezone, t.UTC from testseries t"),
         QStringLiteral("where dev_sn = :sn"), QStringLiteral("ORDER by t.testseries_id"),
         QStringLiteral("DESC LIMIT 1")},
        {{QStringLiteral(":sn"), sn}});
    const bool hasRow = q.next();
    const bool found = hasRow && q.value(QStringLiteral("dev_sn")).toString() == sn;
    WaageNeu = !found;
    // Start values: 1 for a scale with no stored series and 0 for a known one. A positive UTC on
    // the newest series replaces them. For example, newest UTC 1700000000 returns 1700000000,
    // while a known scale whose newest UTC is 0 or NULL returns 0.
    qint64 result = found ? 0 : 1;
    if (hasRow) {
        const qint64 utc = q.value(QStringLiteral("UTC")).toLongLong();
        if (utc > 0)
            result = utc;
    }
    return result;
}

int Tdm::get_last_id(const QString& sn)
{
    QSqlQuery q = runSql(m_con,
                         {QStringLiteral("SELECT t.testseries_id, t.dev_sn from testseries t"),
                          QStringLiteral("where dev_sn = :sn"), QStringLiteral("ORDER BY t.testseries_id"),
                          QStringLiteral("DESC LIMIT 1")},
                         {{QStringLiteral(":sn"), sn}});
    // Returns 0 when the scale has no series, which also reads as "fetch from the first".
    if (q.next() && q.value(QStringLiteral("dev_sn")).toString() == sn)
        return q.value(QStringLiteral("testseries_id")).toInt();
    return 0;
}

bool Tdm::TestseriesExists(int id, const QString& sn)
{
    QSqlQuery q = runSql(m_con,
                         {QStringLiteral("SELECT count(*) as cnt from testseries"),
                          QStringLiteral("WHERE testseries_id=:id and dev_sn=:sn")},
                         {{QStringLiteral(":id"), id}, {QStringLiteral(":sn"), sn}});
    return q.next() && q.value(QStringLiteral("cnt")).toInt() > 0;
}

// A match on either UTC or date counts as the same series, so a row stored with only one of them
// still matches. The date must be formatted by sqlDateTime, as insertSeriesRow stores it, for the
// text comparison to hit.
bool Tdm::TestseriesExists(int id, const QString& sn, quint32 utc, const QDateTime& date)
{
    QSqlQuery q =
        runSql(m_con,
               {QStringLiteral("SELECT count(*) as cnt from testseries"),
                QStringLiteral("WHERE testseries_id=:id and dev_sn=:sn and (UTC=:utc or date=:date)")},
               {{QStringLiteral(":id"), id},
                {QStringLiteral(":sn"), sn},
                {QStringLiteral(":utc"), qint64(utc)},
                {QStringLiteral(":date"), sqlDateTime(date)}});
    return q.next() && q.value(QStringLiteral("cnt")).toInt() > 0;
}

qint64 Tdm::listStart(const QString& sn)
{
    // get_UNIXT picks the newest series by number, not by UTC. Hence the qMin below.
    const qint64 afterNewest = get_UNIXT(sn) + 1; // also sets WaageNeu
    // Series without a UTC cannot mark where a hole begins, so the walk leaves them out.
    QSqlQuery q = runSql(m_con,
                         {QStringLiteral("SELECT testseries_id, UTC from testseries"),
                          QStringLiteral("where dev_sn = :sn and UTC > 0"),
                          QStringLiteral("ORDER BY UTC, testseries_id")},
                         {{QStringLiteral(":sn"), sn}});
    std::optional<std::pair<qint64, qint64>> previous; // number and UTC of the series before
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        // A number more than one above the one before: the series between were never stored. A
        // number at or below it is a copy or a scale that counts from 1 again.
        if (previous && id > previous->first + 1)
            return qMin(afterNewest, previous->second + 1);
        previous = {id, q.value(1).toLongLong()};
    }
    return afterNewest;
}

quint32 Tdm::insertSeriesRow(int testseries_id, quint32 houses_id, const QDateTime& date,
                             const QString& dev_sn, quint32 utc, qint8 timezone)
{
    runSql(m_con,
           {QStringLiteral(
                "INSERT INTO testseries (testseries_id, houses_id, date, dev_sn, utc, timezone) VALUES "),
            QStringLiteral("(:testseries_id, :houses_id, :date, :dev_sn, :utc, :timezone)")},
           {{QStringLiteral(":testseries_id"), testseries_id},
            {QStringLiteral(":houses_id"), qint64(houses_id)},
            {QStringLiteral(":date"), sqlDateTime(date)},
            {QStringLiteral(":dev_sn"), dev_sn},
            {QStringLiteral(":utc"), qint64(utc)},
            {QStringLiteral(":timezone"), int(timezone)}});
    // last_insert_rowid belongs to this connection. It must be read before any other insert on it,
    // or it would name that row instead.
    QSqlQuery q = runSql(m_con, {QStringLiteral("select last_insert_rowid() from testseries limit 1")});
    // The rowid is returned as unsigned 32-bit, and 0 when the query yields no row. insertSeries
    // treats 0 as failure.
    return q.next() ? q.value(0).toUInt() : 0;
}

quint32 Tdm::insertSeries(int testseries_id, quint32 houses_id, const QDateTime& date, const QString& dev_sn,
                          quint32 utc, qint8 timezone, const QList<MeasureRow>& weighings)
{
    const quint32 id = insertSeriesRow(testseries_id, houses_id, date, dev_sn, utc, timezone);
    if (id == 0)
        throw KorvaError(QStringLiteral("The new series got no row id."));
    // Prepared once and rebound for each weighing. The first failing row throws out of the
    // caller's transaction, leaving later weighings unwritten.
    QSqlQuery insert(m_con);
    if (!insert.prepare(
            QStringLiteral("INSERT INTO measurements (testseries_id, value, timestamp, number,mt) "
                           "VALUES \n(:testseries_id, :value, :timestamp, :number, :mt)")))
        throw KorvaError(sqlErrorText(m_con, insert.lastError()));
    for (const MeasureRow& w : weighings) {
        insert.bindValue(QStringLiteral(":testseries_id"), id);
        insert.bindValue(QStringLiteral(":value"), w.value);
        insert.bindValue(QStringLiteral(":timestamp"), sqlDateTime(w.timestamp));
        insert.bindValue(QStringLiteral(":number"), w.number);
        insert.bindValue(QStringLiteral(":mt"), w.mt);
        if (!insert.exec())
            throw KorvaError(sqlErrorText(m_con, insert.lastError()));
    }
    // A series weighed while a flock is in its house counts in that flock's day at once.
    joinFlockOfItsDay(m_con, id);
    return id;
}

quint32 Tdm::storeSeries(int testseries_id, quint32 houses_id, const QDateTime& date, const QString& dev_sn,
                         quint32 utc, qint8 timezone, const QList<MeasureRow>& weighings)
{
    // The return value is 0 on any failure. A real row never returns 0, because insertSeries
    // throws when it gets no row id.
    quint32 id = 0;
    try {
        inTransaction(m_con, [&] {
            id = insertSeries(testseries_id, houses_id, date, dev_sn, utc, timezone, weighings);
        });
        return id;
    } catch (const KorvaError& e) {
        m_dialogs.ShowMessage(e.message());
        return 0;
    }
}

Tdm::ScaleSeriesOutcome Tdm::storeScaleSeries(int testseries_id, quint32 houses_id, const QDateTime& date,
                                              const QString& dev_sn, quint32 utc, qint8 timezone,
                                              const QList<MeasureRow>& weighings)
{
    ScaleSeriesOutcome outcome;
    try {
        // The look and the insert share the write lock, so a second read-out of the same scale
        // cannot store the series between them.
        inTransaction(m_con, [&] {
            outcome.alreadyStored = TestseriesExists(testseries_id, dev_sn, utc, date);
            if (!outcome.alreadyStored)
                outcome.rowId =
                    insertSeries(testseries_id, houses_id, date, dev_sn, utc, timezone, weighings);
        });
    } catch (const KorvaError& e) {
        // The reset matters when the insert succeeded but the transaction then failed. Without it
        // the outcome would report a rowId for a row that is not in the file.
        outcome = {};
        outcome.error = e.message();
    }
    return outcome;
}

void Tdm::Measurements(int t, double faktor, const QString& weightUnit)
{
    // The shown value is the weight per bird: the stored value divided by the bird count mt, times
    // faktor. For example, value 12000, mt 6 and faktor 0.001 give 2. SQLite yields NULL where mt
    // is 0.
    fd_measurements.open(
        m_con,
        {QStringLiteral("SELECT m._id,m.number ,m.mt, m.timestamp, m.value/m.mt * :f as value, "
                        "m.testseries_id from measurements m"),
         QStringLiteral("left join testseries t on t._id = m.testseries_id"),
         QStringLiteral("WHERE m.testseries_id = :t"), QStringLiteral("order by m._id asc")},
        {{QStringLiteral(":f"), faktor}, {QStringLiteral(":t"), t}});
    // Decimals are only adjusted when rows came back. lbs shows 3 places, g shows none, and any
    // other unit keeps the grid's default.
    if (fd_measurements.rowCount() > 0) {
        if (weightUnit == QStringLiteral("lbs"))
            fd_measurements.setDisplayDecimals(QStringLiteral("value"), 3);
        else if (weightUnit == QStringLiteral("g"))
            fd_measurements.setDisplayDecimals(QStringLiteral("value"), 0);
    }
}

void Tdm::showdbkernmeasure(int t, double faktor, const QString& weightUnit)
{
    // Same query as Measurements, but with the German column names Zeitstempel and Gewicht.
    fd_measkern.open(
        m_con,
        {QStringLiteral("SELECT m._id, m.timestamp as Zeitstempel, m.value/m.mt * :f as Gewicht, "
                        "m.testseries_id, m.number ,m.mt  from measurements m"),
         QStringLiteral("left join testseries t on t._id = m.testseries_id"),
         QStringLiteral("WHERE m.testseries_id = :t"), QStringLiteral("order by m._id asc")},
        {{QStringLiteral(":f"), faktor}, {QStringLiteral(":t"), t}});
    if (fd_measkern.rowCount() > 0) {
        if (weightUnit == QStringLiteral("lbs"))
            fd_measkern.setDisplayDecimals(QStringLiteral("Gewicht"), 3);
        else if (weightUnit == QStringLiteral("g"))
            fd_measkern.setDisplayDecimals(QStringLiteral("Gewicht"), 0);
    }
}

void Tdm::Showtestseries()
{
    fd_testseries.open(m_con,
                       {QStringLiteral("SELECT t._id,date(t.date),f.description as description, t.farms_id ,"
                                       "t.dev_sn, t.testseries_id, t.houses_id from testseries t"),
                        QStringLiteral("left join flocks f on  t.flocks_id  = f._id"),
                        QStringLiteral("order by t.date desc")});
}

void Tdm::FilterBySerial(const QString& serial)
{
    QStringList lines{
        QStringLiteral("SELECT t._id,date(t.date),t.farms_id, t.dev_sn, t.testseries_id, t.houses_id "
                       "from testseries t"),
        QStringLiteral("left join farms f on  t.farms_id  = f.number")};
    SqlParams params;
    // An empty serial leaves out the WHERE, so the grid shows every scale's series.
    if (!serial.isEmpty()) {
        lines << QStringLiteral("WHERE t.dev_sn = :sn");
        params.push_back({QStringLiteral(":sn"), serial});
    }
    lines << QStringLiteral("order by t.dev_sn desc");
    fd_testseries.open(m_con, lines, params);
}

void Tdm::FilterByHouse(int house)
{
    QStringList lines{QStringLiteral("SELECT t._id,date(t.date),f.description as description, t.dev_sn, "
                                     "t.testseries_id, t.houses_id from testseries t"),
                      QStringLiteral("left join flocks f on  t.flocks_id  = f._id")};
    SqlParams params;
    // A house of -1 means no filter, so all houses are shown.
    if (house != -1) {
        lines << QStringLiteral("WHERE t.houses_id = :stallnr");
        params.push_back({QStringLiteral(":stallnr"), house});
    }
    lines << QStringLiteral("order by date(t.date) desc");
    fd_testseries.open(m_con, lines, params);
}

void Tdm::ShowFlocks()
{
    // The sort clause comes from flocksOrder, so this grid shares that order.
    fd_flocks.open(m_con,
                   {QStringLiteral("SELECT _id ,description as name, number , hatchdate as Schlupfdatum, "
                                   "origin as Herrkunft, race as Tierart, check_in as Checkin , check_out "
                                   "Checkout from flocks"),
                    flocksOrder});
}

void Tdm::Showhouselist()
{
    fd_houseslist.open(m_con, {QStringLiteral("SELECT  _id, number, dev_sn, description from houseslist")});
}

void Tdm::showdbkern()
{
    // The dev_sn is fixed to the literal Kern440. Series with equal dates are ordered by _id,
    // newest first.
    fd_testkern.open(m_con,
                     // Series numbers start at 1 with every opening of the chick window: the
                     // time tells the series of one day apart.
                     {QStringLiteral("SELECT t._id, t.date as date, t.dev_sn , t.houses_id,f.description as "
                                     "description, t.testseries_id from testseries t"),
                      QStringLiteral("left join flocks f on  t.flocks_id  = f._id"),
                      QStringLiteral("where t.dev_sn = :t"),
                      QStringLiteral("order by t.date desc, t._id desc")},
                     {{QStringLiteral(":t"), QStringLiteral("Kern440")}});
}

namespace {

// The sorted values of one column, each taken once (the sorted order makes neighbours equal).
QStringList distinctSorted(QSqlQuery query)
{
    // Relies on the query's ORDER BY, since only neighbours are compared. For example, A, A, B
    // gives A, B, and a NULL reads as an empty string.
    QStringList values;
    while (query.next()) {
        const QString value = query.value(0).toString();
        if (values.isEmpty() || values.last() != value)
            values << value;
    }
    return values;
}

} // namespace

QStringList Tdm::serialNumbers() const
{
    return distinctSorted(runSql(
        m_con, {QStringLiteral("SELECT dev_sn from testseries"), QStringLiteral("ORDER BY dev_sn asc")}));
}

QStringList Tdm::houseNumbers() const
{
    // houses_id is sorted as a number by SQLite and then returned as text.
    return distinctSorted(runSql(m_con, {QStringLiteral("SELECT houses_id from testseries"),
                                         QStringLiteral("ORDER BY houses_id asc")}));
}

QList<Tdm::SeriesSummary> Tdm::seriesSummaries() const
{
    // The left join keeps series without weighings. coalesce makes their birds 0, and count(m._id)
    // counts no NULL rows, so their weighings are 0.
    QSqlQuery q =
        runSql(m_con, {QStringLiteral("SELECT t._id, t.date, t.dev_sn, t.houses_id, t.testseries_id,"),
                       QStringLiteral("  coalesce(sum(m.mt), 0) as birds, count(m._id) as weighings"),
                       QStringLiteral("from testseries t"),
                       QStringLiteral("left join measurements m on m.testseries_id = t._id"),
                       QStringLiteral("group by t._id order by t.date desc, t._id desc")});
    QList<SeriesSummary> list;
    while (q.next()) {
        // The values are taken by position in the SELECT, which matches the field order of
        // SeriesSummary.
        list.append({q.value(0).toInt(), dateTimeFromSql(q.value(1)), q.value(2).toString(),
                     q.value(3).toLongLong(), q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt()});
    }
    return list;
}

// Checks by row _id, unlike TestseriesExists, which checks the scale's own series number.
bool Tdm::seriesExists(int id) const
{
    QSqlQuery q = runSql(m_con, {QStringLiteral("SELECT count(*) from testseries WHERE _id = :t")},
                         {{QStringLiteral(":t"), id}});
    return q.next() && q.value(0).toInt() > 0;
}

void Tdm::SendCheck(int lastid)
{
    // The WHERE matches the row _id, not the scale's series number.
    runSql(m_con,
           {QStringLiteral("UPDATE testseries"), QStringLiteral("SET send = 1"),
            QStringLiteral("WHERE _id = :t")},
           {{QStringLiteral(":t"), lastid}});
}

void Tdm::UpdateCheckOut(int _id, const QDate& CheckOutDate)
{
    runSql(m_con,
           {QStringLiteral("UPDATE flocks"), QStringLiteral("SET check_out = :k"),
            QStringLiteral("WHERE _id = :t")},
           {{QStringLiteral(":k"), sqlDate(CheckOutDate)}, {QStringLiteral(":t"), _id}});
}

void Tdm::Archivieren(const QString& input)
{
    runSql(
        m_con,
        {QStringLiteral("UPDATE testseries SET archiv_zaehler = archiv_zaehler + 1 where dev_sn = :Input ")},
        {{QStringLiteral(":Input"), input}});
}

// Rows whose counter is NULL are left as they are; all others go up by one.
void Tdm::AllesArchiviern()
{
    runSql(m_con,
           {QStringLiteral(
               "UPDATE testseries SET archiv_zaehler = archiv_zaehler + 1 where archiv_zaehler not null ")});
}
