#pragma once

#include <QList>

class QTableWidget;

// Sets every visible column of the grids to the widest cell text of that column over all of them,
// measured with each grid's own font, plus `extra` and 8 pixels.
void FitGridColumns(const QList<QTableWidget*>& grids, int extra);
