#pragma once

#include "core/Branding.h"

#include <QDialog>

class QLabel;
class Tdm;
struct SelectionState;

// The about box: the distributor's logo and contact block, the credits and the SQLite version.
// Branded afresh at every activation, so it follows the distributor of the main window.
class TfrmAbout : public QDialog
{
public:
    TfrmAbout(Tdm& dm, SelectionState& state, QWidget* parent = nullptr);

    void LoadAbout();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showContact();
    void lbEmailClick();
    void lbInternetClick();
    void lbInternetMouseEnter(QLabel& Sender);
    void lbInternetMouseLeave(QLabel& Sender);
    QString tr(const QString& text) const;

    Tdm& m_dm;
    SelectionState& m_state;
    AboutContact m_contact = designTimeAboutContact();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label2;
    QLabel* Label6;
    QLabel* lbEmail;
    QLabel* lbInternet;
    QLabel* Label10;
    QLabel* Label9;
    QLabel* Label3;
    QLabel* Label8;
};
