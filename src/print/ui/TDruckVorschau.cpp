/*
 * The print preview dialog: it shows one page of the page store at a time on a PageView, with
 * rulers that follow the page as it scrolls, the mouse position in the status bar, and paging
 * buttons. SpeicherLesen is the one drawing path: in screen mode it draws onto the view's page
 * image, and otherwise onto m_printPainter, which is set only while SpeedButton1Click prints.
 * PrintFormat sets the renderer's scale for the printer and backToScreen resets it to 1. While the
 * template designer panel is visible, mouse events from the view go to it. While
 * m_mussAusgedrucktWerden is true, the dialog refuses to close.
 */
#include "TDruckVorschau.h"

#include "PageView.h"
#include "TemplateDesignerPanel.h"
#include "core/Branding.h"
#include "core/KorvaError.h"
#include "core/MessageDialogs.h"
#include "print/BuiltInPictures.h"
#include "print/PageStore.h"
#include "print/PdfOutput.h"
#include "print/PrintScale.h"
#include "print/ReportFile.h"
#include "print/SendMailMAPI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// SpeicherLesen compares its mode against this string; any other mode draws to the print painter
// instead.
const QString screenMode = QStringLiteral("Bildschirm");
const QString reportFilter = QStringLiteral("Vrb Berichte (*.vrb)");
const QColor sheetGrey(128, 128, 128);

QToolButton* topButton(const QString& name, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setMinimumSize(28, 28);
    return button;
}

// A right-aligned, sunken label used for the current page number and the page count.
QLabel* pageField(const QString& name, QWidget* parent)
{
    auto* field = new QLabel(parent);
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setMinimumWidth(48);
    return field;
}

// Restores the normal cursor however the operation ends.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is disabled so each override cursor that is set is restored exactly once.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TDruckVorschau::TDruckVorschau(PageStore& speicher, PicturePool& pictures, const ProgramHome& home,
                               QString reportFile, QWidget* parent)
    : QDialog(parent), m_speicher(speicher), m_pictures(pictures), m_home(home),
      m_reportFile(std::move(reportFile)), m_renderer(pictures)
{
    setObjectName(QStringLiteral("DruckVorschau"));
    // Pages read from a file show the program's own pictures as well as pages just built.
    BuiltInPictures::install(m_pictures, m_home.folder());
    setWindowTitle(QStringLiteral("Preview (v1.07)"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowState(Qt::WindowMaximized);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(status);
        m_status[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // 70 pixels held the position in the old window's small font; wider fonts get the room they need.
        const int needed = m_status[i]->fontMetrics().horizontalAdvance(QStringLiteral(" Y: 999 Pixel")) + 8;
        m_status[i]->setFixedWidth(i < 2 ? std::max(70, needed) : 50);
        status->addWidget(m_status[i]);
    }
    // The view is created before buildSheet, which places it in the scroll area and so gives it a
    // parent. It must also exist before the panel, which is handed a reference to it.
    m_view = new PageView;
    m_panel = new TemplateDesignerPanel(m_designer, *m_view, this);
    // designerOpen() reads this visibility, so view mouse events reach the panel only after
    // SpeedButton10Click shows it.
    m_panel->hide();

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(buildSheet(), 1);
    middle->addWidget(m_panel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    layout->addLayout(middle, 1);
    layout->addWidget(status);

    // The hidden menu items "Vor" and "zurück" of the old window: only their shortcuts remain.
    connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this,
            &TDruckVorschau::SpeedButton2Click);
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this,
            &TDruckVorschau::SpeedButton3Click);
    connect(m_panel, &TemplateDesignerPanel::closeRequested, this, &TDruckVorschau::SpeedButton11Click);
    connect(m_panel, &TemplateDesignerPanel::orientationChosen, this, &TDruckVorschau::SpeedButton12Click);
    connect(m_view, &PageView::pressed, this, [this](QPoint point) {
        if (!designerOpen())
            return;
        m_druckForm->setFocus();
        m_panel->mousePressed(point);
    });
    connect(m_view, &PageView::moved, this,
            [this](QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
                // Rulers and status fields update on every move, whether or not the designer is
                // open. PageView's mouse tracking delivers moves without a held button.
                LinealZeichnen(point.x(), point.y());
                if (designerOpen())
                    m_panel->mouseMoved(point, buttons, modifiers);
            });
    connect(m_view, &PageView::released, this, [this] {
        if (designerOpen())
            m_panel->mouseReleased();
    });
    // Screen scale and DPI are set before any page is drawn, and the page fields and buttons start
    // from the initial paging state.
    backToScreen();
    showPaging();
}

TDruckVorschau::~TDruckVorschau() = default;

QWidget* TDruckVorschau::buildTopBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("TopBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    // The old window carried the maker's contact in its system menu; here it sits on the title bar.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("About this preview"), this, &TDruckVorschau::showAbout);
        menu.exec(bar->mapToGlobal(at));
    });
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    m_previous = topButton(QStringLiteral("SpeedButton2"), QStringLiteral("Vorherige Seite"), bar);
    m_previous->setArrowType(Qt::LeftArrow);
    m_currentPage = pageField(QStringLiteral("StaticText1"), bar);
    m_pageCount = pageField(QStringLiteral("StaticText2"), bar);
    m_pageCount->setStyleSheet(QStringLiteral("color: rgb(64, 64, 64);"));
    m_next = topButton(QStringLiteral("SpeedButton3"), QStringLiteral("Nächste Seite"), bar);
    m_next->setArrowType(Qt::RightArrow);
    m_print = topButton(QStringLiteral("SpeedButton1"), QStringLiteral("Drucken"), bar);
    m_print->setText(QStringLiteral("Drucken"));
    m_pdf = topButton(QStringLiteral("PdfButton"), QStringLiteral("Als PDF speichern"), bar);
    m_pdf->setText(QStringLiteral("PDF"));
    m_save = topButton(QStringLiteral("SpeedButton4"), QStringLiteral("Bericht speichern"), bar);
    m_save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    auto* load = topButton(QStringLiteral("SpeedButton5"), QStringLiteral("Bericht laden"), bar);
    load->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    auto* mail =
        topButton(QStringLiteral("SpeedButton6"), QStringLiteral("Bericht per eMail verschicken"), bar);
    mail->setText(QStringLiteral("@"));
    auto* designer =
        topButton(QStringLiteral("SpeedButton10"), QStringLiteral("Berichtvorlage erstellen"), bar);
    designer->setText(QStringLiteral("Berichtvorlage"));
    m_dateiname = new QLabel(bar);
    m_dateiname->setObjectName(QStringLiteral("LabelDateiname"));
    // Present but not offered: in this program report files arrive only as the start argument.
    for (QToolButton* hidden : {m_save, load, mail})
        hidden->setVisible(false);

    connect(m_previous, &QToolButton::clicked, this, &TDruckVorschau::SpeedButton2Click);
    connect(m_next, &QToolButton::clicked, this, &TDruckVorschau::SpeedButton3Click);
    connect(m_print, &QToolButton::clicked, this, &TDruckVorschau::SpeedButton1Click);
    connect(m_pdf, &QToolButton::clicked, this, &TDruckVorschau::pdfClick);
    connect(m_save, &QToolButton::clicked, this, &TDruckVorschau::SpeedButton4Click);
    connect(load, &QToolButton::clicked, this, &TDruckVorschau::SpeedButton5Click);
    connect(mail, &QToolButton::clicked, this, &TDruckVorschau::SpeedButton6Click);
    connect(designer, &QToolButton::clicked, this, &TDruckVorschau::SpeedButton10Click);

    // The order here is the left-to-right order of the bar. The hidden buttons keep their slots
    // and take no room.
    for (QWidget* w : std::initializer_list<QWidget*>{m_previous, m_currentPage, m_pageCount, m_next, m_print,
                                                      m_pdf, m_save, load, mail})
        layout->addWidget(w);
    layout->addStretch(1);
    layout->addWidget(new QLabel(QStringLiteral("Dateiname:"), bar));
    layout->addWidget(m_dateiname);
    layout->addStretch(1);
    layout->addWidget(designer);
    return bar;
}

QWidget* TDruckVorschau::buildSheet()
{
    auto* sheet = new QWidget(this);
    sheet->setAutoFillBackground(true);
    QPalette grey = sheet->palette();
    grey.setColor(QPalette::Window, sheetGrey);
    sheet->setPalette(grey);

    // This corner button shows the current ruler unit and toggles it through Panel14Click.
    m_unit = new QToolButton(sheet);
    m_unit->setObjectName(QStringLiteral("Panel14"));
    m_unit->setFixedSize(PreviewRulers::Thickness, PreviewRulers::Thickness);
    m_unit->setAutoRaise(true);
    m_unit->setStyleSheet(QStringLiteral("color: white; font-family: Arial; font-size: 9px;"));
    connect(m_unit, &QToolButton::clicked, this, &TDruckVorschau::Panel14Click);

    // The rulers sit in strips beside the frame and are moved to follow the page as it scrolls.
    m_topStrip = new QWidget(sheet);
    m_topStrip->setFixedHeight(PreviewRulers::Thickness);
    m_linealOben = new QLabel(m_topStrip);
    m_linealOben->setObjectName(QStringLiteral("LinealOben"));
    m_leftStrip = new QWidget(sheet);
    m_leftStrip->setFixedWidth(PreviewRulers::Thickness);
    m_linealLinks = new QLabel(m_leftStrip);
    m_linealLinks->setObjectName(QStringLiteral("LinealLinks"));

    m_druckForm = new QScrollArea(sheet);
    m_druckForm->setObjectName(QStringLiteral("DruckForm"));
    m_druckForm->setFrameShape(QFrame::NoFrame);
    m_druckForm->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_druckForm->setWidget(m_view);
    m_view->hidePage(); // no page until one is rendered
    // The view keeps its fixed page size, so a page larger than the viewport scrolls instead of
    // being squeezed.
    m_druckForm->setWidgetResizable(false);
    m_druckForm->viewport()->setAutoFillBackground(false);
    // The filter routes wheel events on the viewport to mouseWheel and repositions the rulers when
    // the viewport is resized.
    m_druckForm->viewport()->installEventFilter(this);
    // Both scroll bars reposition the rulers, so the rulers' zero stays on the page's edges while
    // scrolling.
    connect(m_druckForm->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TDruckVorschau::followPage);
    connect(m_druckForm->verticalScrollBar(), &QScrollBar::valueChanged, this, &TDruckVorschau::followPage);

    auto* layout = new QGridLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_unit, 0, 0);
    layout->addWidget(m_topStrip, 0, 1);
    layout->addWidget(m_leftStrip, 1, 0);
    layout->addWidget(m_druckForm, 1, 1);
    return sheet;
}

// Sets the orientation from the store, sets the paging to pageCount, updates the fields, draws
// page 1, then runs the dialog modally and returns exec's result.
int TDruckVorschau::showReport(int pageCount)
{
    Initialisieren(m_speicher.ausrichtung, false);
    m_paging.showReport(pageCount);
    showPaging();
    SpeicherLesen(1, screenMode, false);
    // A report just built is what the user asked to see: the file named on the command line must
    // not replace it.
    m_freshReport = true;
    const int result = exec();
    // Reset after the modal run so a later opening of the window may load the start file again.
    m_freshReport = false;
    return result;
}

// Setting m_initialisiert keeps showEvent from resetting the preview to the empty state. With init
// true the window fills the screen except 30 pixels at the bottom: a 1920 × 1080 screen gives a
// 1920 × 1050 window.
void TDruckVorschau::Initialisieren(const QString& s, bool init)
{
    m_initialisiert = true;
    m_speicher.ausrichtung = s;
    if (init && screen()) {
        const QRect area = screen()->geometry();
        setGeometry(area.left(), area.top(), area.width(), area.height() - 30);
    }
    Lineal(s, m_einheit);
    backToScreen();
}

void TDruckVorschau::SpeicherLesen(int seite, const QString& Modus, bool BerichtLaden)
{
    // The page count text and max are handed to the renderer before each page, so every page
    // drawn, on screen or printer, sees the current values.
    m_renderer.pageCount = QString::number(m_paging.count());
    m_renderer.max = m_speicher.max;
    const QList<PageRecords::Record> records = PageRecords::parse(m_speicher.page(seite));
    // When a report is loaded while the designer is open, the designer also takes the page's
    // records.
    if (BerichtLaden)
        m_designer.loadPage(records, m_renderer);
    if (Modus == screenMode) {
        backToScreen();
        // showPage clears the image to white, so nothing of the previous page remains under the
        // new one.
        m_view->showPage(m_speicher.landscape());
        Lineal(m_speicher.ausrichtung, m_einheit);
        QPainter painter(&m_view->page());
        m_renderer.draw(painter, records);
        m_view->update();
        followPage();
    } else if (m_printPainter) {
        m_renderer.draw(*m_printPainter, records);
    }
    if (BerichtLaden)
        m_panel->showFields();
}

void TDruckVorschau::Lineal(const QString& ausrichtung, const QString& einheit)
{
    // Only "Quer" selects landscape rulers; any other orientation string gives portrait ones.
    m_rulers.Lineal(ausrichtung == QStringLiteral("Quer"), einheit);
    m_unit->setText(einheit);
    m_linealOben->setPixmap(QPixmap::fromImage(m_rulers.oben()));
    m_linealOben->resize(m_rulers.oben().size());
    m_linealLinks->setPixmap(QPixmap::fromImage(m_rulers.links()));
    m_linealLinks->resize(m_rulers.links().size());
    // The ruler labels may have changed size, so they are put back in line with the page.
    followPage();
}

void TDruckVorschau::LinealZeichnen(int x, int y)
{
    m_rulers.LinealZeichnen(x, y);
    m_linealOben->setPixmap(QPixmap::fromImage(m_rulers.oben()));
    m_linealLinks->setPixmap(QPixmap::fromImage(m_rulers.links()));
    // The orientation is read from the top ruler's width: 983 is the landscape page width the view
    // uses.
    const bool landscape = m_rulers.oben().width() == 983;
    m_status[0]->setText(PreviewRulers::statusText(PreviewRulers::Axis::X, x, landscape, m_einheit));
    m_status[1]->setText(PreviewRulers::statusText(PreviewRulers::Axis::Y, y, landscape, m_einheit));
}

void TDruckVorschau::BerichtvorlageSpeichern()
{
    if (designerOpen())
        m_designer.BerichtvorlageSpeichern(m_speicher, !m_view->isHidden() && m_view->landscape());
}

QString TDruckVorschau::WinBenutzername(TProtokoll::UserSources sources)
{
    return TProtokoll::userName(sources);
}

// While m_mussAusgedrucktWerden is true this does nothing, so accept, reject and Escape cannot
// close the dialog; closeEvent blocks the window's close button the same way.
void TDruckVorschau::done(int result)
{
    if (!m_mussAusgedrucktWerden)
        QDialog::done(result);
}

bool TDruckVorschau::askPrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The page range the user can choose is limited to 1 through the page count and starts as the
    // full report.
    dialog.setMinMax(1, m_paging.count());
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    dialog.setFromTo(1, m_paging.count());
    return dialog.exec() == QDialog::Accepted;
}

void TDruckVorschau::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each opening of the window; coming back from being minimised is none, so a report the user is
    // working on is never reloaded under their hands.
    if (event->spontaneous())
        return;
    // The first showing of a dialog that was never initialised sets up the empty landscape
    // preview, with nothing to print.
    if (!m_initialisiert)
        DruckvorschauOeffnenClick();
    m_dateiname->clear();
    // The user name is read on every opening; reportFolder builds the report folder from it.
    m_benutzer = WinBenutzername();
    // A start file that does not exist is skipped without a message.
    if (!m_freshReport && !m_reportFile.isEmpty() && QFileInfo::exists(m_reportFile))
        berichtLaden(m_reportFile);
}

void TDruckVorschau::closeEvent(QCloseEvent* event)
{
    if (m_mussAusgedrucktWerden)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TDruckVorschau::wheelEvent(QWheelEvent* event)
{
    mouseWheel(event);
}

bool TDruckVorschau::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_druckForm->viewport()) {
        if (event->type() == QEvent::Wheel) {
            mouseWheel(static_cast<QWheelEvent*>(event));
            // The wheel event is consumed so the scroll area does not scroll a second time.
            return true;
        }
        if (event->type() == QEvent::Resize)
            followPage();
    }
    return QDialog::eventFilter(watched, event);
}

void TDruckVorschau::mouseWheel(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    event->accept();
    if (delta == 0)
        return;
    // Only Ctrl alone pages. Ctrl with Shift, for example, falls through to scrolling. Wheel down
    // (negative delta) goes to the next page, wheel up to the previous, each only if its button is
    // enabled.
    if (event->modifiers() == Qt::ControlModifier) {
        if (delta < 0 && m_next->isEnabled())
            SpeedButton3Click();
        else if (delta > 0 && m_previous->isEnabled())
            SpeedButton2Click();
        return;
    }
    // 50 pixels per notch of 120 eighths of a degree; finer wheels scroll in proportion.
    QScrollBar* bar = m_druckForm->verticalScrollBar();
    // The multiplication comes before the division: a delta of 120 moves the bar up by 50, −120
    // moves it down by 50, 60 gives 25, and 1 gives 0, so no movement.
    bar->setValue(bar->value() - delta * 50 / 120);
}

void TDruckVorschau::DruckvorschauOeffnenClick()
{
    // The empty preview is landscape, can be closed, and has paging with nothing to print.
    Initialisieren(QStringLiteral("Quer"), false);
    m_mussAusgedrucktWerden = false;
    m_paging.showEmpty();
    showPaging();
}

void TDruckVorschau::SpeedButton1Click()
{
    // Any open template is saved first, as it is before the PDF and the save.
    BerichtvorlageSpeichern();
    QPrinter printer(QPrinter::HighResolution);
    if (PrintFormat(printer)) {
        QPainter painter;
        // If the painter cannot begin on the printer, nothing is printed and the must-print flag
        // stays as it was.
        if (painter.begin(&printer)) {
            // Page units are scaled for the printer's resolution instead of the screen's for the
            // length of the print.
            m_renderer.PixelsPerInch = printer.logicalDpiY();
            // Cleared once printing has started, so the dialog may be closed afterwards.
            m_mussAusgedrucktWerden = false;
            const int count = m_paging.count();
            // A page range whose start is 0 or less is treated as the whole report.
            const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
            const int first = range ? printer.fromPage() : 1;
            const int last = range ? PreviewPaging::lastPrintedPage(printer.toPage(), count) : count;
            // SpeicherLesen draws to the printer only while this is set. It is reset before the
            // painter ends, so no later call draws into an ended painter.
            m_printPainter = &painter;
            for (int page = first; page <= last; ++page) {
                // A new sheet is started between pages and not before the first, so there is no
                // blank leading sheet.
                if (page > first)
                    printer.newPage();
                SpeicherLesen(page, QStringLiteral("Drucker"), false);
            }
            m_printPainter = nullptr;
            painter.end();
        }
    }
    // The preview image stays as it is; only the scale goes back to the screen's.
    backToScreen();
}

bool TDruckVorschau::PrintFormat(QPrinter& printer)
{
    // The dialog opens with all pages as the range.
    printer.setFromTo(1, m_paging.count());
    if (!askPrinter(printer))
        return false;
    const bool landscape = m_speicher.landscape();
    // The orientation is taken from the page store after the dialog returns, so the store's
    // orientation is what the printer uses.
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Scale factors come from the printable area in device pixels, so page units fill the sheet at
    // the printer's resolution.
    const PrintScale scale = PrintScale::forPrintable(QSize(printer.width(), printer.height()), landscape);
    m_renderer.FaktorX = scale.FaktorX;
    m_renderer.FaktorY = scale.FaktorY;
    return true;
}

void TDruckVorschau::backToScreen()
{
    // A factor of 1 draws page units 1:1 onto the screen image.
    m_renderer.FaktorX = 1;
    m_renderer.FaktorY = 1;
    m_renderer.PixelsPerInch = logicalDpiY();
    m_designer.setPixelsPerInch(logicalDpiY());
}

void TDruckVorschau::SpeedButton2Click()
{
    showPage(m_paging.previous());
}

void TDruckVorschau::SpeedButton3Click()
{
    showPage(m_paging.next());
}

void TDruckVorschau::showPage(int page)
{
    showPaging();
    SpeicherLesen(page, screenMode, false);
}

void TDruckVorschau::showPaging()
{
    m_currentPage->setText(PreviewPaging::fieldText(m_paging.current()));
    m_pageCount->setText(PreviewPaging::fieldText(m_paging.count()));
    m_previous->setEnabled(m_paging.canGoBack());
    m_next->setEnabled(m_paging.canGoForward());
    // Printing, saving and PDF are enabled or disabled together, all by canPrint.
    for (QToolButton* button : {m_print, m_save, m_pdf})
        button->setEnabled(m_paging.canPrint());
}

void TDruckVorschau::followPage()
{
    // The view's origin is mapped into the sheet, and each ruler label is moved inside its strip
    // by the difference. When the page is scrolled 100 pixels right, the top ruler moves 100
    // pixels left, so its zero stays on the page's left edge.
    const QPoint page = m_view->mapTo(m_druckForm->parentWidget(), QPoint(0, 0));
    m_linealOben->move(page.x() - m_topStrip->x(), 0);
    m_linealLinks->move(0, page.y() - m_leftStrip->y());
}

void TDruckVorschau::Panel14Click()
{
    // Toggles between cm and pix; any other value becomes cm.
    m_einheit = m_einheit == QStringLiteral("cm") ? QStringLiteral("pix") : QStringLiteral("cm");
    Lineal(m_speicher.ausrichtung, m_einheit);
}

bool TDruckVorschau::designerOpen() const
{
    return !m_panel->isHidden();
}

void TDruckVorschau::SpeedButton10Click()
{
    m_dateiname->clear();
    m_panel->show();
    m_panel->chooseOrientation(false);
    // The designer works on a single page, so the paging is set to page 1 of 1.
    m_paging.set(1, 1);
    showPaging();
}

void TDruckVorschau::SpeedButton11Click()
{
    m_dateiname->clear();
    m_panel->hide();
    // Closing the designer puts the unit back to cm and hides the page until one is drawn again.
    // The rulers are then rebuilt for the store's orientation.
    m_einheit = QStringLiteral("cm");
    m_view->hidePage();
    Initialisieren(m_speicher.ausrichtung, false);
}

void TDruckVorschau::SpeedButton12Click(bool landscape)
{
    // Choosing an orientation starts an empty template in pixel units on a blank page of that
    // orientation.
    m_designer.clear();
    m_einheit = QStringLiteral("pix");
    m_view->showPage(landscape);
    Initialisieren(landscape ? QStringLiteral("Quer") : QStringLiteral("Hoch"), false);
    m_panel->showFields();
}

void TDruckVorschau::showAbout()
{
    const AboutContact maker = designTimeAboutContact();
    const QStringList lines{maker.company, maker.street, maker.town, maker.country,
                            maker.phone,   maker.email,  maker.web};
    MessageDialogs({}).ShowMessage(lines.join(QLatin1Char('\n')));
}

QString TDruckVorschau::reportFolder() const
{
    return ReportFile::reportFolder(m_home.folder(), m_benutzer);
}

QString TDruckVorschau::askFile(bool save, const QString& title, const QString& filter) const
{
    DialogRequest request;
    request.kind = save ? DialogRequest::Kind::SaveFile : DialogRequest::Kind::OpenFile;
    request.title = title;
    request.filter = filter;
    // The file dialog starts in the current user's report folder; the trailing slash marks it as a
    // folder.
    request.inputText = reportFolder() + QLatin1Char('/');
    return DialogService::instance().askFileName(request);
}

void TDruckVorschau::SpeedButton4Click()
{
    BerichtvorlageSpeichern();
    const QString name = askFile(true, QStringLiteral("Bericht speichern"), reportFilter);
    if (name.isEmpty())
        return;
    // The wait cursor starts only once a name is chosen and is restored when the scope ends, even
    // when an error is thrown.
    WaitCursor wait;
    try {
        ReportFile::save(name, m_speicher, m_paging.count());
        // The file name is shown only after the save succeeds; on an error the label keeps its
        // previous text.
        m_dateiname->setText(QFileInfo(name).fileName());
    } catch (const KorvaError& e) {
        MessageDialogs({}).ShowError(e.message());
    }
}

void TDruckVorschau::SpeedButton5Click()
{
    const QString name = askFile(false, QStringLiteral("Bericht laden"), reportFilter);
    if (name.isEmpty())
        return;
    if (!QFileInfo::exists(name)) {
        MessageDialogs({}).ShowMessage(QStringLiteral("Die Datei wurde nicht gefunden!"));
        return;
    }
    berichtLaden(name);
}

void TDruckVorschau::berichtLaden(const QString& file)
{
    WaitCursor wait;
    ReportFile::LoadResult result;
    try {
        // An error thrown while reading leaves the preview unchanged apart from the message.
        result = ReportFile::DateiLaden(file, m_speicher);
    } catch (const KorvaError& e) {
        MessageDialogs({}).ShowError(e.message());
        return;
    }
    // An invalid file only produces a warning. Whatever was read into the store is still shown
    // below.
    if (!result.valid)
        MessageDialogs({}).ShowMessage(QStringLiteral("Keine gültige \"") + windowTitle() +
                                       QStringLiteral("\" -Datei!"));
    m_dateiname->setText(QFileInfo(file).fileName());
    Initialisieren(m_speicher.ausrichtung, false);
    m_paging.showReport(result.pages);
    showPaging();
    // If the designer is open, the loaded page goes into it as well.
    SpeicherLesen(1, screenMode, designerOpen());
}

void TDruckVorschau::SpeedButton6Click()
{
    const QString name = askFile(false, QStringLiteral("Bericht per eMail verschicken"), reportFilter);
    // Without a chosen file that exists, nothing is sent and no message is shown.
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;
    SendMailMAPI(QStringLiteral("Druckvorschau: ") + QFileInfo(name).fileName(), {}, name, {}, {}, {}, {});
}

void TDruckVorschau::pdfClick()
{
    BerichtvorlageSpeichern();
    QString name = askFile(true, QStringLiteral("PDF"), QStringLiteral("PDF (*.pdf)"));
    if (name.isEmpty())
        return;
    // The extension is checked without regard to case: "bericht.PDF" is kept, and "bericht"
    // becomes "bericht.pdf".
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    WaitCursor wait;
    try {
        // The PDF always holds every page, from 1 to the page count; the count is also passed as
        // text.
        writePdf(name, m_speicher, m_pictures, 1, m_paging.count(), QString::number(m_paging.count()));
    } catch (const KorvaError& e) {
        MessageDialogs({}).ShowError(e.message());
    }
}
