#pragma once

#include <QDialog>

class ChickSession;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

// The balance configuration of the chick weighing window: the balance's port, found by trying a
// port and watching whether weight lines arrive, and the stability constant of the window's filter.
// It works on the window's own session, whose timer keeps receiving while the port test waits.
class TfrmEinstellung : public QDialog
{
    Q_OBJECT

public:
    TfrmEinstellung(Tdm& dm, ChickSession& session, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillPorts();
    void testSelectedPort();
    void showLastGoodPort(int port);
    void SpeichernClick();
    void OeffnenClick();
    QString tr(const QString& text) const;

    Tdm& m_dm;
    ChickSession& m_session;
    int m_stability = 10;
    int m_port = 1;
    bool m_testing = false;

    QLabel* lblGeschwindigkeit = nullptr;
    QLabel* lblStabil = nullptr;
    QLineEdit* editstabilspeed = nullptr;
    QLabel* lblComport = nullptr;
    QComboBox* cbPorts = nullptr;
    QPushButton* btnRefresh = nullptr;
    QLabel* lblSuche = nullptr;
    QLabel* lblVersuch = nullptr;
    QLabel* lblLetzter = nullptr;
    QPushButton* btnSpeichern = nullptr;
    QPushButton* btnAbbrechen = nullptr;
    QPushButton* btnOeffnen = nullptr;
    QLabel* Logo = nullptr;
};
