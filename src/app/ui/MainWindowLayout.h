#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <functional>

class FieldColumnModel;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;
class QWidget;
class Tdm;

// The main window's widgets and how they are laid out: top bar, series and weighings grids,
// statistics and chart panels, the floating debug and progress panels, menus and status bar. It
// builds them with their object names and German captions and wires nothing but widget to widget;
// TfrmMain connects its handlers and fills them.
class MainWindowLayout
{
public:
    // Builds everything into `window`, sized and centred on the screen. The grids show the
    // series and weighings queries of `dm`.
    void setupUi(QMainWindow& window, Tdm& dm);

    // Sets every caption again through `tr`; the statistics box is titled after `scaleName`.
    void retranslateUi(const std::function<QString(const QString&)>& tr, const QString& scaleName);

    // The font the window's controls are set in.
    static QFont tahomaFont(int size, bool bold = false);

protected:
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
    QAction* loeschen = nullptr;
    QAction* verschieben = nullptr; // the series grid's pop-up entry: the series to another house
    QWidget* Pnl_Grafik_Anzeige = nullptr;
    QLabel* I_arrow = nullptr;
    QLabel* I_Histo = nullptr;
    QLabel* LB_value = nullptr;
    QToolButton* pnlpfeilLgerade = nullptr;
    QToolButton* pnlpfeilLhoch = nullptr;
    QToolButton* pnlpfeilRgerade = nullptr;
    QToolButton* pnlpfeilRhoch = nullptr;

    // Floating panels.
    QWidget* pnldebug = nullptr;
    QLabel* lbldebug = nullptr;
    QPushButton* btnTestData = nullptr;
    QPushButton* btntranslator = nullptr;
    QPushButton* btnMySql = nullptr;
    QPushButton* btnGaustest = nullptr;
    QPushButton* btnAddDevice = nullptr;
    QPushButton* btnTest = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* btnKomandoA = nullptr;
    QWidget* pnlprogress = nullptr;

    // Menu.
    QMenu* Einstellungen = nullptr;
    QMenu* Sprache1 = nullptr;
    QMenu* Websitemenu = nullptr;
    QAction* Gramm1 = nullptr;
    QAction* lbs1 = nullptr;
    QHash<QString, QAction*> m_actions; // by item name

    QLabel* m_statusPanels[2] = {nullptr, nullptr};

private:
    void buildTopBar(QWidget* parent);
    void buildClientArea(QWidget* parent, QMainWindow& window, Tdm& dm);
    void buildDebugPanel(QMainWindow& window);
    void buildMenu(QMainWindow& window);
    void buildStatusBar(QMainWindow& window);
};
