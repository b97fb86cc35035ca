#pragma once

#include <QList>
#include <QString>

// One language's source file in resources/lang: UTF-8 text, "#" starts a comment line, blank lines
// are ignored. The first other line names the language's table in brackets, "[English]". Then one
// text per line: the German source file lists the German texts; every other file has lines
// "German text = translation". Escapes: "\n" a line break, "\s" a blank (for texts that begin or
// end with one), "\" before any other character that character itself ("\=", "\#", "\\"). A German
// text spells a literal "=" as "\=" in every file, so it reads the same everywhere.
class LanguageSource
{
public:
    struct Text
    {
        QString german;
        QString translation;
        int line;
    };

    // Throws KorvaError "file:line: problem" on the first malformed line.
    static LanguageSource read(const QString& path, bool german);

    const QString& fileName() const { return m_fileName; }
    const QString& table() const { return m_table; }
    const QList<Text>& texts() const { return m_texts; }

private:
    QString m_fileName;
    QString m_table;
    QList<Text> m_texts;
};
