#include "ScaleTimeText.h"

#include <QLocale>

namespace {

// The system's long time format without its time-zone name: the times shown are the scale's wall
// time in the zone the data carries, not the computer's, so the computer's zone name would be wrong.
QString longTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            kept += c;
    }
    kept.remove(QStringLiteral("()"));
    return kept.simplified();
}

} // namespace

QString scaleTimeText(const QDateTime& local)
{
    const QLocale locale;
    const QString date = locale.toString(local.date(), QLocale::ShortFormat);
    if (local.time() == QTime(0, 0))
        return date;
    return date + u' ' + locale.toString(local.time(), longTimeFormat(locale));
}
