#include "HomeSeeder.h"

#include "DatabaseSchema.h"
#include "SqlRunner.h"
#include "core/AtomicFile.h"
#include "core/IniFile.h"
#include "core/KorvaError.h"
#include "core/Settings.h"
#include "core/SystemError.h"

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
#include <filesystem>

namespace {

// "cannot write <file>: <the system's reason>", as every file the program writes says it.
KorvaError cannotWrite(const QString& path, const QString& reason)
{
    return KorvaError(AtomicFile::failure(path, reason));
}

void copyResource(const QString& resource, const QString& destination)
{
    if (QFile::exists(destination))
        return;
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly))
        throw KorvaError(QStringLiteral("%1 is missing from the program").arg(resource));
    // Written in full or not at all: a full disk leaves no half file that would count as present.
    AtomicFile::write(destination, source.readAll());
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
            throw cannotWrite(path, db.lastError().text());
        try {
            DatabaseSchema::create(db);
        } catch (const KorvaError& e) {
            db.close();
            QFile::remove(path);
            throw cannotWrite(path, e.message());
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
    const QFileInfo file(home.languageFile());
    if (!file.exists())
        return;
    // A home the user may only read (a read-only mount, a write-protected file) keeps the texts it
    // has: reading them works, and adding is left to a start that may write. SQLite writes its
    // journal beside the file, so the folder must take a new file too.
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable())
        return;
    QTemporaryDir scratch;
    const QString shipped = scratch.filePath(QStringLiteral("shipped.sqlite"));
    if (!QFile::copy(QStringLiteral(":/seed/Translator.sqlite"), shipped))
        return;
    const QString name = QStringLiteral("texts-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file.filePath());
        try {
            if (!db.open())
                throw KorvaError(db.lastError().text());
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
        } catch (const KorvaError& e) {
            failure = e.message();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        throw KorvaError(
            QStringLiteral("Language file %1: %2").arg(QDir::toNativeSeparators(file.filePath()), failure));
}

void updateHomeSettings(const ProgramHome& home)
{
    const QFileInfo file(home.settingsFile());
    // As with the language file: a home the user may only read is used as it is.
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable())
        return;
    Settings(home.settingsFile()).makeDatabasePathRelative();
}

void seedProgramHome(const ProgramHome& home)
{
    if (QFile::exists(home.settingsFile()))
        return;
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(home.folder()).toStdString(), error);
    if (error)
        throw KorvaError(QStringLiteral("Cannot create %1: %2")
                             .arg(QDir::toNativeSeparators(home.folder()), systemReason(error.value())));
    QDir(home.folder()).mkpath(QStringLiteral("Logos"));
    copyLogos(home.folder());
    createDatabase(home.databaseFile());
    copyResource(QStringLiteral(":/seed/Translator.sqlite"), home.languageFile());
    // settings.ini last: its presence marks the home as complete.
    const QString draft = home.settingsFile() + QStringLiteral(".new");
    QFile::remove(draft);
    copyResource(QStringLiteral(":/seed/settings.ini"), draft);
    // Named from the home, so that a copy of the home works on its own database.
    const QString database = QDir(home.folder()).relativeFilePath(home.databaseFile());
    if (!IniFile(draft).writeString(QStringLiteral("DB"), QStringLiteral("path"), database))
        throw cannotWrite(draft, home.writeProblem());
    QFile settings(draft);
    if (!settings.rename(home.settingsFile()))
        throw cannotWrite(home.settingsFile(), settings.errorString());
}
