#include "HomeSeeder.h"

#include "DatabaseSchema.h"
#include "app/IniFile.h"
#include "app/KorvaError.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

namespace {

void copyResource(const QString& resource, const QString& destination)
{
    if (QFile::exists(destination))
        return;
    if (!QFile::copy(resource, destination))
        throw KorvaError(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(destination)));
    QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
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

} // namespace

void seedProgramHome(const ProgramHome& home)
{
    if (QFile::exists(home.settingsFile()))
        return;
    if (!QDir().mkpath(home.folder()))
        throw KorvaError(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(home.folder())));
    QDir(home.folder()).mkpath(QStringLiteral("Logos"));
    createDatabase(home.databaseFile());
    copyResource(QStringLiteral(":/seed/Translator.sqlite"), home.languageFile());
    // settings.ini last: its presence marks the home as complete.
    const QString draft = home.settingsFile() + QStringLiteral(".new");
    QFile::remove(draft);
    copyResource(QStringLiteral(":/seed/settings.ini"), draft);
    IniFile(draft).writeString(QStringLiteral("DB"), QStringLiteral("path"), home.databaseFile());
    if (!QFile::rename(draft, home.settingsFile()))
        throw KorvaError(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(home.settingsFile())));
}
