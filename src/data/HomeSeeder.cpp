#include "HomeSeeder.h"

#include "DatabaseSchema.h"
#include "SqlRunner.h"
#include "core/IniFile.h"
#include "core/KorvaError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace {

void copyResource(const QString& resource, const QString& destination)
{
    if (QFile::exists(destination))
        return;
    if (!QFile::copy(resource, destination))
        throw KorvaError(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(destination)));
    QFile::setPermissions(destination,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void createDatabase(const QString& path)
{
    if (QFile::exists(path))
        return;
    const QString name = QStringLiteral("seed-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw KorvaError(db.lastError().text());
        try {
            DatabaseSchema::create(db);
        } catch (...) {
            db.close();
            QFile::remove(path);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The distributors' logos, each under its own folder of Logos/ as the branding looks for them.
void copyLogos(const QString& folder)
{
    const QString seed = QStringLiteral(":/seed/");
    QDirIterator logos(seed + QStringLiteral("Logos"), QDir::Files, QDirIterator::Subdirectories);
    while (logos.hasNext()) {
        const QString resource = logos.next();
        const QString destination = QDir(folder).filePath(resource.mid(seed.size()));
        QDir().mkpath(QFileInfo(destination).path());
        copyResource(resource, destination);
    }
}

} // namespace

void addShippedTexts(const ProgramHome& home)
{
    if (!QFile::exists(home.languageFile()))
        return;
    QTemporaryDir scratch;
    const QString shipped = scratch.filePath(QStringLiteral("shipped.sqlite"));
    if (!QFile::copy(QStringLiteral(":/seed/Translator.sqlite"), shipped))
        return;
    const QString name = QStringLiteral("texts-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(home.languageFile());
        if (!db.open())
            throw KorvaError(db.lastError().text());
        try {
            runSql(db, {QStringLiteral("ATTACH DATABASE :file AS shipped")},
                   {{QStringLiteral(":file"), shipped}});
            QSqlQuery tables = runSql(
                db, {QStringLiteral("SELECT name, sql FROM shipped.sqlite_master WHERE type = 'table'")});
            QList<std::pair<QString, QString>> found;
            while (tables.next())
                found.append({tables.value(0).toString(), tables.value(1).toString()});
            tables.finish();
            inTransaction(db, [&] {
                for (const auto& [table, sql] : found) {
                    QString create = sql;
                    create.replace(QRegularExpression(QStringLiteral("^CREATE TABLE")),
                                   QStringLiteral("CREATE TABLE IF NOT EXISTS"));
                    runSql(db, {create});
                    runSql(db, {QStringLiteral("INSERT OR IGNORE INTO main.%1 SELECT * FROM shipped.%1")
                                    .arg(quotedIdentifier(table))});
                }
            });
            runSql(db, {QStringLiteral("DETACH DATABASE shipped")});
        } catch (...) {
            db.close();
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void seedProgramHome(const ProgramHome& home)
{
    if (QFile::exists(home.settingsFile()))
        return;
    if (!QDir().mkpath(home.folder()))
        throw KorvaError(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(home.folder())));
    QDir(home.folder()).mkpath(QStringLiteral("Logos"));
    copyLogos(home.folder());
    createDatabase(home.databaseFile());
    copyResource(QStringLiteral(":/seed/Translator.sqlite"), home.languageFile());
    // settings.ini last: its presence marks the home as complete.
    const QString draft = home.settingsFile() + QStringLiteral(".new");
    QFile::remove(draft);
    copyResource(QStringLiteral(":/seed/settings.ini"), draft);
    IniFile(draft).writeString(QStringLiteral("DB"), QStringLiteral("path"), home.databaseFile());
    if (!QFile::rename(draft, home.settingsFile()))
        throw KorvaError(
            QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(home.settingsFile())));
}
