#include "HousesList.h"

#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QSqlQuery>

bool addhouse(const QSqlDatabase& db, qint64 number, const QString& dev_sn)
{
    QSqlQuery q = runSql(db,
                         {QStringLiteral("Select number, dev_sn from houseslist"),
                          QStringLiteral("where number = :t  and dev_sn = :s")},
                         {{QStringLiteral(":t"), number}, {QStringLiteral(":s"), dev_sn}});
    if (q.next())
        return false;
    runSql(db,
           {QStringLiteral("INSERT INTO houseslist (number, dev_sn) VALUES "),
            QStringLiteral("(:number, :dev_sn)")},
           {{QStringLiteral(":number"), number}, {QStringLiteral(":dev_sn"), dev_sn}});
    return true;
}

HousesList::HousesList(Tdm& dm) : m_dm(dm) {}

QStringList HousesList::housesfilter() const
{
    QStringList houses;
    try {
        QSqlQuery q = runSql(m_dm.con(), {QStringLiteral("SELECT houses_id from testseries"),
                                          QStringLiteral("ORDER BY houses_id asc")});
        while (q.next()) {
            const QString text = q.value(0).toString();
            if (!text.isEmpty() && (houses.isEmpty() || houses.last() != text))
                houses << text;
        }
    } catch (const KorvaError& e) {
        m_dm.dialogs().ShowMessage(e.message());
    }
    return houses;
}

int HousesList::updatehouseslist()
{
    // SQLite takes the bare columns of a max() aggregate from the row holding the maximum, so each
    // scale is paired with the house of its newest series.
    QSqlQuery q =
        runSql(m_dm.con(), {QStringLiteral("Select houses_id, dev_sn, max(date) from testseries"),
                            QStringLiteral("where houses_id is not null and dev_sn is not null"),
                            QStringLiteral("group by dev_sn"), QStringLiteral("order by date ASC")});
    QList<std::pair<qint64, QString>> pairs;
    while (q.next())
        pairs.append({q.value(0).toLongLong(), q.value(1).toString()});
    int inserted = 0;
    for (const auto& [number, dev_sn] : pairs) {
        try {
            if (addhouse(m_dm.con(), number, dev_sn))
                ++inserted;
        } catch (const KorvaError& e) {
            m_dm.dialogs().ShowMessage(e.message());
        }
    }
    return inserted;
}

QList<HousesList::Entry> HousesList::entries() const
{
    QSqlQuery q =
        runSql(m_dm.con(), {QStringLiteral("SELECT  _id, number, dev_sn, description from houseslist"),
                            QStringLiteral("ORDER BY _id")});
    QList<Entry> list;
    while (q.next())
        list.append(
            {q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString()});
    return list;
}

NameFault HousesList::setDescription(int id, const QString& description)
{
    if (const NameFault fault = nameFault(description); fault != NameFault::None)
        return fault;
    runSql(m_dm.con(),
           {QStringLiteral("UPDATE houseslist"), QStringLiteral("SET description = :s"),
            QStringLiteral("WHERE _id = :t")},
           {{QStringLiteral(":s"), description}, {QStringLiteral(":t"), id}});
    return NameFault::None;
}

void HousesList::Showhouselist()
{
    m_dm.Showhouselist();
}

void HousesList::filterhouseslist(const QString& house)
{
    m_dm.fd_houseslist.prepareQuery();
    m_dm.fd_houseslist.open(
        m_dm.con(), {QStringLiteral("SELECT * from houseslist"), QStringLiteral("WHERE number = :house")},
        {{QStringLiteral(":house"), house}});
}
