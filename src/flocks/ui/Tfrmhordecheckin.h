#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;
class TfrmHorde;
struct SelectionState;

// "Stammdaten": the master data of the flock in the house of the selected series. Saving stores
// the flock and its daily rows; "Formular" leads on to the flock window.
class Tfrmhordecheckin : public QDialog
{
public:
    Tfrmhordecheckin(Tdm& dm, SelectionState& state, QWidget* parent = nullptr);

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

    Tdm& m_dm;
    SelectionState& m_state;
    TfrmHorde* m_frmHorde;
    QLabel* ueberschrift;
    QLabel* Image1;
    QLabel* lbl_name;
    QLabel* lbl_herkunft;
    QLabel* lbl_rasse;
    QLabel* lbl_schlupf;
    QLabel* lbl_checkin;
    QLineEdit* e_name;
    QLineEdit* e_herrkunft;
    QLineEdit* e_rasse;
    QDateEdit* dtpschlupf;
    QDateEdit* dtpStart;
    QCheckBox* checkoutaktiv;
    QDateEdit* dtpend;
    QLabel* lbl_nohouse;
    QPushButton* btnformular;
    QPushButton* btn_Speichern;
    QPushButton* bnt_cancel;
};
