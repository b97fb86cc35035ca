/*
 * Registers a scale with the cloud service. lastSN takes a serial number from the local houses
 * list, generatePassword makes a device password, and registerDevice posts both as a JSON payload
 * and reads the `success` flag of the answer.
 */
#include "DeviceRegistration.h"

#include "CloudClient.h"
#include "CloudSettings.h"
#include "data/SqlRunner.h"
#include "tmyjson.h"

#include <QRandomGenerator>
#include <QSqlQuery>

// 60 characters: 25 lower-case letters, 25 upper-case letters and 10 digits.
const QString DeviceRegistration::Alphabet =
    QStringLiteral("abcdefghijklmnpqrstuvwxyzABCDEFGHIJKLMNPQRSTUVWXYZ0123456789");

// Ordered by _id descending, so the newest listed house that has a serial wins.
QString DeviceRegistration::lastSN(const QSqlDatabase& db)
{
    // A house listed before its first weighing has no scale to offer.
    QSqlQuery q =
        runSql(db, {QStringLiteral("select _id, dev_sn from houseslist"),
                    QStringLiteral("where dev_sn <> ''"), QStringLiteral("order by _id desc limit 1")});
    return q.next() ? q.value(1).toString() : QString();
}

QString DeviceRegistration::generatePassword(int length)
{
    QString password;
    for (int i = 0; i < length; ++i)
        password += Alphabet[int(QRandomGenerator::system()->bounded(quint32(Alphabet.size())))];
    return password;
}

bool DeviceRegistration::registerDevice(CloudClient& client, const CloudSettings& settings,
                                        const QString& serial, const QString& password)
{
    tmyjson payload;
    payload.addString(QStringLiteral("dev_sn"), serial);
    payload.addString(QStringLiteral("dev_pw"), password);
    const tmyjson answer(client.post(settings.GetUrl(CloudSettings::IngestUrl), settings.GetPw(),
                                     QStringLiteral("insert_device"), payload.ToString()));
    bool success = false;
    // A readable `success` decides the result directly.
    if (answer.tryGetBoolean(QStringLiteral("success"), success))
        return success;
    answer.isNull(QStringLiteral("success")); // raises "Unbekannter Key success" when it is missing
    return false;
}
