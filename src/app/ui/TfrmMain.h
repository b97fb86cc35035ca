#pragma once

#include "print/PageStore.h"
#include "print/PicturePool.h"
#include "stats/Histogram.h"
#include "stats/HistogramChart.h"
#include "stats/SelectionState.h"
#include "stats/SeriesBrowser.h"

#include <QMainWindow>
#include <functional>

class FieldColumnModel;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;
class Tdm;
class TDruckVorschau;
class TfrmAbout;
class TfrmLogo;
class TfrmScale;
class Tfrmhordecheckin;
class Tfrmhouseslist;
class UploadMenu;

// The main window: the series of the database with their filters, the weighings and statistics of
// the selected series, the menus, and the hub every other window is opened from. It refreshes
// itself from the database whenever it becomes active again after one of its windows closed.
struct FlockRow;

class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    // `reportFile` is a report file named on the command line, for the preview (empty when none).
    TfrmMain(Tdm& dm, SelectionState& state, const QString& reportFile = {}, QWidget* parent = nullptr);

    // Runs at the first activation and again whenever a window opened from here has closed.
    void FormActivate();
    void reload();
    void Filterauswahl();
    void Filterauswahl2();
    void dbtestseriesCellClick();
    void einheitspeichern(const QString& unitget);
    void translate();
    void schriftgr_anpassen();
    // Shows `window` modally and refreshes afterwards, as after every window opened from here;
    // `closed` runs between the two.
    void showModalWindow(QWidget& window, const std::function<void()>& closed = {});
    TfrmScale& frmScale() { return *m_frmScale; }

    SeriesBrowser& browser() { return m_browser; }
    // Switches the debug mode of this window and of the read-out window.
    void GetDebug(bool onoff);
    void HelloWorld1Click();
    void btdeleteClick();
    void btnprintClick();
    // The flock window's "Bericht": the flock report in the preview.
    void showFlockReport(const FlockRow& flock);
    TDruckVorschau& DruckVorschau() { return *m_druckVorschau; }
    void loeschenClick();
    void QuentaClick();
    void ExportImport1Click();
    void btngaustestdataClick();
    void btntestdataClick();

    // The chart and its state, for the report.
    const Histogram& histogram() const { return m_histogram; }
    const HistogramChart& chart() const { return m_chart; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildTopBar(QWidget* parent);
    void buildClientArea(QWidget* parent);
    void buildMenu();
    void buildStatusBar();
    void buildDebugPanel();
    void connectUpload();

    void loadDBData();
    void zeichnegrafik();
    void showChart();
    void filterauswahl3();
    void tenkgClick(int index);
    void arrowPanelClick(bool left);
    void showStatistics();
    void FilterSN();
    void FilterStallnr();
    void cbfilterboxClick(int entry);
    void cbfilterboxstallClick(int entry);
    void selectFirstSeries();
    void SprachItems();
    void SpracheSetzen(const QAction& entry);
    void SpracheSetzen2();
    void FastEnglishClick();
    void Gramm1Click();
    void lbs1Click();
    void bnthordeClick();
    void scale_wageClick();
    void RManualClick();
    void updateStatusText();
    void fitWeighingColumns();
    void updateUnitChecks();
    void log(const QString& line);
    // Runs `action`; an error it does not handle is shown in the error box and the program goes on.
    void guarded(const std::function<void()>& action);
    QString tr(const QString& text) const;

    Tdm& m_dm;
    SelectionState& m_state;
    SeriesBrowser m_browser;
    Histogram m_histogram;
    HistogramChart m_chart;
    TfrmScale* m_frmScale;
    TfrmAbout* m_frmAbout;
    PageStore m_speicher; // the preview's pages, kept between reports
    PicturePool m_pictures;
    TDruckVorschau* m_druckVorschau;
    TfrmLogo* m_frmLogo;
    Tfrmhordecheckin* m_frmhordecheckin;
    Tfrmhouseslist* m_frmhouseslist;
    UploadMenu* m_upload = nullptr;
    bool m_firstActivationDone = false; // FormCreate clears it

    // Top bar.
    QPushButton* scale_wage = nullptr;
    QToolButton* Quenta = nullptr;
    QPushButton* btnprint = nullptr;
    QPushButton* btdelete = nullptr;
    QPushButton* bnthorde = nullptr;
    QLabel* lblstallnr = nullptr;
    QComboBox* cbfilterboxstall = nullptr;
    QLabel* lblsn = nullptr;
    QComboBox* cbfilterbox = nullptr;
    QLabel* lblintervall = nullptr;
    QComboBox* tenkg = nullptr;
    QCheckBox* autointervall = nullptr;
    QToolButton* FastEnglish = nullptr;
    QComboBox* cbSprachen = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* debugg = nullptr;

    // Client area.
    QTableView* dbtestseries = nullptr;
    FieldColumnModel* m_seriesColumns = nullptr;
    QWidget* Pnlstat = nullptr;
    QGroupBox* gbstatistic = nullptr;
    QTableWidget* statistikgrid1 = nullptr;
    QLabel* lbldate = nullptr;
    QLabel* lblMinTime = nullptr;
    QLabel* lblMaxTime = nullptr;
    QLabel* lblmulti = nullptr;
    QWidget* pnlMeasurements = nullptr;
    QTableView* dbmeasurements = nullptr;
    FieldColumnModel* m_measurementColumns = nullptr;
    QWidget* Pnl_Grafik_Anzeige = nullptr;
    QLabel* I_arrow = nullptr;
    QLabel* I_Histo = nullptr;
    QLabel* LB_value = nullptr;
    QToolButton* pnlpfeilLgerade = nullptr;
    QToolButton* pnlpfeilLhoch = nullptr;
    QToolButton* pnlpfeilRgerade = nullptr;
    QToolButton* pnlpfeilRhoch = nullptr;
    QWidget* pnldebug = nullptr;
    QLabel* lbldebug = nullptr;
    QPushButton* btnTestData = nullptr;
    QPushButton* btntranslator = nullptr;
    QPushButton* btnMySql = nullptr;
    QWidget* pnlprogress = nullptr;

    // Menu.
    QMenu* Einstellungen = nullptr;
    QMenu* Sprache1 = nullptr;
    QMenu* Websitemenu = nullptr;
    QList<QAction*> m_languageEntries;
    QAction* Gramm1 = nullptr;
    QAction* lbs1 = nullptr;
    QAction* loeschen = nullptr;
    QHash<QString, QAction*> m_actions; // by item name, for translate

    QLabel* m_statusPanels[2] = {nullptr, nullptr};
};
