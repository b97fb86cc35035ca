#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;
struct SelectionState;

// The letterhead dialog: the four lines of the customer's letterhead and the logo the weighing
// report prints in its page header. Fields are filled from settings.ini each time the dialog is
// shown; a chosen logo is copied into the program home's Logos folder.
class TfrmLogo : public QDialog
{
public:
    TfrmLogo(Tdm& dm, SelectionState& state, QWidget* parent = nullptr);

    // The copy of the logo chosen with "Öffnen" since the program started: a later visit saved
    // without choosing again keeps writing it.
    static QString LogoDatei;

    void FormActivate();
    void translate();
    void btnoeffnenpicClick();
    void btn_SpeichernClick();
    void bnt_cancelClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString tr(const QString& text) const;
    void brand();

    Tdm& m_dm;
    SelectionState& m_state;

    QLabel* ueberschrift;
    QLabel* Image1;
    QLabel* lbl_firma;
    QLabel* lbl_strasse;
    QLabel* lbl_plz_ort;
    QLabel* lbl_internetseite;
    QLineEdit* e_firma;
    QLineEdit* e_strasse;
    QLineEdit* e_plz_ort;
    QLineEdit* e_internetseite;
    QLabel* Image2;
    QPushButton* btnoeffnenpic;
    QPushButton* btn_Speichern;
    QPushButton* bnt_cancel;
};
