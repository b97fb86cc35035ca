// langbuild OUTPUT GERMAN_SOURCE [TRANSLATION_SOURCE...]
//
// Builds the language file from the per-language sources. Every language must translate exactly the
// texts of the German source: a missing or an unknown text fails the build, so the files cannot
// drift apart. The file is built under a temporary name and renamed at the end, so an interrupted or
// failed build never leaves a half-written language file behind.

#include "LanguageSource.h"
#include "core/KorvaError.h"
#include "i18n/LanguageFile.h"
#include "i18n/TranslationKey.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <cstdio>

namespace {
// Collects every problem in the German source instead of stopping at the first, so one run reports
// them all.
QStringList checkGerman(const LanguageSource& german)
{
    QStringList problems;
    QHash<QString, QString> textByKey;
    for (const LanguageSource::Text& text : german.texts()) {
        // Keys are lowercased, so two texts whose keys differ only in letter case are reported as
        // a clash.
        const QString key = translationKey(text.german).toLower();
        const QString where = QStringLiteral("%1:%2: ").arg(german.fileName()).arg(text.line);
        // An empty key is reported and is not entered into the map.
        if (key.isEmpty())
            problems << where + QStringLiteral("\"%1\" has no letter or digit to build a key from")
                                    .arg(text.german);
        else if (textByKey.contains(key))
            problems << where + QStringLiteral("\"%1\" has the same key as \"%2\"")
                                    .arg(text.german, textByKey[key]);
        else
            textByKey.insert(key, text.german);
    }
    return problems;
}

// Reports three kinds of problems for one translation: texts unknown to the German source, texts
// translated twice, and German texts left out.
QStringList checkTranslation(const LanguageSource& german, const LanguageSource& language)
{
    QStringList problems;
    QSet<QString> known;
    for (const LanguageSource::Text& text : german.texts())
        known.insert(text.german);
    QSet<QString> seen;
    for (const LanguageSource::Text& text : language.texts()) {
        const QString where = QStringLiteral("%1:%2: ").arg(language.fileName()).arg(text.line);
        if (!known.contains(text.german))
            problems << where +
                            QStringLiteral("\"%1\" is not a text of %2").arg(text.german, german.fileName());
        else if (seen.contains(text.german))
            problems << where + QStringLiteral("\"%1\" is translated twice").arg(text.german);
        // The text is recorded even when it was reported as unknown; seen is only consulted for
        // known texts in the final loop.
        seen.insert(text.german);
    }
    // Missing texts have no line in the translation file, so their message names only the file.
    for (const LanguageSource::Text& text : german.texts()) {
        if (!seen.contains(text.german))
            problems << QStringLiteral("%1: lacks \"%2\"").arg(language.fileName(), text.german);
    }
    return problems;
}

// Writes one row per German text, in the order of the German source, with the translation looked
// up by its German text. For the German table itself the translation equals the text.
void writeTable(LanguageFile& file, const LanguageSource& german, const LanguageSource& language)
{
    QHash<QString, QString> translations;
    for (const LanguageSource::Text& text : language.texts())
        translations.insert(text.german, text.translation);
    QSqlQuery create = file.prepare(LanguageFile::createTableSql(language.table()));
    LanguageFile::exec(create);
    QSqlQuery insert = file.prepare(QStringLiteral("INSERT INTO ") + LanguageFile::quoted(language.table()) +
                                    QStringLiteral(" (Bezeichnung, Original, Translation, Information) "
                                                   "VALUES (:Bezeichnung, :Original, :Translation, '')"));
    for (const LanguageSource::Text& text : german.texts()) {
        insert.bindValue(QStringLiteral(":Bezeichnung"), translationKey(text.german));
        insert.bindValue(QStringLiteral(":Original"), text.german);
        // checkTranslation has already guaranteed that every German text is present, so this
        // lookup finds a value.
        insert.bindValue(QStringLiteral(":Translation"), translations.value(text.german));
        LanguageFile::exec(insert);
    }
}

void build(const QString& output, const QList<LanguageSource>& languages)
{
    const QString partial = output + QStringLiteral(".part");
    // Any leftover ".part" from an earlier run is removed first, so the new file starts empty.
    QFile::remove(partial);
    try {
        LanguageFile file(partial, LanguageFile::Access::Create);
        // All tables are written in one transaction and committed only after every table
        // succeeded.
        file.transaction();
        for (const LanguageSource& language : languages)
            writeTable(file, languages.first(), language);
        file.commit();
    } catch (const KorvaError&) {
        QFile::remove(partial);
        throw;
    }
    // On POSIX, std::rename replaces an existing output file in a single step.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(output).constData()) != 0) {
        QFile::remove(partial);
        throw KorvaError(output + QStringLiteral(": cannot replace the file"));
    }
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program's own name from the arguments.
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: langbuild OUTPUT GERMAN_SOURCE [TRANSLATION_SOURCE...]\n");
        return 2;
    }
    try {
        // The German source is always the second argument and comes first in the list, which is
        // where checkTranslation and build look for it.
        QList<LanguageSource> languages{LanguageSource::read(arguments.at(1), true)};
        QStringList problems = checkGerman(languages.first());
        // SQLite compares table names without case.
        QSet<QString> tables{languages.first().table().toLower()};
        for (const QString& path : arguments.mid(2)) {
            languages.append(LanguageSource::read(path, false));
            const LanguageSource& language = languages.last();
            problems << checkTranslation(languages.first(), language);
            if (tables.contains(language.table().toLower()))
                problems << language.fileName() +
                                QStringLiteral(": table [%1] is named twice").arg(language.table());
            // Lowercased names are stored, so "[English]" and "[english]" count as the same table.
            tables.insert(language.table().toLower());
        }
        // Problems from all files are reported together, and nothing is written while any remain.
        if (!problems.isEmpty())
            throw KorvaError(problems.join(QLatin1Char('\n')));
        build(arguments.at(0), languages);
    } catch (const KorvaError& error) {
        std::fprintf(stderr, "langbuild: %s\n", error.message().toUtf8().constData());
        // Any failure exits with 1, while wrong usage exits with 2.
        return 1;
    }
    return 0;
}
