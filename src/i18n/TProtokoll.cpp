#include "TProtokoll.h"

#include "app/DialogService.h"
#include "app/KorvaError.h"

#include <QDir>
#include <QFile>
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

    const QString folder =
        QDir(pfad.isEmpty() ? m_programFolder : pfad).filePath(QStringLiteral("Protokoll"));
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        throw KorvaError(folder + QStringLiteral(": ") + QString::fromStdString(error.message()));

    QFile file(QDir(folder).filePath(m_Datei));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw KorvaError(file.fileName() + QStringLiteral(": ") + file.errorString());
    const QByteArray line = (now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QLatin1Char(' ') + user +
                             QStringLiteral(": ") + s + QLatin1Char('\n'))
                                .toUtf8();
    if (file.write(line) != line.size() || !file.flush())
        throw KorvaError(file.fileName() + QStringLiteral(": ") + file.errorString());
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
    for (const char* variable : {"USERNAME", "USER", "LOGNAME"}) {
        const QString name = m_users.environment(variable);
        if (!name.isEmpty())
            return name;
    }
    const QString account = m_users.accountName();
    if (!account.isEmpty())
        return account;

    DialogRequest request;
    request.kind = DialogRequest::Kind::InputText;
    request.title = QStringLiteral("Benutzerabfrage");
    request.text = QStringLiteral("Geben Sie Ihren Namen ein");
    for (;;) {
        QString name;
        // Nobody can answer a headless program's box: a declined box must not ask forever.
        if (!DialogService::instance().askText(request, name))
            return QStringLiteral("?");
        if (!name.trimmed().isEmpty())
            return name.trimmed();
    }
}
