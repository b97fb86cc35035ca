#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The text output of a list command: a header line and one line per row, each column as wide as its
// widest cell takes on a terminal (terminalWidth), so that names in any script line up; two blanks
// between columns, numbers on the right, texts on the left, no blanks at the end of a line. Cells are
// printed as given: stored texts go through terminalText first.
class CliTextTable
{
public:
    enum class Align { Left, Right };
    struct Column
    {
        QString title;
        Align align = Align::Left;
    };

    explicit CliTextTable(QList<Column> columns);

    // One cell per column; missing cells are empty.
    void addRow(const QStringList& cells);
    QString text() const;

private:
    QList<Column> m_columns;
    QList<QStringList> m_rows;
};
