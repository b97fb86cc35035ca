/*
 * Table models that show the flow's series list or its decoded weighings, read-only. Each
 * ReadoutTable keeps a reference to the flow and reads the flow's rows again on every cell
 * request. The row count is held in m_rows and changes only in refresh(), so the owner must call
 * refresh() after the flow's lists change; until then the view keeps the old count. The column
 * count always comes from columnTitles(). The header labels can be replaced through setTitles()
 * without changing the grid's shape.
 */
#include "ReadoutTables.h"

#include "ScaleTimeText.h"

ReadoutTable::ReadoutTable(const ReadoutFlow& flow, Kind kind, QObject* parent)
    : QAbstractTableModel(parent), m_flow(flow), m_kind(kind), m_titles(columnTitles(kind))
{
}

QStringList ReadoutTable::columnTitles(Kind kind)
{
    if (kind == Kind::SeriesList)
        return {QStringLiteral("ID"),          QStringLiteral("UT"),   QStringLiteral("TZ"),
                QStringLiteral("Zeitstempel"), QStringLiteral("Addr"), QStringLiteral("Anzahl"),
                QStringLiteral("Stall-Nr")};
    return {QStringLiteral("Nr"),      QStringLiteral("Addr"), QStringLiteral("Zeit"),
            QStringLiteral("UT"),      QStringLiteral("TZ"),   QStringLiteral("Zeitstempel"),
            QStringLiteral("Gewicht"), QStringLiteral("DATA"), QStringLiteral("Multitier")};
}

QList<int> ReadoutTable::hiddenColumns(Kind kind)
{
    // The numbers index into columnTitles(). For the series list they hide UT, TZ and Addr; for
    // the weighings they hide Addr, Zeit, UT, TZ and DATA.
    return kind == Kind::SeriesList ? QList<int>{1, 2, 4} : QList<int>{1, 2, 3, 4, 7};
}

void ReadoutTable::refresh()
{
    beginResetModel();
    // The count is taken between the begin and end of the reset, so attached views ask for every
    // cell again with the new size.
    m_rows = int(m_kind == Kind::SeriesList ? m_flow.listRows().size() : m_flow.weightRows().size());
    endResetModel();
}

void ReadoutTable::setTitles(const QStringList& titles)
{
    m_titles = titles;
    // Only the labels change. A titles list shorter than columnCount() leaves the later sections
    // to the base class's default header (see headerData).
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ReadoutTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ReadoutTable::columnCount(const QModelIndex& parent) const
{
    // This uses the kind and not m_titles, so setTitles() can never add or drop a column.
    return parent.isValid() ? 0 : int(columnTitles(m_kind).size());
}

QString ReadoutTable::cellText(int row, int column) const
{
    if (m_kind == Kind::SeriesList) {
        // m_rows may be stale if the flow's list changed before refresh(). A row past the list's
        // end gives empty text instead of indexing out of range.
        if (row >= m_flow.listRows().size())
            return {};
        const SeriesListRow& r = m_flow.listRows()[row];
        switch (column) {
        case 0:
            return QString::number(r.record.id);
        case 1:
            return QString::number(r.record.start);
        case 2:
            return QString::number(r.record.zone);
        case 3:
            return scaleTimeText(r.zeitstempel);
        case 4:
            // The address is shown in upper-case hex, e.g. 6699 gives "1A2B".
            return QString::number(r.record.address, 16).toUpper();
        case 5:
            return QString::number(r.record.count);
        case 6:
            return QString::number(r.record.house);
        default:
            return {};
        }
    }
    if (row >= m_flow.weightRows().size())
        return {};
    const WeightRow& w = m_flow.weightRows()[row];
    switch (column) {
    case 0:
        return QString::number(w.nr);
    case 1:
        return QString::number(w.addr, 16).toUpper();
    case 2:
        return QString::number(w.zeit);
    case 3:
        return QString::number(w.ut);
    case 4:
        return QString::number(w.tz);
    case 5:
        return scaleTimeText(w.zeitstempel);
    case 6:
        return QString::number(w.gewicht);
    case 7:
        // The raw bytes are shown in upper-case hex and left-padded with zeros to at least four
        // characters. One byte 0x0F gives "0F" and then "000F"; longer values are left as they
        // are.
        return QString::fromLatin1(w.data.toHex().toUpper()).rightJustified(4, u'0');
    case 8:
        return QString::number(w.multitier);
    default:
        return {};
    }
}

QVariant ReadoutTable::data(const QModelIndex& index, int role) const
{
    // Only the display role is answered; every other role gets an empty QVariant.
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return cellText(index.row(), index.column());
}

QVariant ReadoutTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_titles.size())
        return m_titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}
