#pragma once

#include "i18n/LanguageSelection.h"

#include <QString>
#include <QVector>
#include <functional>

// The cell texts of a statistics grid, filled by `LoadgridIn` and shown by a window's grid.
// Layout 0 is the main window's 5 × 4 table; layout 1 the flock window's 2 × 7 column.
struct StatisticsGrid
{
    StatisticsGrid(int columns, int rows) : columns(columns), rows(rows), cells(columns * rows) {}

    int columns;
    int rows;
    QVector<QString> cells;
    int fontSize = 0;

    QString cell(int column, int row) const { return cells.value(row * columns + column); }
    void setCell(int column, int row, const QString& text)
    {
        if (column < columns && row < rows)
            cells[row * columns + column] = text;
    }
};

struct StatisticsGridContext
{
    int LanguageIndex = Language::English;
    QString WeightUnit = QStringLiteral("g");
    std::function<QString(const QString&)> translate;
};

// Fills the cells of `grid` with the statistics in the given layout; cells the layout does not
// name keep their text. In layout 1 the coefficient of variation is already in per cent.
void LoadgridIn(StatisticsGrid& grid, int Anzahl, int schriftgr, int modus, double min, double max,
                double stda, double vari, double uni, double durchschnitt,
                const StatisticsGridContext& context);
