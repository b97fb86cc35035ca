#include "DatabaseSchema.h"

#include "DayDistribution.h"
#include "DayStatistics.h"
#include "SqlRunner.h"
#include "core/KorvaError.h"

#include <QFile>
#include <QSqlError>
#include <QSqlRecord>

namespace DatabaseSchema {

namespace {

QStringList statementsOf(const QString& script)
{
    QStringList statements;
    QString withoutComments;
    for (const QString& line : script.split(u'\n')) {
        if (!line.trimmed().startsWith(QStringLiteral("--")))
            withoutComments += line + u'\n';
    }
    for (const QString& part : withoutComments.split(u';')) {
        if (!part.trimmed().isEmpty())
            statements << part.trimmed();
    }
    return statements;
}

void runScript(const QSqlDatabase& db, const QString& script)
{
    for (const QString& statement : statementsOf(script))
        runSql(db, {statement});
}

bool hasColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    return db.record(table).contains(column);
}

// Kept identical to the same tables in korva-schema.sql, so an upgraded file and a fresh one agree.
const QString growthTables = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS "growth_curves" (
    "_id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "name" TEXT NOT NULL UNIQUE,
    "note" TEXT
);
CREATE TABLE IF NOT EXISTS "growth_curve_points" (
    "curve_id" INTEGER NOT NULL,
    "day" INTEGER NOT NULL,
    "weight" REAL NOT NULL,
    "weight2" REAL,
    PRIMARY KEY ("curve_id", "day")
);
CREATE TABLE IF NOT EXISTS "flock_targets" (
    "flock_id" INTEGER PRIMARY KEY,
    "curve_id" INTEGER NOT NULL,
    "target_age" INTEGER DEFAULT 42,
    "age_axis" INTEGER DEFAULT 0,
    "weight_column" INTEGER DEFAULT 1
);
)");

// The daily rows as a fresh home has them; an old file that lacks the table gets it so.
const QString statisticTable = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS "statistic" (
    "_id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "date" TEXT,
    "houeses_id" INTEGER,
    "smin" INTEGER,
    "smax" INTEGER,
    "savg" REAL,
    "scount" INTEGER,
    "sdeviation" REAL,
    "scv" REAL,
    "suniformity" REAL,
    "sumUp" INTEGER,
    "send" INTEGER DEFAULT 0,
    "flocks_id" INTEGER
);
)");

// Each daily row's weight distribution, kept identical to the table in korva-schema.sql. The
// trigger (one statement, which the script splitter cannot take apart) removes a row's
// distribution whenever the row goes, whoever deletes it.
const QString distributionTable = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS "statistic_distribution" (
    "statistic_id" INTEGER PRIMARY KEY,
    "grams" INTEGER NOT NULL,
    "birds" INTEGER NOT NULL,
    "weights" BLOB
);
)");
const QString distributionTrigger =
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"statistic_distribution_follows\" AFTER DELETE ON "
                   "\"statistic\" BEGIN DELETE FROM \"statistic_distribution\" WHERE statistic_id = "
                   "old._id; END");

// The daily records of the flocks, kept identical to the table and index in korva-schema.sql.
const QString recordsTable = QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS "flock_records" (
    "_id" INTEGER PRIMARY KEY AUTOINCREMENT,
    "flock_id" INTEGER NOT NULL,
    "date" TEXT NOT NULL,
    "dead" INTEGER,
    "culled" INTEGER,
    "removed" INTEGER,
    "removed_kg" REAL,
    "feed_kg" REAL,
    "water_l" REAL,
    "note" TEXT
);
CREATE UNIQUE INDEX IF NOT EXISTS "flock_records_day" ON "flock_records" ("flock_id", "date");
)");

void setVersion(const QSqlDatabase& db, int version)
{
    runSql(db, {QStringLiteral("PRAGMA user_version = %1").arg(version)});
}

void upgradeStep(const QSqlDatabase& db, int from)
{
    switch (from) {
    case 0:
        runSql(db, {QStringLiteral("PRAGMA user_version = 1;")});
        break;
    case 1:
        runSql(db, {QStringLiteral("PRAGMA foreign_keys = false;")});
        runSql(db, {QStringLiteral("PRAGMA ignore_check_constraints = false;")});
        inTransaction(db, [&] {
            // Some version 0 files were made with the column already present.
            if (!hasColumn(db, QStringLiteral("measurements"), QStringLiteral("mt")))
                runSql(db,
                       {QStringLiteral("ALTER TABLE \"measurements\" ADD COLUMN \"mt\" INTEGER DEFAULT 1;")});
            setVersion(db, 2);
        });
        break;
    case 2:
        // Reference curves and each flock's choice of one, in tables of their own.
        inTransaction(db, [&] {
            runScript(db, growthTables);
            setVersion(db, 3);
        });
        break;
    case 3:
        // A house keeps many flocks over the years; each daily row belongs to one of them. Version 3
        // files hold at most one flock per house, so the house's flock row owns the house's rows.
        inTransaction(db, [&] {
            runScript(db, statisticTable);
            if (!hasColumn(db, QStringLiteral("statistic"), QStringLiteral("flocks_id")))
                runSql(db, {QStringLiteral("ALTER TABLE \"statistic\" ADD COLUMN \"flocks_id\" INTEGER")});
            runSql(db, {QStringLiteral("UPDATE statistic SET flocks_id = (SELECT max(f._id) FROM flocks f"),
                        QStringLiteral("WHERE f.number = statistic.houeses_id) WHERE flocks_id IS NULL")});
            setVersion(db, 4);
        });
        break;
    case 4:
        // The growth views count any uniformity band from each daily row's weight distribution.
        inTransaction(db, [&] {
            runScript(db, distributionTable);
            runSql(db, {distributionTrigger});
            fillMissingDistributions(db);
            setVersion(db, 5);
        });
        break;
    case 5:
        // A weighing of several birds counts its exact per-bird weight (371 g for two birds is
        // 185.5 g, no longer 185 g): every daily row is computed again, with its distribution in
        // the new form.
        inTransaction(db, [&] {
            recomputeStoredDays(db);
            setVersion(db, 6);
        });
        break;
    case 6:
        // A flock's birds placed and its daily records of deaths, culls, thinning, feed and water.
        inTransaction(db, [&] {
            if (!hasColumn(db, QStringLiteral("flocks"), QStringLiteral("placed")))
                runSql(db, {QStringLiteral("ALTER TABLE \"flocks\" ADD COLUMN \"placed\" INTEGER")});
            runScript(db, recordsTable);
            setVersion(db, 7);
        });
        break;
    default:
        break;
    }
}

} // namespace

void create(const QSqlDatabase& db)
{
    QFile file(QStringLiteral(":/seed/korva-schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw KorvaError(QStringLiteral("The schema of the database is missing from the program."));
    const QString script = QString::fromUtf8(file.readAll());
    inTransaction(db, [&] {
        runScript(db, script);
        runSql(db, {distributionTrigger});
        setVersion(db, CurrentVersion);
    });
    ensureIndexes(db);
}

void ensureIndexes(const QSqlDatabase& db)
{
    runSql(db, {QStringLiteral(
                   "CREATE INDEX IF NOT EXISTS measurements_testseries ON measurements(testseries_id)")});
    runSql(db, {QStringLiteral(
                   "CREATE INDEX IF NOT EXISTS testseries_dev_sn ON testseries(dev_sn, testseries_id)")});
    runSql(db, {QStringLiteral("CREATE INDEX IF NOT EXISTS testseries_date ON testseries(date)")});
    runSql(db,
           {QStringLiteral("CREATE INDEX IF NOT EXISTS testseries_flock ON testseries(flocks_id, date)")});
    runSql(db, {QStringLiteral("CREATE INDEX IF NOT EXISTS statistic_flock ON statistic(flocks_id, date)")});
}

int userVersion(const QSqlDatabase& db)
{
    QSqlQuery query = runSql(db, {QStringLiteral("Pragma user_version")});
    if (!query.next())
        throw KorvaError(QStringLiteral("Pragma user_version returned no row."));
    return query.value(QStringLiteral("user_version")).toInt();
}

QStringList missingTables(const QSqlDatabase& db)
{
    QStringList missing;
    for (const QString& table : {QStringLiteral("testseries"), QStringLiteral("measurements")}) {
        QSqlQuery query =
            runSql(db,
                   {QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                   "name = :name COLLATE NOCASE")},
                   {{QStringLiteral(":name"), table}});
        if (!query.next() || query.value(0).toInt() == 0)
            missing << table;
    }
    return missing;
}

bool isBlank(const QSqlDatabase& db)
{
    QSqlQuery query = runSql(db, {QStringLiteral("SELECT count(*) FROM sqlite_master")});
    return query.next() && query.value(0).toInt() == 0;
}

void upgrade(const QSqlDatabase& db, int toVersion)
{
    int version = userVersion(db);
    while (version < toVersion) {
        upgradeStep(db, version);
        const int reached = userVersion(db);
        if (reached <= version)
            throw KorvaError(
                QStringLiteral("Upgrade-Script v%1 -> v%2 is missing!").arg(version).arg(toVersion));
        version = reached;
    }
}

} // namespace DatabaseSchema
