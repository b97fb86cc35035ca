/*
 * Reads and rewrites a line-based ini file in whole-file passes. readLines decodes the file into
 * lines, sectionName and keyValue classify each line, and readString and setString walk the lines
 * while tracking whether the current section matches, with names compared regardless of case.
 * setString edits the line list in memory and hands the whole text to AtomicFile, asking for
 * owner-only access when holdsPassword finds a non-empty value under one of its section/key pairs.
 * writeString wraps setString and turns a KorvaError into false.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "KorvaError.h"

#include <QFile>
#include <QStringDecoder>
#include <optional>

namespace {

// The name inside the brackets is trimmed as well, so "[ DB ]" names "DB".
std::optional<QString> sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return std::nullopt;
}

bool isComment(const QString& trimmed)
{
    // Blank lines count as comments, so keyValue skips them too.
    return trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Splits "key=value"; the value keeps inner blanks but loses surrounding ones, as ini readers do.
std::optional<std::pair<QString, QString>> keyValue(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (isComment(trimmed))
        return std::nullopt;
    const qsizetype eq = trimmed.indexOf(u'=');
    // No '=' (-1) or an empty key as in "=x": not a key line, and the line is left as it is.
    if (eq <= 0)
        return std::nullopt;
    // Example: "  path = C:\a b  " gives ("path", "C:\a b").
    return std::make_pair(trimmed.left(eq).trimmed(), trimmed.mid(eq + 1).trimmed());
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The passwords an ini file of ours may hold: the cloud service's in settings.ini, and the server's
// in a database.ini of an older installation until it is emptied.
bool holdsPassword(const QStringList& lines)
{
    static const std::pair<QString, QString> secrets[] = {
        {QStringLiteral("Cloud"), QStringLiteral("pw")},
        {QStringLiteral("server"), QStringLiteral("passwort")}};
    // Keys before the first header sit in the empty section and never match a secret.
    QString section;
    for (const QString& line : lines) {
        if (const auto name = sectionName(line)) {
            section = *name;
            continue;
        }
        const auto kv = keyValue(line);
        // An emptied password value does not count, so the file goes back to its kept access.
        if (!kv || kv->second.isEmpty())
            continue;
        for (const auto& [secretSection, secretKey] : secrets) {
            if (sameName(section, secretSection) && sameName(kv->first, secretKey))
                return true;
        }
    }
    return false;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QStringList IniFile::readLines() const
{
    QFile file(m_path);
    // A missing or unreadable file reads as no lines: readString gives its default and setString
    // creates the file.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QByteArray bytes = file.readAll();
    // Settings files carried over from Windows are often in the ANSI code page, not UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // Any invalid UTF-8 sequence re-reads the whole file as Latin-1, which turns every byte into
    // one character.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(u'\n');
    // Splitting "a\nb\n" gives ["a", "b", ""]; dropping the empty tail keeps each rewrite from
    // adding a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    bool inSection = false;
    // The first matching key wins; a later duplicate is never read.
    for (const QString& line : readLines()) {
        if (const auto name = sectionName(line)) {
            // A repeated header turns matching on again, so a key in a second block of the section
            // is still found.
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = keyValue(line); kv && sameName(kv->first, key))
            return kv->second;
    }
    return defaultValue;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    // A default no ordinary value is expected to equal, so any found key, even an empty one, gives
    // true.
    static const QString absent = QStringLiteral("\x01absent\x01");
    return readString(section, key, absent) != absent;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // Only KorvaError becomes false; any other exception passes on to the caller.
    try {
        setString(section, key, value);
    } catch (const KorvaError&) {
        return false;
    }
    return true;
}

void IniFile::setString(const QString& section, const QString& key, const QString& value)
{
    QStringList lines = readLines();
    const QString entry = key + u'=' + value;

    // Both start at the line after the header, so a key added to an empty section goes right below
    // it.
    qsizetype sectionStart = -1; // line index of the section header
    qsizetype sectionEnd = -1;   // index after the last key line of the section
    bool inSection = false;
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = sectionName(lines[i])) {
            // The next header after the matching section ends the search: only the section's first
            // block is edited or extended.
            if (inSection)
                break;
            inSection = sameName(*name, section);
            if (inSection)
                sectionStart = sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = keyValue(lines[i])) {
            if (sameName(kv->first, key)) {
                lines[i] = entry;
                written = true;
            }
            // Follows the last key line, not trailing comments or blanks: header at 0, keys at 1
            // and 2, blank at 3 gives 3, and the new entry goes in before the blank line.
            sectionEnd = i + 1;
        }
    }
    if (!written) {
        if (sectionStart < 0) {
            // Separates a new section by a blank line unless the file is empty or already ends
            // with one.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << u'[' + section + u']' << entry;
        } else {
            lines.insert(sectionEnd, entry);
        }
    }

    // Written back as UTF-8 with LF endings, whatever encoding and line ends were read.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    // Access is chosen from the lines as now written, so adding or emptying a password changes it
    // in the same write.
    AtomicFile::write(m_path, bytes,
                      holdsPassword(lines) ? AtomicFile::Access::OwnerOnly : AtomicFile::Access::Kept);
}
