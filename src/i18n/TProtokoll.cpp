#include "TProtokoll.h"

#include "core/DialogService.h"
#include "core/KorvaError.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString processEnvironment(const char* variable)
{
    return qEnvironmentVariable(variable);
}

QString passwdName()
{
    // The account of the process does not change while it runs; looking it up reads the password
    // database, which would be two more files opened for every line.
    static const QString name = [] {
        const passwd* entry = getpwuid(getuid());
        return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
    }();
    return name;
}
} // namespace

TProtokoll::TProtokoll(QString programFolder, Clock clock, UserSources users)
    : m_programFolder(std::move(programFolder)), m_clock(std::move(clock)), m_users(std::move(users))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTimeUtc(); }; // turned into local time once a second
    if (!m_users.environment)
        m_users.environment = processEnvironment;
    if (!m_users.accountName)
        m_users.accountName = passwdName;
}

TProtokoll::~TProtokoll()
{
    try {
        settle();
    } catch (const KorvaError&) {
        // Nobody is left to tell; the lines stay where they were written.
    }
    closeFile();
}

void TProtokoll::Schreiben(const QString& s, const QString& pfad)
{
    // One reading of the clock for name and line, so a line written at midnight lands in the file
    // of the day it carries.
    const QDateTime now = m_clock();
    const bool newSecond = localSecond(now);
    dateinameBestimmen();
    const QString folder = pfad.isEmpty() ? m_programFolder + QStringLiteral("/Protokoll")
                                          : QDir(pfad).filePath(QStringLiteral("Protokoll"));
    try {
        writeLine(s, folder, newSecond);
        setFailure({});
    } catch (const KorvaError& e) {
        // The weighing, the deletion or the print that logs goes on; the user hears of it once.
        setFailure(QDir::toNativeSeparators(folder) + QStringLiteral(": ") + e.message());
    }
}

void TProtokoll::writeLine(const QString& s, const QString& folder, bool newSecond)
{
    const QString user = Benutzername();
    if (folder != m_pathFolder || m_Datei != m_pathFile) {
        settle();
        closeFile();
        m_pathFolder = folder;
        m_pathFile = m_Datei;
        m_path = QFile::encodeName(QDir(folder).filePath(m_Datei));
    }
    const QByteArray line =
        (m_stamp + QLatin1Char(' ') + user + QStringLiteral(": ") + s + QLatin1Char('\n')).toUtf8();
    openFile(folder, newSecond || m_sinceCheck.size() >= CheckEvery);
    // One write of the whole line: it reaches the file at once, with no buffer of ours to lose.
    writeAll(line);
    m_sinceCheck += line;
}

void TProtokoll::setFailure(const QString& failure)
{
    // Told when the log stops and when it works again, not at every line in between.
    const bool changes = failure.isEmpty() != m_failure.isEmpty();
    m_failure = failure;
    if (changes && m_failureListener)
        m_failureListener(m_failure);
}

void TProtokoll::writeAll(const QByteArray& bytes)
{
    const ssize_t written = ::write(m_fd, bytes.constData(), size_t(bytes.size()));
    if (written != bytes.size()) {
        const int writeError = written < 0 ? errno : ENOSPC;
        // The lines before are in the file unless it was deleted; only then are they written again.
        if (stillLinked())
            m_sinceCheck.clear();
        closeFile();
        throw KorvaError(systemReason(writeError));
    }
}

void TProtokoll::settle()
{
    // Before the file is left for another (a new day, another name or folder, the end): lines that
    // went into it after the last check are written again should it have been deleted meanwhile.
    if (m_fd >= 0 && !m_sinceCheck.isEmpty() && !stillLinked()) {
        closeFile();
        openFile(m_pathFolder, false);
    }
    m_sinceCheck.clear();
}

void TProtokoll::openFile(const QString& folder, bool check)
{
    if (m_fd >= 0) {
        if (!check)
            return;
        if (stillLinked()) {
            // Its lines are safe, here or in the place the file was moved to.
            m_sinceCheck.clear();
            if (stillAtPath())
                return;
        }
        closeFile();
    }
    // The folder is made only when the file cannot be opened.
    int fd = ::open(m_path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        std::error_code error;
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
        if (error)
            throw KorvaError(systemReason(error.value()));
        fd = ::open(m_path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    }
    struct stat opened
    {
    };
    if (fd >= 0 && ::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        errno = error;
    }
    if (fd < 0)
        throw KorvaError(systemReason(errno));
    m_fd = fd;
    m_device = quint64(opened.st_dev);
    m_inode = quint64(opened.st_ino);
    // What went into a deleted file since the last check goes first into its successor.
    if (!m_sinceCheck.isEmpty()) {
        writeAll(m_sinceCheck);
        m_sinceCheck.clear();
    }
}

bool TProtokoll::stillLinked() const
{
    // A user may delete the day's file (or its folder) while the program runs. Asking for every
    // line would double the system calls of a line; the file is asked once a second instead, and
    // the lines of that second are kept until then, to be written into the new file when it was.
    struct stat opened
    {
    };
    return ::fstat(m_fd, &opened) == 0 && opened.st_nlink > 0;
}

bool TProtokoll::stillAtPath() const
{
    // A file moved away keeps the lines of the second it was moved in; the next second starts a new
    // one at the path, as when every line opened the file by its name.
    struct stat atPath
    {
    };
    return ::stat(m_path.constData(), &atPath) == 0 && quint64(atPath.st_dev) == m_device &&
           quint64(atPath.st_ino) == m_inode;
}

void TProtokoll::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool TProtokoll::localSecond(const QDateTime& now)
{
    // Local time and its text are the dearest part of a line (each conversion asks the system for
    // its time zone); within one second they stay the same.
    const qint64 second = now.toSecsSinceEpoch();
    if (second != m_stampSecond || m_stamp.isEmpty()) {
        m_stampSecond = second;
        const QDateTime local = now.toLocalTime();
        m_stamp = local.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        m_fileDay = local.toString(QStringLiteral("yyyyMMdd"));
        return true;
    }
    return false;
}

void TProtokoll::dateinameBestimmen()
{
    if (m_NeueDatei) {
        m_Datei = QStringLiteral("P") + m_fileDay + QStringLiteral(".txt");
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
