/*
 * Implements the records grid as a QTableWidget whose rows follow the day list from RecordSheet.
 * showFlock fills the cells while m_filling is set, so its own text changes are not reported. A
 * user edit of a day row goes through RecordSheet::cellEdit into a Change, which report hands to
 * the `changed` callback. Paste and Delete outside an editor go the same way from keyPressEvent.
 * Enter moves the current cell down both when it closes an editor and when it is pressed outside
 * one.
 */
#include "FlockRecordsGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMap>
#include <algorithm>

FlockRecordsGrid::FlockRecordsGrid(QWidget* parent) : QTableWidget(0, RecordSheet::ColumnCount, parent)
{
    setObjectName(QStringLiteral("recordsgrid"));
    // Any key starts editing, so typing replaces a cell's text as in a spreadsheet; double click
    // and the edit key also open the editor.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    // Contiguous selection limits Delete to one rectangle of cells.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    // Narrow number columns: every column fits beside the flocks grid, the note takes the rest.
    horizontalHeader()->setDefaultSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("00000.0")) +
                                              16);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Every item text change arrives here, including those made by showFlock; m_filling drops
    // those. A row beyond m_days has no date and is ignored.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling || item->row() >= m_days.size())
            return;
        report(RecordSheet::cellEdit(m_days[item->row()], item->column(), item->text(), QLocale()));
    });
}

void FlockRecordsGrid::setCaptions(const QStringList& captions)
{
    setHorizontalHeaderLabels(captions);
    // The default section size from the constructor is the least width, so a short caption never
    // makes a number column narrower than the room for 00000.0.
    const int least = horizontalHeader()->defaultSectionSize();
    // Only the number columns between the date and the note are sized here. The date column is
    // sized to its contents in showFlock, and the note stretches.
    for (int column = RecordSheet::DeadColumn; column < RecordSheet::NoteColumn; ++column)
        setColumnWidth(column, std::max(least, horizontalHeader()->fontMetrics().horizontalAdvance(
                                                   captions.value(column)) +
                                                   12));
}

void FlockRecordsGrid::clearFlock()
{
    m_days.clear();
    setRowCount(0);
}

void FlockRecordsGrid::showFlock(const FlockRow& flock, const QList<FlockRecord>& records, const QDate& today)
{
    // The current index is taken before the row count changes, so the cursor can be put back after
    // the reload.
    const QModelIndex current = currentIndex();
    m_filling = true;
    m_days = RecordSheet::days(flock, today);
    // Records are keyed by date; if two records share a date, the later one in the list replaces
    // the earlier.
    QMap<QDate, FlockRecord> byDay;
    for (const FlockRecord& r : records)
        byDay.insert(r.date, r);
    setRowCount(int(m_days.size()));
    const QLocale locale;
    for (int row = 0; row < m_days.size(); ++row) {
        // A day without a record gets a default FlockRecord carrying that day's date.
        FlockRecord record = byDay.value(m_days[row]);
        record.date = m_days[row];
        for (int column = 0; column < RecordSheet::ColumnCount; ++column) {
            // Items are kept and given new texts: a reload may run inside the edit of one.
            QTableWidgetItem* cell = item(row, column);
            // Items are made once per cell: the date cell is made read-only and number cells
            // right-aligned. Reused items keep the flags they were made with.
            if (!cell) {
                cell = new QTableWidgetItem;
                if (column == RecordSheet::DateColumn)
                    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
                else if (column != RecordSheet::NoteColumn)
                    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                setItem(row, column, cell);
            }
            cell->setText(RecordSheet::cellText(record, column, locale));
        }
    }
    m_filling = false;
    resizeColumnToContents(RecordSheet::DateColumn);
    // The old cell stays current if its row still exists. Otherwise the first number cell of the
    // first day becomes current, e.g. when a flock with fewer days replaces one with more.
    if (current.isValid() && current.row() < rowCount())
        setCurrentCell(current.row(), current.column());
    else if (rowCount() > 0)
        setCurrentCell(0, RecordSheet::DeadColumn);
}

void FlockRecordsGrid::report(const RecordSheet::Change& change)
{
    // Without a callback, the change is dropped.
    if (changed)
        changed(change);
}

void FlockRecordsGrid::moveDown()
{
    const QModelIndex current = currentIndex();
    // On the last row the cursor stays where it is.
    if (current.isValid() && current.row() + 1 < rowCount())
        setCurrentCell(current.row() + 1, current.column());
}

void FlockRecordsGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The delegate ends an edit by Enter with this hint; Tab and Backtab bring their own moves.
    const bool enter = hint == QAbstractItemDelegate::SubmitModelCache;
    // The editor is closed first, so its text is committed through itemChanged before the cursor
    // moves.
    QTableWidget::closeEditor(editor, hint);
    if (enter)
        moveDown();
}

void FlockRecordsGrid::keyPressEvent(QKeyEvent* event)
{
    // While an editor is open, these keys go to it and act on its text instead of on the cells.
    if (state() != QAbstractItemView::EditingState) {
        if (event->matches(QKeySequence::Paste)) {
            const QModelIndex current = currentIndex();
            // Without a current cell nothing is pasted, but the key is consumed either way.
            if (current.isValid())
                report(RecordSheet::paste(m_days, current.row(), current.column(),
                                          QApplication::clipboard()->text(), QLocale()));
            return;
        }
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
            QList<std::pair<int, int>> cells;
            for (const QModelIndex& index : selectedIndexes())
                cells.append({index.row(), index.column()});
            // With no selection, only the current cell is cleared. The change is reported even
            // when no cell is named.
            if (cells.isEmpty() && currentIndex().isValid())
                cells.append({currentIndex().row(), currentIndex().column()});
            report(RecordSheet::clear(m_days, cells));
            return;
        }
        // Enter outside an editor moves down, as Enter after an edit does.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            moveDown();
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}
