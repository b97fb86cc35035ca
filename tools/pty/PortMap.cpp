#include "PortMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringList>
#include <functional>

namespace Pty {

namespace {

const QString Section = QStringLiteral("[Ports]");

QStringList readLines(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Simulators started together (as scripts/run.sh starts the scale and the balance) edit the map at
// the same moment: each reads, edits and replaces the file while it holds the lock, or one would
// write its binding over the other's. The file is replaced by a rename, so the program never reads
// half of it.
bool underLock(const QString& file, const std::function<bool()>& edit)
{
    // A program home not started yet has no folder; the scale may be plugged in before.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(10000))
        return false;
    return edit();
}

bool writeLines(const QString& file, const QStringList& lines)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return out.commit();
}

bool isSection(const QString& line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

// The first line of the [Ports] section and the line after its last entry, or -1 and -1.
std::pair<int, int> sectionRange(const QStringList& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().compare(Section, Qt::CaseInsensitive) != 0)
            continue;
        int end = i + 1;
        while (end < lines.size() && !isSection(lines[end]))
            ++end;
        while (end > i + 1 && lines[end - 1].trimmed().isEmpty())
            --end;
        return {i, end};
    }
    return {-1, -1};
}

bool isBinding(const QString& line, int com)
{
    const int equals = line.indexOf(QLatin1Char('='));
    return equals > 0 &&
           line.left(equals).trimmed().compare(QStringLiteral("COM%1").arg(com), Qt::CaseInsensitive) == 0;
}

QString boundDevice(const QString& line)
{
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

} // namespace

bool PortMap::add(const QString& file, int com, const QString& device)
{
    return underLock(file, [&] { return addLocked(file, com, device); });
}

bool PortMap::remove(const QString& file, int com, const QString& device)
{
    if (!QFileInfo::exists(file))
        return true;
    return underLock(file, [&] { return removeLocked(file, com, device); });
}

bool PortMap::addLocked(const QString& file, int com, const QString& device)
{
    QStringList lines = readLines(file);
    const QString binding = QStringLiteral("COM%1=%2").arg(com).arg(device);
    const auto [first, end] = sectionRange(lines);
    if (first < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines << Section << binding;
        return writeLines(file, lines);
    }
    // The first binding of the port is replaced in place; later duplicates would only confuse readers.
    int bound = -1;
    for (int i = end - 1; i > first; --i) {
        if (isBinding(lines[i], com)) {
            if (bound >= 0)
                lines.removeAt(bound);
            bound = i;
        }
    }
    if (bound >= 0)
        lines[bound] = binding;
    else
        lines.insert(end, binding);
    return writeLines(file, lines);
}

bool PortMap::removeLocked(const QString& file, int com, const QString& device)
{
    QStringList lines = readLines(file);
    const auto [first, end] = sectionRange(lines);
    bool removed = false;
    for (int i = end - 1; i > first; --i) {
        if (isBinding(lines[i], com) && boundDevice(lines[i]) == device) {
            lines.removeAt(i);
            removed = true;
        }
    }
    return !removed || writeLines(file, lines);
}

} // namespace Pty
