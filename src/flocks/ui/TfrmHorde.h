#pragma once

#include "FlockWindowAddition.h"

#include <QDialog>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QMenu;
class QTableView;
class QTableWidget;
class Tdm;
struct SelectionState;

// The flock window: every flock of every house, open ones first, then newest first; the statistics
// of the selected flock's newest day and its growth chart from its own daily rows. The grid's
// pop-up menu checks a flock out, edits or deletes it.
class TfrmHorde : public QDialog
{
public:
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

    void setAddition(std::unique_ptr<FlockWindowAddition> addition) { m_addition = std::move(addition); }
    // Where an addition puts its entries and values.
    QMenu& popupMenu() { return *m_popup; }
    QGroupBox& statisticsBox() { return *gbstatistic; }
    QTableView& flocksGrid() { return *dbhorde; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString tr(const QString& text) const;
    void getstatsistic(const DayRow& newest);
    void showFlocks();
    // Reloads the grid after a change and selects flock `id` again, or the first row.
    void reloadSelecting(int id);

    Tdm& m_dm;
    SelectionState& m_state;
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
