/*
 * Gives column c the same width in every given grid. The width is the widest item text of that
 * column over all grids where the column exists and is shown, plus extra and 8 pixels. Grids with
 * fewer columns simply drop out of the later passes.
 */
#include "GridColumns.h"

#include <QFontMetrics>
#include <QTableWidget>

void FitGridColumns(const QList<QTableWidget*>& grids, int extra)
{
    int columns = 0;
    for (const QTableWidget* g : grids)
        columns = std::max(columns, g->columnCount());
    for (int c = 0; c < columns; ++c) {
        int widest = 0;
        for (const QTableWidget* g : grids) {
            if (c >= g->columnCount() || g->isColumnHidden(c))
                continue;
            const QFontMetrics metrics(g->font());
            for (int r = 0; r < g->rowCount(); ++r) {
                if (const QTableWidgetItem* item = g->item(r, c))
                    widest = std::max(widest, metrics.horizontalAdvance(item->text()));
            }
        }
        // A column without any text anywhere still becomes extra + 8 pixels wide.
        for (QTableWidget* g : grids) {
            if (c < g->columnCount() && !g->isColumnHidden(c))
                g->setColumnWidth(c, widest + extra + 8);
        }
    }
}
