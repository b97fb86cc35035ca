/*
 * Wraps the language file in a Qt SQLite connection of its own for each object. The connection is
 * opened by URI, so the access mode decides whether the file may be created. A process-wide
 * counter gives every object a distinct connection name, so several can be open at once without
 * clashing in Qt's connection list. Failures in opening, preparing, executing, transactions and
 * commits become KorvaError, and only open and prepare put the file's path in front.
 */
#include "LanguageFile.h"

#include "core/KorvaError.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <atomic>

namespace {
QString nextConnectionName()
{
    // Atomic so that names stay distinct across threads; the first name ends in "_1".
    static std::atomic<int> serial{0};
    return QStringLiteral("korva_language_file_%1").arg(++serial);
}

// A URI with an explicit mode is the only way to open an SQLite file for writing without creating it;
// a plain file name would silently leave an empty database behind a mistyped path.
QString uriFor(const QString& path, LanguageFile::Access access)
{
    // Indexed by Access, so the entries must stay in the enum's order: Read to ro, ReadWrite to
    // rw, Create to rwc.
    static const char* const modes[] = {"ro", "rw", "rwc"};
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=") + QLatin1String(modes[static_cast<int>(access)]);
}
} // namespace

LanguageFile::LanguageFile(const QString& path, Access access)
    : m_path(path), m_connectionName(nextConnectionName())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    m_db.setDatabaseName(uriFor(path, access));
    // On failure the connection is removed before throwing, because a constructor that throws
    // never reaches the destructor.
    if (!m_db.open()) {
        const QString message = failure(m_db.lastError().text());
        release();
        throw KorvaError(message);
    }
}

LanguageFile::~LanguageFile()
{
    release();
}

void LanguageFile::release()
{
    m_db.close();
    // Dropping this handle first means no copy of the connection is still in use when Qt removes
    // it by name.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlQuery LanguageFile::prepare(const QString& sql)
{
    QSqlQuery query(m_db);
    if (!query.prepare(sql))
        throw KorvaError(failure(query.lastError().text()));
    return query;
}

QString LanguageFile::failure(const QString& driverText) const
{
    return QStringLiteral("Language file %1: %2").arg(QDir::toNativeSeparators(m_path), driverText);
}

void LanguageFile::exec(QSqlQuery& query)
{
    if (!query.exec())
        throw KorvaError(query.lastError().text());
}

void LanguageFile::transaction()
{
    if (!m_db.transaction())
        throw KorvaError(m_db.lastError().text());
}

void LanguageFile::commit()
{
    if (!m_db.commit())
        throw KorvaError(m_db.lastError().text());
}

QString LanguageFile::quoted(const QString& table)
{
    QString name = table;
    // Embedded quotes are doubled, so the name de"x becomes "de""x".
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString LanguageFile::createTableSql(const QString& table)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(table) +
           QStringLiteral(" (\"Bezeichnung\" VARCHAR PRIMARY KEY NOT NULL, \"Original\" VARCHAR, "
                          "\"Translation\" TEXT, \"Information\" VARCHAR)");
}
