#pragma once

#include <QDateTime>
#include <QString>

// Local date and time of the scale in the system's short date and long time format; at exactly
// midnight only the date.
QString scaleTimeText(const QDateTime& local);
