#include "TProtokoll.h"

#include "core/DialogService.h"
#include "core/KorvaError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace {
QString processEnvironment(const char* variable)
{
    return qEnvironmentVariable(variable);
}

QString passwdName()
{
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}
} // namespace

TProtokoll::TProtokoll(QString programFolder, Clock clock, UserSources users)
    : m_programFolder(std::move(programFolder)), m_clock(std::move(clock)), m_users(std::move(users))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
    if (!m_users.environment)
        m_users.environment = processEnvironment;
    if (!m_users.accountName)
        m_users.accountName = passwdName;
}

void TProtokoll::Schreiben(const QString& s, const QString& pfad)
{
    // One reading of the clock for name and line, so a line written at midnight lands in the file
    // of the day it carries.
    const QDateTime now = m_clock();
    dateinameBestimmen(now);
    const QString user = Benutzername();

    const QString folder = pfad.isEmpty() ? m_programFolder + QStringLiteral("/Protokoll")
                                          : QDir(pfad).filePath(QStringLiteral("Protokoll"));
    if (folder != m_pathFolder || m_Datei != m_pathFile) {
        m_pathFolder = folder;
        m_pathFile = m_Datei;
        m_path = QFile::encodeName(QDir(folder).filePath(m_Datei));
    }
    const QByteArray& path = m_path;
    const QByteArray line = (stamp(now) + QLatin1Char(' ') + user +
                             QStringLiteral(": ") + s + QLatin1Char('\n'))
                                .toUtf8();
    // Opened, appended and closed for every line, so other programs can read the log meanwhile. The
    // folder is made only when the file cannot be opened: a report logs a line per weighing.
    int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        std::error_code error;
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
        if (error)
            throw KorvaError(folder + QStringLiteral(": ") + QString::fromStdString(error.message()));
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0)
        throw KorvaError(QFile::decodeName(path) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    const int writeError = errno;
    ::close(fd);
    if (written != line.size())
        throw KorvaError(QFile::decodeName(path) + QStringLiteral(": ") +
                         QString::fromLocal8Bit(std::strerror(written < 0 ? writeError : ENOSPC)));
}

const QString& TProtokoll::stamp(const QDateTime& now)
{
    // Formatting a date is the dearest part of a line; within one second it is the same text.
    const qint64 second = now.toSecsSinceEpoch();
    if (second != m_stampSecond || m_stamp.isEmpty()) {
        m_stampSecond = second;
        m_stamp = now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    return m_stamp;
}

void TProtokoll::dateinameBestimmen(const QDateTime& now)
{
    if (m_NeueDatei) {
        m_Datei = QStringLiteral("P") + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
        return;
    }
    if (m_Datei.isEmpty())
        m_Datei = QStringLiteral("Protokoll.txt");
    if (m_Datei.size() < 4 || m_Datei.at(m_Datei.size() - 4) != QLatin1Char('.'))
        m_Datei += QStringLiteral(".txt");
}

QString TProtokoll::Benutzername() const
{
    return userName(m_users);
}

QString TProtokoll::userName(const UserSources& given)
{
    UserSources users = given;
    if (!users.environment)
        users.environment = processEnvironment;
    if (!users.accountName)
        users.accountName = passwdName;
    for (const char* variable : {"USERNAME", "USER", "LOGNAME"}) {
        const QString name = users.environment(variable);
        if (!name.isEmpty())
            return name;
    }
    const QString account = users.accountName();
    if (!account.isEmpty())
        return account;

    DialogRequest request;
    request.kind = DialogRequest::Kind::InputText;
    request.title = QStringLiteral("Benutzerabfrage");
    request.text = QStringLiteral("Geben Sie Ihren Namen ein");
    request.id = QStringLiteral("Benutzerabfrage");
    for (;;) {
        QString name;
        // Nobody can answer a headless program's box: a declined box must not ask forever.
        if (!DialogService::instance().askText(request, name))
            return QStringLiteral("?");
        if (!name.trimmed().isEmpty())
            return name.trimmed();
    }
}
