/*
 * Maintains the table of house numbers paired with scale serial numbers. addhouse stores one pair,
 * first filling a placeholder row that a house listed without a scale holds. updatehouseslist
 * calls it for each scale, using the house of that scale's newest series. addHouse creates such
 * placeholders with an empty serial, which addhouse fills later. The remaining methods read the
 * table for the house filter and the grid, or change a description after the name check from
 * TypedName.h.
 */
#include "HousesList.h"

#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QSqlQuery>
#include <algorithm>
#include <limits>

bool addhouse(const QSqlDatabase& db, qint64 number, const QString& dev_sn)
{
    bool stored = false;
    // The existence check, the fill and the insert form one transaction.
    inTransaction(db, [&] {
        QSqlQuery q = runSql(db,
                             {QStringLiteral("Select number, dev_sn from houseslist"),
                              QStringLiteral("where number = :t  and dev_sn = :s")},
                             {{QStringLiteral(":t"), number}, {QStringLiteral(":s"), dev_sn}});
        // An existing pair ends the lambda early, so `stored` stays false.
        if (q.next())
            return;
        // The read is released before the write on the same connection.
        q.finish();
        // A house listed before its first weighing becomes the pair of the first scale seen in it, so
        // its description stays with the house.
        const QSqlQuery filled = runSql(db,
                                        {QStringLiteral("UPDATE houseslist SET dev_sn = :s"),
                                         QStringLiteral("WHERE _id = (SELECT min(_id) FROM houseslist"),
                                         QStringLiteral("WHERE number = :t AND coalesce(dev_sn, '') = '')")},
                                        {{QStringLiteral(":t"), number}, {QStringLiteral(":s"), dev_sn}});
        // With no placeholder to fill, a new row is inserted; its description stays NULL.
        if (filled.numRowsAffected() <= 0)
            runSql(db,
                   {QStringLiteral("INSERT INTO houseslist (number, dev_sn) VALUES "),
                    QStringLiteral("(:number, :dev_sn)")},
                   {{QStringLiteral(":number"), number}, {QStringLiteral(":dev_sn"), dev_sn}});
        stored = true;
    });
    return stored;
}

std::optional<quint32> typedHouseNumber(const QString& text)
{
    const QString digits = text.trimmed();
    // Digits only: a sign, a decimal point or a space inside is no house number.
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; }))
        return std::nullopt;
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok);
    // "007" gives 7, "0" is refused, and "4294967296" is refused as larger than quint32 can hold.
    if (!ok || number == 0 || number > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return quint32(number);
}

HousesList::HousesList(Tdm& dm) : m_dm(dm) {}

QStringList HousesList::housesfilter() const
{
    QStringList houses;
    try {
        // The houses listed before their first weighing can be chosen too.
        QSqlQuery q = runSql(m_dm.con(), {QStringLiteral("SELECT houses_id from testseries"),
                                          QStringLiteral("UNION SELECT number from houseslist"),
                                          QStringLiteral("ORDER BY houses_id asc")});
        while (q.next()) {
            const QString text = q.value(0).toString();
            // Empty values are skipped, and a value equal to the one before it is added only once.
            if (!text.isEmpty() && (houses.isEmpty() || houses.last() != text))
                houses << text;
        }
    } catch (const KorvaError& e) {
        // A failing query is shown and the houses read so far are returned.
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
    // The read is finished before addhouse starts writing.
    q.finish();
    int inserted = 0;
    for (const auto& [number, dev_sn] : pairs) {
        // Each pair has its own try, so one failing pair is shown and the loop goes on. Only pairs
        // addhouse reports as stored are counted.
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
    // The description is checked before anything is written.
    if (const NameFault fault = nameFault(description); fault != NameFault::None)
        return fault;
    runSql(m_dm.con(),
           {QStringLiteral("UPDATE houseslist"), QStringLiteral("SET description = :s"),
            QStringLiteral("WHERE _id = :t")},
           {{QStringLiteral(":s"), description}, {QStringLiteral(":t"), id}});
    return NameFault::None;
}

HousesList::Addition HousesList::addHouse(quint32 number, const QString& description)
{
    if (const NameFault fault = nameFault(description); fault != NameFault::None)
        return {false, fault};
    const QSqlDatabase& db = m_dm.con();
    bool added = false;
    inTransaction(db, [&] {
        // Testing inside the transaction keeps the check and the insert together.
        if (listed(number))
            return;
        // No description is NULL, as for a pair learned from the series.
        runSql(db,
               {QStringLiteral("INSERT INTO houseslist (number, dev_sn, description) VALUES "),
                QStringLiteral("(:number, '', :description)")},
               {{QStringLiteral(":number"), qint64(number)},
                {QStringLiteral(":description"),
                 description.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(description)}});
        added = true;
    });
    return {added, NameFault::None};
}

bool HousesList::listed(quint32 number) const
{
    QSqlQuery q = runSql(m_dm.con(), {QStringLiteral("SELECT count(*) FROM houseslist WHERE number = :n")},
                         {{QStringLiteral(":n"), qint64(number)}});
    // count(*) always returns one row; the house is listed when the count is above 0.
    return q.next() && q.value(0).toLongLong() > 0;
}

void HousesList::Showhouselist()
{
    m_dm.Showhouselist();
}

void HousesList::filterhouseslist(const QString& house)
{
    m_dm.fd_houseslist.prepareQuery();
    // The house is bound as typed text, not converted to a number.
    m_dm.fd_houseslist.open(
        m_dm.con(), {QStringLiteral("SELECT * from houseslist"), QStringLiteral("WHERE number = :house")},
        {{QStringLiteral(":house"), house}});
}
