#pragma once

#include "MainWindowLayout.h"
#include "print/PageStore.h"
#include "print/PicturePool.h"
#include "stats/Histogram.h"
#include "stats/HistogramChart.h"
#include "stats/SelectionState.h"
#include "stats/SeriesBrowser.h"

#include <QMainWindow>
#include <functional>

class QAction;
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

class TfrmMain : public QMainWindow, private MainWindowLayout
{
    Q_OBJECT

public:
    // `reportFile` is a report file named on the command line, for the preview (empty when none).
    TfrmMain(Tdm& dm, SelectionState& state, const QString& reportFile = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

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
    void verschiebenClick();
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
    void connectHandlers();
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
    void selectSeriesRow(int row);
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
    // The second status panel: a log that is not being written, then the flocks that need a look.
    void showStatusWarnings();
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
    bool m_showNewestSeries = false;    // new series were stored: the next refresh shows the newest
    QString m_alarms;                   // the flock alarms of the last status refresh

    QList<QAction*> m_languageEntries; // the language submenu, built at the first activation
};
