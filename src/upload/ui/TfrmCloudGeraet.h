#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

// Makes a scale known to the cloud service: proposes the newest scale of the houses list, takes or
// generates a device password and sends both. The password is shown masked.
class TfrmCloudGeraet : public QDialog
{
public:
    explicit TfrmCloudGeraet(Tdm& dm, QWidget* parent = nullptr);

    void FormActivate();
    void lastSN();
    void eseriennummerChange();
    void btnpwgenClick();
    void btnputClick();
    void btncancelClick() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void status(const QString& text);

    Tdm& m_dm;
    QLabel* heading;
    QLineEdit* eseriennummer;
    QLineEdit* epasswort;
    QPushButton* btnpwgen;
    QLineEdit* epwlang;
    QLabel* Label1;
    QLabel* lblstatus;
    QPushButton* btnput;
    QPushButton* btncancel;
};
