#pragma once

#include <QList>
#include <QString>
#include <QTextStream>

class Tdm;

// scale-cli flock status: the open flocks with their newest day and alarms, for cron and mail.
// Exit status 3 with `failOnAlarm` when any flock has an alarm.
int flockStatusCommand(Tdm& dm, bool json, bool failOnAlarm, QTextStream& out);

// scale-cli flock compare ID ID...: the flocks' averages by day of age, as JSON and as the picture
// of "Vergleichen" (in the unit and language of the settings).
int flockCompareCommand(Tdm& dm, const QList<int>& ids, const QString& png, bool json, QTextStream& out,
                        QTextStream& err);

// scale-cli flock report ID (--pdf FILE | --vrb FILE): the flock report in `language` ("" for the
// settings' language) and `unit` ("" for the settings' unit).
int flockReportCommand(Tdm& dm, int flockId, const QString& pdf, const QString& vrb, const QString& language,
                       const QString& unit, QTextStream& out, QTextStream& err);
