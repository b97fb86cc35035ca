#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class Tdm;

// "Stallbezeichnung": which scale stands in which house, with the house's description. Learns new
// house/scale pairs from the stored series, lists a house before its first weighing, filters by
// house and edits one description.
class Tfrmhouseslist : public QDialog
{
public:
    explicit Tfrmhouseslist(Tdm& dm, QWidget* parent = nullptr);

    void FormActivate();
    void housesfilter();
    void btnRefresh1Click();
    void cbhouseClick();
    void btneditClick();
    // "Hinzufügen": asks for a house number and its description and lists the house.
    void Button1Click();
    void translate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString tr(const QString& text) const;
    // Reloads the full list into the grid.
    void showList();
    void setTitles();

    Tdm& m_dm;
    QLabel* lblcaption;
    QLabel* Image1;
    QTableView* dbhouseslist;
    QLabel* lblstlnr;
    QComboBox* cbhouse;
    QToolButton* btnRefresh1;
    QPushButton* Button1;
    QPushButton* btnedit;
    QPushButton* btnexit;
};
