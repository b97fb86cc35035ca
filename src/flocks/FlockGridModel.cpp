#include "FlockGridModel.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>

namespace {

// What a cell holds, in the order kinds sort in when a column mixes them.
enum class Kind { Number, Date, Text, Empty };

struct Sortable
{
    Kind kind = Kind::Empty;
    double number = 0;
    QDate date;
    QString text;
};

Sortable sortable(const QVariant& value)
{
    Sortable s;
    if (value.isNull())
        return s;
    const int type = value.metaType().id();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
        type == QMetaType::ULongLong || type == QMetaType::Double) {
        s.kind = Kind::Number;
        s.number = value.toDouble();
        return s;
    }
    s.text = value.toString().trimmed();
    if (s.text.isEmpty())
        return s;
    // Dates are stored as yyyy-mm-dd, some with a time after them.
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    if (isoDate.match(s.text).hasMatch()) {
        s.date = QDate::fromString(s.text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (s.date.isValid()) {
            s.kind = Kind::Date;
            return s;
        }
    }
    bool ok = false;
    s.number = s.text.toDouble(&ok);
    s.kind = ok ? Kind::Number : Kind::Text;
    return s;
}

} // namespace

FlockGridModel::FlockGridModel(QSqlQueryModel& source, QString houseField, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source), m_houseField(std::move(houseField))
{
    setSourceModel(&source);
    // Unsorted until a column header is clicked: the query's own order.
    sort(-1);
}

int FlockGridModel::houseColumn() const
{
    return m_source.record().indexOf(m_houseField);
}

void FlockGridModel::setHouse(std::optional<qint64> house)
{
    m_house = house;
    invalidateRowsFilter();
}

QList<qint64> FlockGridModel::houses() const
{
    QList<qint64> list;
    const int column = houseColumn();
    if (column < 0)
        return list;
    for (int r = 0; r < m_source.rowCount(); ++r) {
        const QVariant value = m_source.data(m_source.index(r, column));
        if (!value.isNull())
            list << value.toLongLong();
    }
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

int FlockGridModel::sourceRow(int row) const
{
    return mapToSource(index(row, 0)).row();
}

bool FlockGridModel::valueLess(const QVariant& a, const QVariant& b)
{
    const Sortable x = sortable(a);
    const Sortable y = sortable(b);
    if (x.kind != y.kind)
        return x.kind < y.kind;
    switch (x.kind) {
    case Kind::Number:
        return x.number < y.number;
    case Kind::Date:
        return x.date < y.date || (x.date == y.date && x.text < y.text);
    case Kind::Text:
        return QString::localeAwareCompare(x.text, y.text) < 0;
    case Kind::Empty:
        return false;
    }
    return false;
}

QVariant FlockGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool FlockGridModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return valueLess(left.data(), right.data());
}

bool FlockGridModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!m_house)
        return true;
    const int column = houseColumn();
    const QVariant value = m_source.data(m_source.index(sourceRow, column));
    return column >= 0 && !value.isNull() && value.toLongLong() == *m_house;
}
