#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Writes series straight into a database file, the way the scale read-out stores them, so tests
// can start from known rows.
struct Weighing
{
    int value;  // grams for all birds of the weighing
    int mt = 1; // birds weighed at once
};

struct SeriesRow
{
    QString sn = QStringLiteral("1234-5678");
    int house = 1;
    int number = 1; // the scale's series number
    QDateTime date = QDateTime(QDate(2026, 3, 2), QTime(6, 30));
    QList<Weighing> weighings;
};

class SeriesFixture
{
public:
    // Opens its own connection to the file (removed with the object).
    explicit SeriesFixture(const QString& databaseFile);
    ~SeriesFixture();

    // Returns the new series' _id; weighings are one minute apart from the series' start.
    int add(const SeriesRow& series);
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

private:
    QString m_name;
};
