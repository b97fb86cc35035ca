#pragma once

#include "GrowthCurve.h"

#include <QSqlDatabase>
#include <QStringList>
#include <optional>

// The reference curves in the tables growth_curves and growth_curve_points. The shipped examples
// are added the first time the curves are listed, and again only when one has gone missing.
class CurveStore
{
public:
    explicit CurveStore(const QSqlDatabase& db);

    QList<GrowthCurve> curves(); // names and notes, without points, ordered by name
    std::optional<GrowthCurve> load(const QString& name);
    std::optional<GrowthCurve> load(int id);
    // Stores the curve under its name, replacing the points of a curve of that name (its id, and
    // so the flocks that follow it, stay). Returns the id. A curve without a name, or with a control
    // character in it (TypedName.h), is refused with a KorvaError.
    int save(const GrowthCurve& curve);
    // Removes the curve and every flock's choice of it; false when there is none of that name. A
    // shipped example comes back with the next listing.
    bool remove(const QString& name);
    void ensureExamples();

private:
    std::optional<GrowthCurve> loadWhere(const QString& condition, const QVariant& value);

    QSqlDatabase m_db;
};
