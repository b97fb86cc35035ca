#pragma once

#include "chick/ChickSession.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class BeepPlayer;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QWidget;
class Tdm;
class TfrmEinstellung;

// The chick weighing window: shows what the balance streams, guides the operator through the
// weighing and lists the chick series stored so far. The procedure itself lives in ChickSession;
// this window only shows it and forwards the operator's clicks.
class TfrmKucken : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmKucken(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmKucken() override;

    ChickSession& session() { return m_session; }
    void translate();
    void setDebugVisible(bool on);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildLanguageMenu(QMenu* menu);
    void onTimer();
    void refresh();
    void refreshSeries();
    void showWeightsOfSelection();
    void titleWeights();
    void fitSeriesGrid();
    void editField(QLineEdit* edit, bool (ChickWeighing::*set)(const QString&), bool finished);
    void BeendenClick();
    void TaraClick();
    void ModeClick();
    void ZeitzoneClick();
    void TestdatenClick();
    void spreadColumns();
    QString tr(const QString& text) const;
    // Errors of the data module reach the standard error box; the window goes on.
    void guardedCall(const std::function<void()>& action);

    Tdm& m_dm;
    ChickSession m_session;
    QTimer m_timer;
    BeepPlayer* m_beeper;
    TfrmEinstellung* m_einstellung = nullptr;
    bool m_closing = false;

    QMenu* m_configMenu = nullptr;
    QAction* m_configAction = nullptr;
    QMenu* m_languageMenu = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblGewicht = nullptr;
    QLabel* lblTara = nullptr;
    QLabel* lblHerde = nullptr;
    QLineEdit* edTara = nullptr;
    QLineEdit* edHerde = nullptr;
    QWidget* pnlStatistik = nullptr;
    QLabel* lblBrutto = nullptr;
    QLabel* lblNetto = nullptr;
    QLabel* lblDurchschnitt = nullptr;
    QLabel* lblBruttoWert = nullptr;
    QLabel* lblNettoWert = nullptr;
    QLabel* lblDurchschnittWert = nullptr;
    QPlainTextEdit* memLog = nullptr;
    QPushButton* btnTara = nullptr;
    QPushButton* btnAbschliessen = nullptr;
    QPushButton* btnMode = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* btnBeenden = nullptr;
    QPushButton* btnTestdaten = nullptr;
    QLabel* lblState = nullptr;
    QTableView* grdSeries = nullptr;
    QTableView* grdWeights = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* m_version = nullptr;
};
