/*
 * Builds the roff source of the scale-cli manual page. Fixed sections cover name, synopsis,
 * description, options, exit status, environment and see-also, and a COMMANDS section is made from
 * the command table passed in. Command names, synopses and descriptions go through an escaping
 * helper so that they print literally, while the fixed text is written with its roff escapes
 * already in place.
 */
#include "CliManPage.h"

namespace {

// Text as roff prints it: backslashes and minus signs escaped, no line taken for a request.
QString roff(const QString& text)
{
    // Backslashes are escaped before minus signs, because the other order would turn the backslash
    // of each new \- into \e; in this order "a-b\c" becomes "a\-b\ec".
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\e")).replace(u'-', QStringLiteral("\\-"));
    QStringList lines = escaped.split(u'\n');
    for (QString& line : lines) {
        // A line starting with a dot or an apostrophe would be read as a roff request; the
        // zero-width \& placed in front makes it print as text.
        if (line.startsWith(u'.') || line.startsWith(u'\''))
            line.prepend(QStringLiteral("\\&"));
    }
    return lines.join(u'\n');
}

} // namespace

QString cliManPage(const QList<CliCommand>& commands, const QString& version)
{
    QString page;
    // The third field of the title line, the date, is left empty, and the fourth carries the
    // version passed in.
    page += QStringLiteral(".TH SCALE\\-CLI 1 \"\" \"korva %1\" \"User Commands\"\n").arg(version);
    page +=
        QStringLiteral(".SH NAME\nscale\\-cli \\- the weighing software of the bird scale, for scripts\n");
    page +=
        QStringLiteral(".SH SYNOPSIS\n"
                       ".B scale\\-cli\n[\\fB\\-\\-home\\fR \\fIDIR\\fR] \\fICOMMAND\\fR [\\fIARGUMENTS\\fR] "
                       "[\\fIOPTIONS\\fR]\n.br\n"
                       ".B scale\\-cli\n\\fB\\-\\-help\\fR | \\fICOMMAND\\fR \\fB\\-\\-help\\fR\n.br\n"
                       ".B scale\\-cli \\-\\-version\n");
    page += QStringLiteral(
        ".SH DESCRIPTION\n"
        "scale\\-cli works headless on the program home of the desktop program \\fBscale\\fR(1): it reads a\n"
        "bird scale out into the database, prints series, statistics and histograms, writes reports,\n"
        "exports, keeps houses, flocks and growth curves and uploads. Options may stand anywhere on the\n"
        "line and take their value as \\fB\\-\\-name\\fR \\fIVALUE\\fR or \\fB\\-\\-name=\\fR\\fIVALUE\\fR;\n"
        "\\fB\\-\\-\\fR ends the options. Commands that print data print JSON with \\fB\\-\\-json\\fR.\n");
    page += QStringLiteral(".SH COMMANDS\n");
    for (const CliCommand& c : commands) {
        // The command and its usage as the tag, the description under it.
        page += QStringLiteral(".TP\n\\fB%1\\fR %2\n").arg(roff(c.name), roff(c.synopsis.join(u' ')));
        // A command without a description gets only its tag line.
        if (!c.description.isEmpty())
            page += roff(c.description) + u'\n';
    }
    page += QStringLiteral(
        ".SH OPTIONS\n"
        ".TP\n.BI \\-\\-home \" DIR\"\nthe program home (settings.ini, korva.db, the language file); a "
        "command\n"
        "other than \\fBinit\\fR refuses a folder without settings.ini.\n"
        ".TP\n.BR \\-\\-help \", \" \\-h\nthe usage of the command named, else of every command.\n"
        ".TP\n.B \\-\\-version\nthe version of the program.\n");
    page +=
        QStringLiteral(".SH EXIT STATUS\n"
                       "0 done, 1 failed (an unknown series, an unreadable database, a scale not found),\n"
                       "2 bad usage: found before the program home is looked for, with the usage of\n"
                       "the command.\n");
    page += QStringLiteral(".SH ENVIRONMENT\n.TP\n.B KORVA_HOME\n"
                           "the program home when \\fB\\-\\-home\\fR is not given; without either, the\n"
                           "program folder when it holds settings.ini, else the per\\-user data folder.\n");
    page += QStringLiteral(".SH SEE ALSO\n\\fBscale\\fR(1), \\fBscale\\-sim\\fR(1), \\fBQuelbo\\fR(1)\n");
    return page;
}
