#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The schema of korva.db and its versions. Version 0 files predate the version stamp, version 1
// files lack the column `mt`; version 2 files lack the tables of reference curves; version 3 files
// keep one flock per house and daily rows by house only; version 4 files lack the daily rows' weight
// distributions; version 5 files hold daily rows and distributions computed from per-bird weights
// cut to whole grams; version 6 is what every operation expects.
namespace DatabaseSchema {

constexpr int CurrentVersion = 7;

// Creates every table of an empty database and stamps the current version.
void create(const QSqlDatabase& db);

// Indexes that keep the per-series queries fast on large files; created when missing.
void ensureIndexes(const QSqlDatabase& db);

int userVersion(const QSqlDatabase& db);

// The tables every version of the file has had, from version 0 on, that `db` lacks: a file that
// lacks them is another program's database.
QStringList missingTables(const QSqlDatabase& db);
// True when the file holds no table, index, view or trigger at all.
bool isBlank(const QSqlDatabase& db);

// Walks the file from its version towards `toVersion`, one step per version; throws
// "Upgrade-Script v%d -> v%d is missing!" when a step does not advance the version.
void upgrade(const QSqlDatabase& db, int toVersion);

} // namespace DatabaseSchema
