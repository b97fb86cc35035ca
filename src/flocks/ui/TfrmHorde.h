#pragma once

#include "FlockWindowAddition.h"

#include <QDialog>
#include <memory>
#include <optional>

class FlockGridModel;
class FlockRecordsGrid;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;
class Tdm;
struct SelectionState;
namespace RecordSheet {
struct Change;
}

// The flock window: every flock of every house, open ones first, then newest first, or those of the
// house chosen above the grid, sorted by any column whose header is clicked; beside it the records
// grid of the selected flock's days (typed into, pasted into, or filled from a CSV file); the
// statistics of the selected flock's newest day and its growth chart from its own daily rows. The grid's
// pop-up menu checks a flock out, edits or deletes it. The window is resizable (the grid takes the room) and
// opens at the size it was closed at, inside the screen.
class TfrmHorde : public QDialog
{
public:
    static constexpr QSize DefaultSize{1255, 660};

    TfrmHorde(Tdm& dm, SelectionState& state, QWidget* parent = nullptr);

    void FormActivate();
    void dbhordeCellClick();
    void CheckoutClick();
    void BearbeitenClick();
    void LoeschenClick();
    // "CSV importieren…": the records of the selected flock from a file, all or none.
    void importRecordsClick();
    // Stores a change of the records grid; a refused one is shown and the grid keeps the stored values.
    void storeRecords(const RecordSheet::Change& change);
    void Translate();
    std::optional<FlockRow> selectedFlock() const;
    // The _id of every selected row, top down.
    QList<int> selectedFlockIds() const;
    // Shows the flocks of `house` only, or of every house.
    void showHouse(std::optional<qint64> house);

    void setAddition(std::unique_ptr<FlockWindowAddition> addition);
    // Where an addition puts its entries and values.
    QMenu& popupMenu() { return *m_popup; }
    QGroupBox& statisticsBox() { return *gbstatistic; }
    QTableView& flocksGrid() { return *dbhorde; }
    FlockRecordsGrid& recordsGrid() { return *m_records; }
    // The row of the statistics box and the chart.
    QHBoxLayout& statisticsRow() { return *m_bottom; }
    // The row above the grid, right of the house filter.
    QHBoxLayout& toolRow() { return *m_tools; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QString tr(const QString& text) const;
    void getstatsistic(const DayRow& newest);
    void showFlocks();
    void fillHouses();
    void placeOnScreen();
    // The flock in row `row` of the grid as shown.
    int flockIdAt(int row) const;
    // Reloads the grid after a change and selects flock `id` again, or the first row.
    void reloadSelecting(int id);
    void showRecords(const FlockRow& flock);
    // The cells of the addition's columns of the flocks grid, read anew.
    void showAddedCells();

    Tdm& m_dm;
    SelectionState& m_state;
    FlockGridModel* m_grid;
    QHBoxLayout* m_tools;
    QLabel* lblstall;
    QComboBox* cbstall;
    QTableView* dbhorde;
    FlockRecordsGrid* m_records;
    QPushButton* m_importRecords;
    QLabel* m_recordsTitle;
    QHBoxLayout* m_bottom;
    QMenu* m_popup;
    QAction* Checkout;
    QAction* Bearbeiten;
    QAction* Loeschen;
    QGroupBox* gbstatistic;
    QTableWidget* statistikgrid12;
    QLabel* imgdiagram;
    std::unique_ptr<FlockWindowAddition> m_addition;
};
