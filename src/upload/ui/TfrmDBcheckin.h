#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DatabaseIni;
class ServerUpload;
class Tdm;

// "Konfiguration" of the own server database: the fields of database.ini, "Anzeigen" for the
// password, "speichern" and "Weiter", which opens the tunnel (when configured) and connects.
// Every activation reloads the fields, so unsaved edits are dropped when the dialog closes.
class TfrmDBcheckin : public QDialog
{
public:
    TfrmDBcheckin(Tdm& dm, DatabaseIni& ini, ServerUpload& server, QWidget* parent = nullptr);

    void FormActivate();
    void Translate();
    void btnsafeClick();
    void btn_goClick();
    void CheckBox1Click();
    bool TryConnect();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString tr(const QString& text) const;

    Tdm& m_dm;
    DatabaseIni& m_ini;
    ServerUpload& m_server;

    QLabel* ueberschrift;
    QLineEdit* editserver;
    QLineEdit* editdatabase;
    QLineEdit* edituser;
    QLineEdit* editpw;
    QLineEdit* editport;
    QLabel* m_labels[5];
    QCheckBox* CheckBox1;
    QPushButton* btnsafe;
    QPushButton* btn_go;
    QLabel* lblanzeige;
};
