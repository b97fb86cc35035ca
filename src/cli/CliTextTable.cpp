/*
 * Stores rows as given and lays them out only in text(): column widths come first from the titles
 * and all cells, then the title line and each row pass through one shared line builder.
 */
#include "CliTextTable.h"

#include "core/TypedName.h"

#include <algorithm>

CliTextTable::CliTextTable(QList<Column> columns) : m_columns(std::move(columns)) {}

void CliTextTable::addRow(const QStringList& cells)
{
    m_rows.append(cells);
}

QString CliTextTable::text() const
{
    QList<int> widths;
    for (const Column& column : m_columns)
        widths.append(terminalWidth(column.title));
    for (const QStringList& row : m_rows) {
        // Cells beyond the column count are ignored, and a missing cell counts as an empty one of
        // width zero.
        for (qsizetype i = 0; i < widths.size(); ++i)
            widths[i] = std::max(widths[i], terminalWidth(row.value(i)));
    }
    QString text;
    const auto addLine = [&](const QStringList& cells) {
        QString line;
        qsizetype end = 0; // after the last cell's text: what follows is padding
        for (qsizetype i = 0; i < widths.size(); ++i) {
            const QString cell = cells.value(i);
            const QString blanks(widths[i] - terminalWidth(cell), u' ');
            if (i > 0)
                line += QStringLiteral("  ");
            if (m_columns[i].align == Align::Right)
                line += blanks;
            line += cell;
            if (!cell.isEmpty())
                end = line.size();
            if (m_columns[i].align == Align::Left)
                line += blanks;
        }
        // Cuts the trailing padding. With a right-aligned id column and a left-aligned name
        // column, row {7, ab} gives widths 2 and 4 and the line " 7  ab", and the two blanks after
        // ab are dropped.
        line.truncate(end);
        text += line + u'\n';
    };
    QStringList titles;
    for (const Column& column : m_columns)
        titles.append(column.title);
    addLine(titles);
    for (const QStringList& row : m_rows)
        addLine(row);
    return text;
}
