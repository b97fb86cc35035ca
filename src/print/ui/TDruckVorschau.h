#pragma once

#include "core/ProgramHome.h"
#include "i18n/TProtokoll.h"
#include "print/PageRenderer.h"
#include "print/PreviewPaging.h"
#include "print/PreviewRulers.h"
#include "print/TemplateDesigner.h"

#include <QDialog>

class PageStore;
class PageView;
class PicturePool;
class QLabel;
class QPainter;
class QPrinter;
class QScrollArea;
class QToolButton;
class TemplateDesignerPanel;

// The preview window ("Preview (v1.07)"): shows the pages of the page store at 1:1 with rulers and
// the mouse position, pages through them, prints a page range, writes a PDF, and holds the report
// template designer in a side panel. Save, load and mail buttons for report files are present but
// hidden. Not translated.
class TDruckVorschau : public QDialog
{
    Q_OBJECT

public:
    // `reportFile` is the program's first command-line argument (empty when none): it is loaded
    // every time the window opens, except when it opens to show a report just built.
    TDruckVorschau(PageStore& speicher, PicturePool& pictures, const ProgramHome& home,
                   QString reportFile = {}, QWidget* parent = nullptr);
    ~TDruckVorschau() override;

    // After a report was built into the store: shows its page 1 of `pageCount`, modally.
    int showReport(int pageCount);
    bool hasReportFile() const { return !m_reportFile.isEmpty(); }

    void Initialisieren(const QString& s, bool init);
    // `Modus` "Bildschirm" renders on the page image; anything else on the printer being printed to.
    void SpeicherLesen(int seite, const QString& Modus, bool BerichtLaden);
    void Lineal(const QString& ausrichtung, const QString& einheit);
    void LinealZeichnen(int x, int y);
    // The designer's objects into page 1, while the designer is open.
    void BerichtvorlageSpeichern();

    // USERNAME, USER, LOGNAME, the passwd entry, then the input box until a name is given (a
    // declined box gives "?", as for the log). Empty sources mean the process's own.
    static QString WinBenutzername(TProtokoll::UserSources sources = {});

    // While true the window refuses to close. Nothing in this program sets it; printing clears it.
    bool MussAusgedrucktWerden() const { return m_mussAusgedrucktWerden; }
    void setMussAusgedrucktWerden(bool value) { m_mussAusgedrucktWerden = value; }

    const PageRenderer& renderer() const { return m_renderer; }
    const QString& Benutzer() const { return m_benutzer; }

    void done(int result) override;

protected:
    // The print dialog; confirmed leaves the chosen printer and range in `printer`.
    virtual bool askPrinter(QPrinter& printer);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopBar();
    QWidget* buildSheet();
    void showAbout();

    void SpeedButton1Click();  // print
    void SpeedButton2Click();  // previous page
    void SpeedButton3Click();  // next page
    void SpeedButton4Click();  // save report
    void SpeedButton5Click();  // load report
    void SpeedButton6Click();  // mail report
    void SpeedButton10Click(); // open the designer
    void SpeedButton11Click(); // close the designer
    void SpeedButton12Click(bool landscape);
    void Panel14Click();
    void pdfClick();
    void DruckvorschauOeffnenClick();

    bool PrintFormat(QPrinter& printer);
    void backToScreen();
    void berichtLaden(const QString& file);
    void showPaging();
    void showPage(int page);
    void followPage();
    void mouseWheel(QWheelEvent* event);
    bool designerOpen() const;
    QString reportFolder() const;
    QString askFile(bool save, const QString& title, const QString& filter) const;

    PageStore& m_speicher;
    PicturePool& m_pictures;
    ProgramHome m_home;
    QString m_reportFile;
    PageRenderer m_renderer;
    PreviewPaging m_paging;
    PreviewRulers m_rulers;
    TemplateDesigner m_designer;
    QString m_einheit = QStringLiteral("cm");
    QString m_benutzer;
    bool m_initialisiert = false;
    bool m_mussAusgedrucktWerden = false;
    QPainter* m_printPainter = nullptr; // while printing

    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_pdf = nullptr;
    QLabel* m_currentPage = nullptr;
    QLabel* m_pageCount = nullptr;
    QLabel* m_dateiname = nullptr;
    QWidget* m_topStrip = nullptr;
    QWidget* m_leftStrip = nullptr;
    QLabel* m_linealOben = nullptr;
    QLabel* m_linealLinks = nullptr;
    QToolButton* m_unit = nullptr;
    QScrollArea* m_druckForm = nullptr;
    PageView* m_view = nullptr;
    TemplateDesignerPanel* m_panel = nullptr;
    QLabel* m_status[3] = {};
    bool m_freshReport = false;
};
