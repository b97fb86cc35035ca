#pragma once

#include "flocks/RecordSheet.h"

#include <QTableWidget>
#include <functional>

// The records grid of the flock window: one row per day of the selected flock, typed into like a
// spreadsheet. Typing in a cell starts editing; Tab commits and moves right, Enter commits and moves
// down; Ctrl+V pastes a block of tab-separated lines from the current cell on; Delete clears the
// selected cells. Every change goes to `changed` at once; the owner stores it and shows the
// flock again, so a refused change shows the stored values.
class FlockRecordsGrid : public QTableWidget
{
public:
    explicit FlockRecordsGrid(QWidget* parent = nullptr);

    // Shows the days of `flock` up to `today` with `records`; the current cell stays where it was.
    void showFlock(const FlockRow& flock, const QList<FlockRecord>& records, const QDate& today);
    void clearFlock();
    void setCaptions(const QStringList& captions);
    const QList<QDate>& days() const { return m_days; }

    std::function<void(const RecordSheet::Change&)> changed;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void report(const RecordSheet::Change& change);
    void moveDown();

    QList<QDate> m_days;
    bool m_filling = false;
};
