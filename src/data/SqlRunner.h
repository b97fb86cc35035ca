#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

using SqlParams = std::vector<std::pair<QString, QVariant>>;

// Short-lived queries on one connection: the SQL is given line by line (joined with line breaks),
// values are always bound by name, and any failure becomes a KorvaError with the driver's text. A
// statement refused because another connection holds the file locked is tried a second time.
QSqlQuery runSql(const QSqlDatabase& db, const QStringList& lines, const SqlParams& params = {});

// The file is held by another connection (SQLITE_BUSY or SQLITE_LOCKED).
bool isBusyError(const QSqlError& error);

// What failed, for the error box: the driver's text, or, where the driver gives none because the
// connection never opened, "database not open" with the file's path.
QString sqlErrorText(const QSqlDatabase& db, const QSqlError& error);

// A table or column name as an SQL identifier: in double quotes, inner quotes doubled, so no name
// can change what a statement does.
QString quotedIdentifier(const QString& name);

// Runs `work` in one write transaction: it either completes or leaves the file as it was. A failure
// of `work` is passed on after the rollback; a failed commit becomes a KorvaError.
void inTransaction(const QSqlDatabase& db, const std::function<void()>& work);

// Dates and date-times as the database stores them: "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss".
QString sqlDate(const QDate& date);
QString sqlDateTime(const QDateTime& dateTime);
// Reads both forms back (and the ISO form with "T"); an invalid date-time when it is neither.
QDateTime dateTimeFromSql(const QVariant& value);
