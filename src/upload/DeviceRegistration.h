#pragma once

#include <QSqlDatabase>
#include <QString>

class CloudClient;
class CloudSettings;

// Makes a scale known to the cloud service: its serial number with a device password.
class DeviceRegistration
{
public:
    // Lower- and upper-case letters without "o" and "O", and the ten digits.
    static const QString Alphabet;

    // The serial number of the newest entry of the houses list that has one; empty when none has.
    static QString lastSN(const QSqlDatabase& db);
    // `length` characters drawn uniformly from the alphabet by the system's cryptographic random
    // source; empty for a length of 0 or less.
    static QString generatePassword(int length);
    // Posts "insert_device"; true when the service answered `success` as true or 1. An answer
    // without `success`, and connection or TLS errors, throw KorvaError.
    static bool registerDevice(CloudClient& client, const CloudSettings& settings, const QString& serial,
                               const QString& password);
};
