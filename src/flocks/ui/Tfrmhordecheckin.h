#pragma once

#include "flocks/FlockDays.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
struct FlockFields;
class Tdm;
class TfrmHorde;
struct SelectionState;

// "Stammdaten": the master data of the flock in the house of the selected series. It names the
// house; when a flock is in it, it shows that flock as stored and saving updates it, else saving
// checks a new flock in. "Formular" leads on to the flock window.
class Tfrmhordecheckin : public QDialog
{
public:
    Tfrmhordecheckin(Tdm& dm, SelectionState& state, QWidget* parent = nullptr);
    ~Tfrmhordecheckin() override;

    void FormActivate();
    void btn_SpeichernClick();
    void checkoutaktivClick();
    void btnformularClick();
    void Translate();
    TfrmHorde& frmHorde() { return *m_frmHorde; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString tr(const QString& text) const;
    // Names the house worked on and, when it has one, the flock in it.
    void showHouse();

    Tdm& m_dm;
    SelectionState& m_state;
    TfrmHorde* m_frmHorde;
    QLabel* ueberschrift;
    QLabel* Image1;
    QLabel* lbl_house;
    std::unique_ptr<FlockFields> m_fields;
    // The open flock of the house, which saving updates.
    std::optional<FlockRow> m_open;
    bool m_showsStoredFlock = false;
    QLabel* lbl_nohouse;
    QPushButton* btnformular;
    QPushButton* btn_Speichern;
    QPushButton* bnt_cancel;
};
