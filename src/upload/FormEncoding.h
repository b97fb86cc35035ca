#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The body of a form POST as the cloud service reads it: fields joined by "&", names and values
// encoded with "+" for a blank, A-Z a-z 0-9 * - . _ kept, and every other byte of the UTF-8 form
// as "%" with two upper-case hex digits. (QUrlQuery leaves "+" as it is, which the service would
// read as a blank.)
QByteArray formEncode(const QString& text);
QByteArray formBody(const QList<QPair<QString, QString>>& fields);
