#pragma once

#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <optional>

class QIdentityProxyModel;
class QSqlQueryModel;

// A cell of a column added to the flocks grid: its text, and the number it sorts by (none: it
// sorts after every number, in either order).
struct FlockGridCell
{
    QString text;
    std::optional<double> value;
};

// The flocks grid as the flock window shows it: the rows of one house or of every house, sorted by
// any column as its values are meant: dates as dates, numbers as numbers, texts as the locale sorts
// them, and empty cells (an open flock's check-out) after every value in rising order, so falling
// order puts the flocks still in their houses first. Unsorted, the rows keep the query's order
// (open flocks first, then the newest check-in first).
class FlockGridModel : public QSortFilterProxyModel
{
public:
    // The number an added column sorts by.
    static constexpr int SortRole = Qt::UserRole + 1;

    // Shows `source`; its column `houseField` holds the house numbers.
    FlockGridModel(QSqlQueryModel& source, QString houseField, QObject* parent = nullptr);

    // Only the flocks of `house`; none for every house.
    void setHouse(std::optional<qint64> house);
    std::optional<qint64> house() const { return m_house; }
    // The house numbers of the source's rows, ascending, each once.
    QList<qint64> houses() const;
    // The row of the source behind row `row` of this model.
    int sourceRow(int row) const;

    // Columns right of the query's: their captions, and the cells of each flock by its _id (a flock
    // without cells shows them empty). Another number of columns resets the grid; new texts of the same
    // columns and new cells keep its selection.
    void setAddedColumns(const QStringList& captions);
    void setAddedCells(const QHash<int, QList<FlockGridCell>>& cells);

    // Whether cell value `a` sorts before `b`.
    static bool valueLess(const QVariant& a, const QVariant& b);

    // Rows are numbered as shown, not as the query has them.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int houseColumn() const;

    QSqlQueryModel& m_source;
    QIdentityProxyModel* m_added;
    QString m_houseField;
    std::optional<qint64> m_house;
};
