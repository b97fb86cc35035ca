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

// The flock window: all flocks, the statistics of the newest day of the selected flock's house and
// its growth chart; flocks are checked out from the grid's pop-up menu.
class TfrmHorde : public QDialog
{
public:
    TfrmHorde(Tdm& dm, SelectionState& state, QWidget* parent = nullptr);

    void FormActivate();
    void dbhordeCellClick();
    void CheckoutClick();
    void Translate();
    // The house of the selected flock, 0 when none.
    quint32 selectedHouse() const;
    std::optional<FlockRow> selectedFlock() const;

    void setAddition(std::unique_ptr<FlockWindowAddition> addition) { m_addition = std::move(addition); }
    // Where an addition puts its entries and values.
    QMenu& popupMenu() { return *m_popup; }
    QGroupBox& statisticsBox() { return *gbstatistic; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString tr(const QString& text) const;
    void getstatsistic(quint32 index);
    void showFlocks();

    Tdm& m_dm;
    SelectionState& m_state;
    QTableView* dbhorde;
    QMenu* m_popup;
    QAction* Checkout;
    QGroupBox* gbstatistic;
    QTableWidget* statistikgrid12;
    QLabel* imgdiagram;
    std::unique_ptr<FlockWindowAddition> m_addition;
};
