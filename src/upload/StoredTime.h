#pragma once

#include <QString>
#include <QVariant>

// A date-time of the local store as "yyyy-mm-dd hh:nn:ss", the form both upload targets take;
// empty when the stored value is no date-time. Text already in that form is passed on as it is:
// converting every weight's time through the time zone would cost more than sending it.
QString storedDateTimeText(const QVariant& stored);
