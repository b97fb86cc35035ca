#pragma once

#include "scale/ReadoutFlow.h"
#include "scale/ReadoutTables.h"
#include "scale/ScaleLink.h"
#include "serial/SerialPortList.h"

#include <QDialog>

class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;
class Tdm;
class TfrmSettings;

// The read-out window: as soon as it is shown it runs the read-out of the scale and shows what
// arrives; it closes itself when the read-out is done. Its debug panel (debug mode) shows the raw
// traffic, test commands and the scale's parameter dialog.
class TfrmScale : public QDialog
{
    Q_OBJECT

public:
    TfrmScale(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmScale() override;

    ReadoutFlow& flow() { return m_flow; }
    ScaleLink& link() { return m_link; }
    void setDebugMode(bool on);
    void translate();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildDebugPanel(QWidget* parent);
    void runFlow();
    void refresh();
    void refreshTraces();
    void fitColumns(QTableView* view);
    void openParameterDialog();
    void saveTrace();
    QString tr(const QString& text) const;

    Tdm& m_dm;
    SerialPortList m_ports;
    ScaleLink m_link;
    ReadoutFlow m_flow;
    ReadoutTable* m_listModel;
    ReadoutTable* m_weightsModel;
    TfrmSettings* m_settings = nullptr;
    bool m_running = false;
    bool m_closing = false;

    QMenuBar* m_menu = nullptr;
    QAction* m_settingsAction = nullptr;
    QLabel* lblIDStatus = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* VN = nullptr;
    QTableView* grdIDs = nullptr;
    QTableView* grdTestseries = nullptr;
    QWidget* pnlDebug = nullptr;
    QPlainTextEdit* m_rxTrace = nullptr;
    QPlainTextEdit* m_txTrace = nullptr;
    QPlainTextEdit* m_listTrace = nullptr;
    QLabel* m_rxCount = nullptr;
    QLabel* m_txCount = nullptr;
    QLabel* m_debugLabel = nullptr;
};
