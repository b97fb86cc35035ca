/*
 * Layers two proxies over the flocks query. AddedColumns shows the query's columns unchanged and
 * appends columns whose cells come from a hash keyed by each row's _id in column 0. FlockGridModel
 * then sorts and filters that by house. Sorting uses SortRole for added columns, where a null
 * double marks a missing value. For the query's own columns it compares the displayed values as
 * numbers, dates or texts. The house filter and the list of houses read the house column directly
 * from the query model, found by the field name given at construction.
 */
#include "FlockGridModel.h"

#include <QDate>
#include <QIdentityProxyModel>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>

namespace {

// What a cell holds, in the order kinds sort in when a column mixes them.
enum class Kind { Number, Date, Text, Empty };

// The classified form of a cell. Only the member its kind names is meaningful, except that a date
// also keeps its full text to order values on the same day.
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
    // Values stored as numbers sort as numbers. Everything else is judged from its trimmed text.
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
    // A text with a date shape but an impossible day, such as month 13, is not a date and falls
    // through to the number test.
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

// The query's columns and, right of them, the added ones, looked up by the row's _id (column 0).
class AddedColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QStringList captions;
    QHash<int, QList<FlockGridCell>> cells;

    int sourceColumns() const { return sourceModel() ? sourceModel()->columnCount() : 0; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // Added columns exist only at the top level, to the right of every source column.
        return parent.isValid() ? 0 : sourceColumns() + int(captions.size());
    }
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return {};
        if (column < sourceColumns())
            return QIdentityProxyModel::index(row, column, parent);
        // Added cells have no source cell behind them, so they get their own index, which
        // mapToSource turns into an invalid one.
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    QModelIndex sibling(int row, int column, const QModelIndex& at) const override
    {
        return at.isValid() ? index(row, column) : QModelIndex();
    }
    QModelIndex mapToSource(const QModelIndex& proxy) const override
    {
        if (proxy.isValid() && proxy.column() >= sourceColumns())
            return {};
        return QIdentityProxyModel::mapToSource(proxy);
    }
    Qt::ItemFlags flags(const QModelIndex& at) const override
    {
        if (at.isValid() && at.column() >= sourceColumns())
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return QIdentityProxyModel::flags(at);
    }
    QVariant data(const QModelIndex& at, int role) const override
    {
        // Column 0 of the source is read as the row's _id. A flock missing from the hash, or with
        // fewer cells than there are captions, gets a default cell with empty text and no value.
        const int added = at.column() - sourceColumns();
        if (added < 0)
            return QIdentityProxyModel::data(at, role);
        const int id = sourceModel()->index(at.row(), 0).data().toInt();
        const FlockGridCell cell = cells.value(id).value(added);
        if (role == Qt::DisplayRole)
            return cell.text;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        // A null QVariant of type double is still valid. This lets lessThan tell an added column
        // from a query column, whose SortRole data is invalid.
        if (role == FlockGridModel::SortRole)
            return cell.value ? QVariant(*cell.value) : QVariant(QMetaType::fromType<double>());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const int added = section - sourceColumns();
        if (orientation == Qt::Horizontal && added >= 0)
            return role == Qt::DisplayRole ? QVariant(captions.value(added)) : QVariant();
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    void setCaptions(const QStringList& list)
    {
        if (list == captions)
            return;
        // New texts of the same columns (another language) keep the rows and the selection.
        if (list.size() == captions.size()) {
            captions = list;
            emit headerDataChanged(Qt::Horizontal, sourceColumns(), columnCount() - 1);
            return;
        }
        // A different count changes columnCount, so attached views must reset rather than just
        // repaint headers.
        beginResetModel();
        captions = list;
        endResetModel();
    }
    void setCells(const QHash<int, QList<FlockGridCell>>& list)
    {
        cells = list;
        // Signals only the added columns, and only when there are such columns and rows to
        // repaint.
        if (!captions.isEmpty() && rowCount() > 0)
            emit dataChanged(index(0, sourceColumns()), index(rowCount() - 1, columnCount() - 1));
    }
};

} // namespace

FlockGridModel::FlockGridModel(QSqlQueryModel& source, QString houseField, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source), m_added(new AddedColumns(this)),
      m_houseField(std::move(houseField))
{
    // The identity proxy keeps source row numbers, so a row of m_added is also a row of the query
    // model.
    m_added->setSourceModel(&source);
    setSourceModel(m_added);
    // Unsorted until a column header is clicked: the query's own order.
    sort(-1);
}

void FlockGridModel::setAddedColumns(const QStringList& captions)
{
    static_cast<AddedColumns*>(m_added)->setCaptions(captions);
}

void FlockGridModel::setAddedCells(const QHash<int, QList<FlockGridCell>>& cells)
{
    static_cast<AddedColumns*>(m_added)->setCells(cells);
}

int FlockGridModel::houseColumn() const
{
    // Gives -1 when the query has no column of that name. Then houses() is empty and a chosen
    // house hides every row.
    return m_source.record().indexOf(m_houseField);
}

void FlockGridModel::setHouse(std::optional<qint64> house)
{
    m_house = house;
    // Re-runs filterAcceptsRow over the source rows with the new house.
    invalidateRowsFilter();
}

QList<qint64> FlockGridModel::houses() const
{
    QList<qint64> list;
    const int column = houseColumn();
    if (column < 0)
        return list;
    // Null house values are skipped, then sort and unique leave each house once. Example: 3, 1, 3
    // gives 1, 3.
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
    // Maps through both proxies. The row found in m_added equals the query's row because the
    // identity proxy does not move rows.
    return mapToSource(index(row, 0)).row();
}

bool FlockGridModel::valueLess(const QVariant& a, const QVariant& b)
{
    const Sortable x = sortable(a);
    const Sortable y = sortable(b);
    // Mixed kinds sort by the enum's order: numbers, then dates, then texts, then empty cells. So
    // in rising order empty cells come last.
    if (x.kind != y.kind)
        return x.kind < y.kind;
    switch (x.kind) {
    case Kind::Number:
        return x.number < y.number;
    case Kind::Date:
        // Two values on the same day compare by their full text, so a later time that day sorts
        // after.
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
    const QVariant a = left.data(SortRole);
    const QVariant b = right.data(SortRole);
    // Only added columns give valid SortRole data. Example: in rising order, a null a against a
    // value b returns false, so the value comes first. In falling order the same call returns
    // true, and the reversed sort puts the null last again.
    if (a.isValid() && b.isValid()) {
        // An added column: what has no value comes last in either order.
        if (a.isNull() != b.isNull())
            return sortOrder() == Qt::AscendingOrder ? b.isNull() : a.isNull();
        // Two nulls compare as equal.
        return !a.isNull() && a.toDouble() < b.toDouble();
    }
    return valueLess(left.data(), right.data());
}

bool FlockGridModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!m_house)
        return true;
    const int column = houseColumn();
    const QVariant value = m_source.data(m_source.index(sourceRow, column));
    // With no house column the index is invalid and so is its data, so the row is rejected. A row
    // with a null house never shows under a chosen house.
    return column >= 0 && !value.isNull() && value.toLongLong() == *m_house;
}
