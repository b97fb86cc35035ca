#include "FlockCheckin.h"

#include "DayStatistics.h"
#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QLocale>
#include <QSqlQuery>

namespace {

const QString updateQuestionId = QStringLiteral("flock-update");

} // namespace

bool flockExists(const QSqlDatabase& db, quint32 house)
{
    QSqlQuery q = runSql(
        db,
        {QStringLiteral("SELECT number, check_out from flocks"), QStringLiteral("WHERE number = :houseid")},
        {{QStringLiteral(":houseid"), qint64(house)}});
    return q.next();
}

bool flockopen(const QSqlDatabase& db, quint32 house)
{
    QSqlQuery q = runSql(db,
                         {QStringLiteral("SELECT Count(*) as cnt from flocks"),
                          QStringLiteral("WHERE check_out IS NULL and number = :houseid")},
                         {{QStringLiteral(":houseid"), qint64(house)}});
    return q.next() && q.value(QStringLiteral("cnt")).toInt() > 0;
}

void linkflock(const QSqlDatabase& db, quint32 house)
{
    QSqlQuery flock = runSql(db,
                             {QStringLiteral("SELECT _id from flocks"), QStringLiteral("WHERE number = :t"),
                              QStringLiteral("ORDER BY _id DESC LIMIT 1")},
                             {{QStringLiteral(":t"), qint64(house)}});
    if (!flock.next())
        return;
    runSql(db,
           {QStringLiteral("UPDATE testseries"), QStringLiteral("SET flocks_id = :d"),
            QStringLiteral("WHERE houses_id = :t")},
           {{QStringLiteral(":d"), flock.value(0)}, {QStringLiteral(":t"), qint64(house)}});
}

void checkoutflock(const QSqlDatabase& db, quint32 house, const QDate& date)
{
    runSql(db,
           {QStringLiteral("UPDATE flocks"), QStringLiteral("SET check_out = :d"),
            QStringLiteral("WHERE number = :t and check_out is NULL")},
           {{QStringLiteral(":d"), sqlDate(date)}, {QStringLiteral(":t"), qint64(house)}});
}

QList<QDate> InsertStats(const QSqlDatabase& db, quint32 house, const QDate& checkin,
                         const std::optional<QDate>& checkout)
{
    // One group per calendar day: series of one day stored at different times form one day.
    QSqlQuery q = runSql(db,
                         {QStringLiteral("SELECT DISTINCT date(t.date) as day from testseries t"),
                          QStringLiteral("WHERE t.houses_id = :t and t.date >= :d"),
                          QStringLiteral("order by day ASC")},
                         {{QStringLiteral(":t"), qint64(house)}, {QStringLiteral(":d"), sqlDate(checkin)}});
    QList<QDate> days;
    while (q.next()) {
        const QDate day = QDate::fromString(q.value(0).toString(), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            days << day;
    }
    if (!days.isEmpty())
        linkflock(db, house);
    for (const QDate& day : days)
        insertdaystat(db, house, day);
    if (checkout)
        checkoutflock(db, house, *checkout);
    return days;
}

FlockCheckin::FlockCheckin(Tdm& dm) : m_dm(dm) {}

QString FlockCheckin::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

FlockCheckin::Outcome FlockCheckin::check(quint32 house, const FlockMasterData& data) const
{
    if (house == 0)
        return Outcome::NoHouse;
    if (data.name.isEmpty() || data.origin.isEmpty() || data.race.isEmpty())
        return Outcome::MissingFields;
    return Outcome::Inserted;
}

FlockCheckin::Outcome FlockCheckin::store(quint32 house, const FlockMasterData& data)
{
    return save(house, data, false);
}

FlockCheckin::Outcome FlockCheckin::btn_SpeichernClick(quint32 house, const FlockMasterData& data)
{
    const MessageDialogs& dialogs = m_dm.dialogs();
    Outcome outcome = Outcome::Failed;
    try {
        outcome = save(house, data, true);
    } catch (const KorvaError& e) {
        // The save was rolled back as a whole: no daily rows, no success.
        dialogs.ShowMessage(e.message());
        return Outcome::Failed;
    }
    switch (outcome) {
    case Outcome::NoHouse:
        dialogs.ShowMessage(tr(QStringLiteral("Es befinden sich keine keine Daten")));
        break;
    case Outcome::MissingFields:
        dialogs.ShowMessage(tr(QStringLiteral("Es wurden nicht alle Felder ausgefüllt")));
        break;
    case Outcome::Inserted:
        dialogs.ShowMessage(tr(QStringLiteral("Sie haben erfolgreich Ihre Herdenstammdaten gespeichert")));
        break;
    case Outcome::Updated:
        dialogs.ShowMessage(tr(QStringLiteral("Sie haben erfolgreich Ihre Herdenstammdaten aktualisiert")) +
                            QStringLiteral("!"));
        break;
    case Outcome::NotConfirmed:
    case Outcome::Failed:
        break;
    }
    return outcome;
}

FlockCheckin::Outcome FlockCheckin::save(quint32 house, const FlockMasterData& data, bool askBeforeUpdate)
{
    const Outcome checked = check(house, data);
    if (checked != Outcome::Inserted)
        return checked;
    const QSqlDatabase& db = m_dm.con();
    if (!flockExists(db, house)) {
        inTransaction(db, [&] {
            runSql(
                db,
                {QStringLiteral(
                     "INSERT INTO flocks (number, hatchdate, race, origin, check_in ,description) VALUES "),
                 QStringLiteral("(:number, :hatchdate, :race,:origin, :check_in, :description)")},
                {{QStringLiteral(":number"), qint64(house)},
                 {QStringLiteral(":hatchdate"), sqlDate(data.hatchdate)},
                 {QStringLiteral(":race"), data.race},
                 {QStringLiteral(":origin"), data.origin},
                 {QStringLiteral(":check_in"), sqlDate(data.checkin)},
                 {QStringLiteral(":description"), data.name}});
            InsertStats(db, house, data.checkin, data.checkout);
        });
        return Outcome::Inserted;
    }

    if (askBeforeUpdate) {
        const int answer = m_dm.dialogs().MyMessageDlg(
            tr(QStringLiteral(
                "Es besteht schon ein Eintrag mit der Herde bei der Stallnummer. Wollen Sie die Daten "
                "wirklich aktualisieren")) +
                QStringLiteral("?"),
            MsgType::Confirmation, {MsgButton::OK}, {}, updateQuestionId);
        if (answer != mrOk)
            return Outcome::NotConfirmed;
    }
    inTransaction(db, [&] {
        // A checked-out flock keeps its daily rows and stays checked out.
        if (flockopen(db, house))
            InsertStats(db, house, data.checkin, data.checkout);
        runSql(
            db,
            {QStringLiteral("Update flocks"),
             QStringLiteral("SET hatchdate = :t , race = :k, origin = :q , description = :p, check_in = :u"),
             QStringLiteral("WHERE number = :houseid")},
            {{QStringLiteral(":t"), sqlDate(data.hatchdate)},
             {QStringLiteral(":k"), data.race},
             {QStringLiteral(":q"), data.origin},
             {QStringLiteral(":p"), data.name},
             {QStringLiteral(":u"), sqlDate(data.checkin)},
             {QStringLiteral(":houseid"), qint64(house)}});
    });
    return Outcome::Updated;
}

QDate checkoutDateOf(const QString& text)
{
    const QDate date = QLocale().toDate(text.trimmed(), QLocale::ShortFormat);
    if (!date.isValid())
        throw KorvaError(QStringLiteral("'%1' is not a valid date").arg(text));
    // Two-digit years of the short format mean this century.
    return date.year() < 1970 ? date.addYears(100) : date;
}
