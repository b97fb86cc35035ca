/*
 * Turns a stored date-time into the upload text form. A cheap character-by-character check comes
 * first, and a full date-time conversion is the fallback.
 */
#include "StoredTime.h"

#include "data/SqlRunner.h"

#include <QDateTime>

namespace {

bool inStoredForm(const QString& s)
{
    if (s.size() != 19)
        return false;
    for (int i = 0; i < 19; ++i) {
        const QChar c = s[i];
        // The pattern is "dddd-dd-dd dd:dd:dd": fixed separators at 4, 7, 10, 13 and 16, and
        // digits everywhere else.
        const bool ok = i == 4 || i == 7     ? c == u'-'
                        : i == 10            ? c == u' '
                        : i == 13 || i == 16 ? c == u':'
                                             : c.isDigit();
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

QString storedDateTimeText(const QVariant& stored)
{
    const QString text = stored.toString();
    if (inStoredForm(text))
        return text;
    // An invalid result gives empty text, which WeightBlockInsert::set sends as a NULL time.
    const QDateTime t = dateTimeFromSql(stored);
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}
