/*
 * Holds the pieces shared by the command tables: lookups on a read call and on a command, the
 * usage printer, and builders for options used by several commands. Each option check returns a
 * usage message, or an empty string when the value passes.
 */
#include "CliCommand.h"

#include "i18n/LanguageSelection.h"

#include <QDate>

QString CliCall::value(const QString& name, const QString& fallback) const
{
    const auto it = options.constFind(name);
    // A repeatable option keeps every value in the order given, and the last one is returned. A
    // flag's list holds a single empty string.
    return it == options.cend() || it->isEmpty() ? fallback : it->last();
}

int CliCall::number(const QString& name, int fallback) const
{
    // toInt gives 0 for text that is not a number, so this relies on the option's check having
    // passed. readCommandLine makes sure of that before any command runs.
    return has(name) ? value(name).toInt() : fallback;
}

const CliOption* CliCommand::option(const QString& optionName) const
{
    for (const CliOption& o : options) {
        if (o.name == optionName)
            return &o;
    }
    return nullptr;
}

QString usageOf(const QList<const CliCommand*>& commands)
{
    QString text;
    for (const CliCommand* c : commands) {
        // The first command opens with "usage: ", and later ones are indented by the same seven
        // characters so the command names line up.
        text += text.isEmpty() ? QStringLiteral("usage: ") : QStringLiteral("       ");
        text += QStringLiteral("scale-cli [--home DIR] ") + c->name;
        for (qsizetype i = 0; i < c->synopsis.size(); ++i)
            text += (i == 0 ? QStringLiteral(" ") : QStringLiteral("\n                 ")) + c->synopsis[i];
        text += u'\n';
        if (!c->description.isEmpty()) {
            for (const QString& line : c->description.split(u'\n'))
                text += QStringLiteral("           ") + line + u'\n';
        }
    }
    return text;
}

QString usageOf(const CliCommand& command)
{
    return usageOf(QList<const CliCommand*>{&command});
}

CliOption flagOption(const QString& name)
{
    return CliOption{name, {}, {}};
}

CliOption valueOption(const QString& name, const QString& valueName, CliValueCheck check)
{
    return CliOption{name, valueName, std::move(check)};
}

CliOption textOption(const char* name, const char* valueName)
{
    return valueOption(QLatin1String(name), QLatin1String(valueName));
}

CliOption jsonOption()
{
    return flagOption(QStringLiteral("--json"));
}

CliOption unitOption()
{
    return valueOption(QStringLiteral("--unit"), QStringLiteral("g|lbs"),
                       [](const QString&, const QString& v) {
                           return v == QStringLiteral("g") || v == QStringLiteral("lbs")
                                      ? QString()
                                      : QStringLiteral("--unit must be g or lbs");
                       });
}

CliOption languageOption()
{
    return valueOption(
        QStringLiteral("--lang"), QStringLiteral("cn|de|en|ru|es"), [](const QString&, const QString& v) {
            return isLanguageCode(v) ? QString() : QStringLiteral("--lang must be cn, de, en, ru or es");
        });
}

CliOption portOption()
{
    return valueOption(QStringLiteral("--port"), QStringLiteral("NAME|PATH"));
}

CliOption dateOption(const QString& name)
{
    return valueOption(name, QStringLiteral("yyyy-mm-dd"), [](const QString& option, const QString& v) {
        // In Qt's format strings MM is the month (mm would be minutes), so the usage's yyyy-mm-dd
        // is read with MM. A day that does not exist, such as the 30th of February, fails isValid.
        return QDate::fromString(v, QStringLiteral("yyyy-MM-dd")).isValid()
                   ? QString()
                   : QStringLiteral("%1 needs a date as yyyy-mm-dd").arg(option);
    });
}

CliValueCheck numberFrom(int minimum, int maximum)
{
    return [minimum, maximum](const QString& name, const QString& v) {
        qint64 number = 0;
        // Both bounds are inclusive: numberFrom(1, 12) takes "1" and "12" but not "0" or "13".
        return wholeNumber(v, minimum, maximum, number)
                   ? QString()
                   : QStringLiteral("%1 must be a number from %2 to %3").arg(name).arg(minimum).arg(maximum);
    };
}

bool wholeNumber(const QString& text, qint64 minimum, qint64 maximum, qint64& number)
{
    bool ok = false;
    // toLongLong fails on letters, on empty text and on values beyond qint64, which are then
    // rejected like out-of-range numbers. number is written even when false is returned.
    number = text.toLongLong(&ok);
    return ok && number >= minimum && number <= maximum;
}
