#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The language file (Translator.sqlite) opened for one operation: a connection of its own, closed and
// removed again when the object goes out of scope, so the file is never held open between operations.
// Declare queries after this object so they are gone before the connection is removed.
//
// The file is never created here: a missing file is an error the user must see, not an empty
// language list. Only the build's language file builder creates it (Create).
class LanguageFile
{
public:
    enum class Access { Read, ReadWrite, Create };

    // Throws KorvaError with the driver's text, after "Language file <path>: ", when the file cannot
    // be opened: "unable to open database file" alone reads as if the weighing database were meant.
    LanguageFile(const QString& path, Access access);
    ~LanguageFile();
    LanguageFile(const LanguageFile&) = delete;
    LanguageFile& operator=(const LanguageFile&) = delete;

    QSqlDatabase& database() { return m_db; }
    // Throws KorvaError with the driver's text when the statement does not compile (a file that is
    // no database first shows here), naming the file as the constructor does.
    QSqlQuery prepare(const QString& sql);
    // Runs a prepared query; throws KorvaError with the driver's text when it fails.
    static void exec(QSqlQuery& query);
    void transaction();
    void commit();

    // Language names are table names chosen by whoever edits the file: they reach SQL only as
    // quoted identifiers.
    static QString quoted(const QString& table);
    static QString createTableSql(const QString& table);

private:
    void release();
    QString failure(const QString& driverText) const;

    QString m_path;
    QString m_connectionName;
    QSqlDatabase m_db;
};
