/*
 * Parses one language source into a table name and a list of texts, and throws a KorvaError naming
 * the file and line at the first problem. separatorIn finds the "=" that splits a line, skipping
 * whatever follows a backslash, and unescape then turns the escapes into text. read applies both
 * to each line that is neither blank nor a comment and comes after the bracketed table line. In
 * the German file the whole line is used as both the text and its translation.
 */
#include "LanguageSource.h"

#include "core/KorvaError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
// Position of the first unescaped "=", or -1.
qsizetype separatorIn(const QString& raw)
{
    // Whatever follows a backslash is skipped: in "a\=b=c" the backslash at index 1 hides index 2,
    // and 4 is returned.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == QLatin1Char('\\'))
            ++i;
        else if (raw.at(i) == QLatin1Char('='))
            return i;
    }
    return -1;
}

// Returns false on a backslash at the very end.
bool unescape(const QString& raw, QString& text)
{
    text.clear();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != QLatin1Char('\\')) {
            text += raw.at(i);
            continue;
        }
        // A backslash as the last character has nothing to escape.
        if (++i == raw.size())
            return false;
        const QChar c = raw.at(i);
        // "\n" becomes a line break and "\s" a blank; any other character stands for itself, so
        // "\=" gives "=" and "\\" gives a backslash.
        text += c == QLatin1Char('n') ? QChar(u'\n') : c == QLatin1Char('s') ? QChar(u' ') : c;
    }
    return true;
}
} // namespace

LanguageSource LanguageSource::read(const QString& path, bool german)
{
    LanguageSource source;
    source.m_fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KorvaError(path + QStringLiteral(": ") + file.errorString());
    QStringDecoder decoder(QStringDecoder::Utf8);
    // hasError is checked after decoding the whole file, so any invalid byte rejects the file.
    const QString content = decoder.decode(file.readAll());
    if (decoder.hasError())
        throw KorvaError(source.m_fileName + QStringLiteral(": not valid UTF-8"));

    // Lines are split on '\n' alone; trimmed() below drops the '\r' of CRLF files, and with it any
    // leading and trailing blanks, which is why those need "\s".
    const QStringList lines = content.split(QLatin1Char('\n'));
    // Numbering starts at 1 so the messages match the file's own line numbers.
    for (int number = 1; number <= lines.size(); ++number) {
        const QString line = lines.at(number - 1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // fail always throws, so no code after one of its calls runs for that line.
        const auto fail = [&](const QString& problem) {
            throw KorvaError(QStringLiteral("%1:%2: %3").arg(source.m_fileName).arg(number).arg(problem));
        };
        if (source.m_table.isEmpty()) {
            // The size check rejects "[]", which would give an empty table name.
            if (!line.startsWith(QLatin1Char('[')) || !line.endsWith(QLatin1Char(']')) || line.size() < 3)
                fail(QStringLiteral("the first line must name the table, e.g. [English]"));
            source.m_table = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype separator = separatorIn(line);
        if (german && separator >= 0)
            fail(QStringLiteral("write a literal \"=\" in a German text as \"\\=\""));
        if (!german && separator < 0)
            fail(QStringLiteral("expected \"German text = translation\""));
        Text text{{}, {}, number};
        const QString rawGerman = german ? line : line.left(separator).trimmed();
        const QString rawTranslation = german ? line : line.mid(separator + 1).trimmed();
        if (!unescape(rawGerman, text.german) || !unescape(rawTranslation, text.translation))
            fail(QStringLiteral("a backslash must be followed by a character"));
        // This check runs after unescaping, so a text of just "\s" is a single blank and is
        // accepted.
        if (text.german.isEmpty() || text.translation.isEmpty())
            fail(QStringLiteral("empty text or translation"));
        source.m_texts.append(text);
    }
    // A file holding only comments and blank lines never set the table name.
    if (source.m_table.isEmpty())
        throw KorvaError(source.m_fileName + QStringLiteral(": no table name, e.g. [English]"));
    return source;
}
