#pragma once

#include <QSqlDatabase>
#include <QString>

// Copies the main database of an open connection into a file with SQLite's online backup, so the
// copy is consistent while the connection stays open. The destination is overwritten. Throws a
// KorvaError with SQLite's text on failure.
void backupDatabase(const QSqlDatabase& source, const QString& destinationFile);
