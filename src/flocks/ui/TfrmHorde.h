#pragma once

#include "FlockWindowAddition.h"

#include <QDialog>
#include <memory>
#include <optional>

class FlockGridModel;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QTableView;
class QTableWidget;
class Tdm;
struct SelectionState;

// The flock window: every flock of every house, open ones first, then newest first, or those of the
// house chosen above the grid, sorted by any column whose header is clicked; the statistics of the
// selected flock's newest day and its growth chart from its own daily rows. The grid's pop-up menu
// checks a flock out, edits or deletes it. The window is resizable (the grid takes the room) and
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
    void Translate();
    std::optional<FlockRow> selectedFlock() const;
    // The _id of every selected row, top down.
    QList<int> selectedFlockIds() const;
    // Shows the flocks of `house` only, or of every house.
    void showHouse(std::optional<qint64> house);

    void setAddition(std::unique_ptr<FlockWindowAddition> addition) { m_addition = std::move(addition); }
    // Where an addition puts its entries and values.
    QMenu& popupMenu() { return *m_popup; }
    QGroupBox& statisticsBox() { return *gbstatistic; }
    QTableView& flocksGrid() { return *dbhorde; }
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

    Tdm& m_dm;
    SelectionState& m_state;
    FlockGridModel* m_grid;
    QHBoxLayout* m_tools;
    QLabel* lblstall;
    QComboBox* cbstall;
    QTableView* dbhorde;
    QMenu* m_popup;
    QAction* Checkout;
    QAction* Bearbeiten;
    QAction* Loeschen;
    QGroupBox* gbstatistic;
    QTableWidget* statistikgrid12;
    QLabel* imgdiagram;
    std::unique_ptr<FlockWindowAddition> m_addition;
};
