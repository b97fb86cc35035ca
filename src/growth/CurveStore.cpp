/*
 * Keeps GrowthCurve values in growth_curves (id, name, note) and growth_curve_points (curve_id,
 * day, weight, nullable weight2) through runSql. Listing and loading by name first run
 * ensureExamples, so the shipped examples exist; loading by id does not. save() and remove() find
 * a curve by name and each runs inside one transaction.
 */
#include "CurveStore.h"

#include "ExampleCurves.h"
#include "core/KorvaError.h"
#include "core/TypedName.h"
#include "data/SqlRunner.h"

CurveStore::CurveStore(const QSqlDatabase& db) : m_db(db) {}

QList<GrowthCurve> CurveStore::curves()
{
    ensureExamples();
    // The list carries no points; load() fetches them.
    QSqlQuery q = runSql(m_db, {QStringLiteral("SELECT _id, name, note FROM growth_curves ORDER BY name")});
    QList<GrowthCurve> list;
    while (q.next())
        list << GrowthCurve{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), {}};
    return list;
}

std::optional<GrowthCurve> CurveStore::load(const QString& name)
{
    ensureExamples();
    return loadWhere(QStringLiteral("name = :v"), name);
}

std::optional<GrowthCurve> CurveStore::load(int id)
{
    return loadWhere(QStringLiteral("_id = :v"), id);
}

std::optional<GrowthCurve> CurveStore::loadWhere(const QString& condition, const QVariant& value)
{
    // The condition is spliced into the SQL, and the value is bound as :v. Both callers pass fixed
    // condition texts.
    QSqlQuery q =
        runSql(m_db, {QStringLiteral("SELECT _id, name, note FROM growth_curves WHERE ") + condition},
               {{QStringLiteral(":v"), value}});
    // Only the first matching row becomes the curve.
    if (!q.next())
        return std::nullopt;
    GrowthCurve curve{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), {}};
    QSqlQuery p = runSql(m_db,
                         {QStringLiteral("SELECT day, weight, weight2 FROM growth_curve_points"),
                          QStringLiteral("WHERE curve_id = :id ORDER BY day")},
                         {{QStringLiteral(":id"), curve.id}});
    while (p.next()) {
        CurvePoint point{p.value(0).toInt(), p.value(1).toDouble(), std::nullopt};
        // A NULL weight2 stays nullopt.
        if (!p.value(2).isNull())
            point.weight2 = p.value(2).toDouble();
        curve.points << point;
    }
    return curve;
}

int CurveStore::save(const GrowthCurve& curve)
{
    if (curve.name.trimmed().isEmpty())
        throw KorvaError(QStringLiteral("a curve needs a name"));
    if (nameFault(curve.name) == NameFault::ControlCharacter)
        throw KorvaError(
            QStringLiteral("a curve name takes no control characters: \"%1\"").arg(terminalText(curve.name)));
    int id = 0;
    // An existing name keeps its id, gets the new note, and has all its points deleted. A new name
    // is inserted and its id taken from lastInsertId. Either way the points are inserted afresh
    // within the same transaction.
    inTransaction(m_db, [&] {
        QSqlQuery q = runSql(m_db, {QStringLiteral("SELECT _id FROM growth_curves WHERE name = :n")},
                             {{QStringLiteral(":n"), curve.name}});
        if (q.next()) {
            id = q.value(0).toInt();
            runSql(m_db, {QStringLiteral("UPDATE growth_curves SET note = :note WHERE _id = :id")},
                   {{QStringLiteral(":note"), curve.note}, {QStringLiteral(":id"), id}});
            runSql(m_db, {QStringLiteral("DELETE FROM growth_curve_points WHERE curve_id = :id")},
                   {{QStringLiteral(":id"), id}});
        } else {
            QSqlQuery insert =
                runSql(m_db, {QStringLiteral("INSERT INTO growth_curves (name, note) VALUES (:n, :note)")},
                       {{QStringLiteral(":n"), curve.name}, {QStringLiteral(":note"), curve.note}});
            id = insert.lastInsertId().toInt();
        }
        for (const CurvePoint& p : curve.points) {
            runSql(m_db,
                   {QStringLiteral("INSERT INTO growth_curve_points (curve_id, day, weight, weight2) "
                                   "VALUES (:id, :d, :w, :w2)")},
                   {{QStringLiteral(":id"), id},
                    {QStringLiteral(":d"), p.day},
                    {QStringLiteral(":w"), p.weight},
                    {QStringLiteral(":w2"), p.weight2 ? QVariant(*p.weight2) : QVariant()}});
        }
    });
    return id;
}

bool CurveStore::remove(const QString& name)
{
    bool found = false;
    inTransaction(m_db, [&] {
        QSqlQuery q = runSql(m_db, {QStringLiteral("SELECT _id FROM growth_curves WHERE name = :n")},
                             {{QStringLiteral(":n"), name}});
        // Returning from the lambda leaves found false and changes nothing.
        if (!q.next())
            return;
        found = true;
        const SqlParams id{{QStringLiteral(":id"), q.value(0).toInt()}};
        // The flocks' choices and the points go before the curve row, all in one transaction.
        runSql(m_db, {QStringLiteral("DELETE FROM flock_targets WHERE curve_id = :id")}, id);
        runSql(m_db, {QStringLiteral("DELETE FROM growth_curve_points WHERE curve_id = :id")}, id);
        runSql(m_db, {QStringLiteral("DELETE FROM growth_curves WHERE _id = :id")}, id);
    });
    return found;
}

void CurveStore::ensureExamples()
{
    for (const GrowthCurve& example : ExampleCurves::all()) {
        QSqlQuery q = runSql(m_db, {QStringLiteral("SELECT note FROM growth_curves WHERE name = :n")},
                             {{QStringLiteral(":n"), example.name}});
        // A missing example comes back; one stored by an older program, and not replaced by the
        // farm's own table of that name, takes the newer fit (the flocks following it keep it).
        if (!q.next() || (q.value(0).toString().startsWith(ExampleCurves::NotePrefix) &&
                          q.value(0).toString() != example.note))
            save(example);
    }
}
