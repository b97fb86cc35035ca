/*
 * Builds the editor dialog: a tool bar, a five-column grid of the translator's entries and a close
 * bar, with a find box floating over the grid. The entries are loaded the first time the dialog is
 * shown and stored in done(). Grid rows count from 0, while currentRow and setCurrentRow convert
 * to the TranslationRows numbering, where 1 is the first entry, so the moving and search rules
 * apply unchanged. Editing goes through TTranslator::Bearbeiten and then refills the whole grid
 * from the translator's list. A KorvaError from the translator is shown in an error box and the
 * dialog stays open.
 */
#include "TTranslatorForm.h"

#include "TranslatorIcons.h"
#include "core/KorvaError.h"
#include "core/MessageDialogs.h"
#include "i18n/TTranslator.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column 0 is a narrow marker column that is never filled; column 4 holds the key that edit hands
// to Bearbeiten.
constexpr int markerColumn = 0;
constexpr int originalColumn = 1;
constexpr int translationColumn = 2;
constexpr int informationColumn = 3;
constexpr int keyColumn = 4;
// Also the header's minimum section size, so the marker column can be made that narrow.
constexpr int markerWidth = 11;
constexpr int sideWidth = 150; // Information and key

// Shown while the entries are saved, and gone again before an error box appears.
struct WaitCursor
{
    // The override is set in the constructor and restored in the destructor, so a throw from
    // Speichern cannot leave the wait cursor in place.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TTranslatorForm::TTranslatorForm(TTranslator& translator, QWidget* parent)
    : QDialog(parent), m_translator(translator)
{
    setObjectName(QStringLiteral("TransForm"));
    setWindowTitle(QStringLiteral("Translator"));
    setWindowIcon(TranslatorIcons::window());
    resize(800, 500);
    // Centred on the screen rather than on the calling window, which may be a small dialog.
    move(screen()->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the grid gets a stretch factor, so it takes all the height that the two fixed-height
    // bars leave.
    layout->addWidget(buildTopBar());
    layout->addWidget(buildGrid(), 1);
    layout->addWidget(buildBottomBar());
    // The find box is left out of the layout; resizeEvent places it by hand over the grid.
    buildFindBox();

    // F3 belongs to the dialog, so it works from the grid as well as from the find box.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, &TTranslatorForm::findNext);
}

QFrame* TTranslatorForm::buildTopBar()
{
    m_topBar = new QFrame(this);
    m_topBar->setObjectName(QStringLiteral("pnlTop"));
    m_topBar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_topBar->setFixedHeight(31);
    auto* bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(1);
    // Gives every tool button the same look and connects it to `action`; it returns the button so
    // that Edit can be kept for enabling.
    const auto button = [&](const char* name, const QString& hint, const QIcon& icon, auto action) {
        auto* b = new QToolButton(m_topBar);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setIcon(icon);
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(true);
        b->setFixedSize(25, 25);
        connect(b, &QToolButton::clicked, this, action);
        bar->addWidget(b);
        return b;
    };
    // first and last do not need the current row, so they are wrapped to fit moveTo's two-argument
    // rule.
    button("btnFirst", QStringLiteral("First record"), TranslatorIcons::first(),
           [this] { moveTo([](int, int last) { return TranslationRows::first(last); }); });
    button("btnPrior", QStringLiteral("Prior record"), TranslatorIcons::prior(),
           [this] { moveTo(&TranslationRows::prior); });
    button("btnFind", QStringLiteral("Find"), TranslatorIcons::find(), [this] { find(); });
    button("btnNext", QStringLiteral("Next record"), TranslatorIcons::next(),
           [this] { moveTo(&TranslationRows::next); });
    button("btnLast", QStringLiteral("Last record"), TranslatorIcons::last(),
           [this] { moveTo([](int, int last) { return TranslationRows::last(last); }); });
    m_editButton = button("btnEdit", QStringLiteral("Edit"), TranslatorIcons::edit(), [this] { edit(); });
    // No translation service is built in, so the button stays hidden.
    auto* automatic = new QToolButton(m_topBar);
    automatic->setObjectName(QStringLiteral("btnAuto"));
    automatic->setToolTip(QStringLiteral("Automatic translation"));
    automatic->hide();
    bar->addWidget(automatic);
    bar->addStretch();
    return m_topBar;
}

QTableWidget* TTranslatorForm::buildGrid()
{
    // Rows are added by fillGrid.
    StringGrid = new QTableWidget(0, 5, this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    // The title row is the header, so it stays in view while the entries scroll.
    StringGrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Original"),
                                           QStringLiteral("Translation"), QStringLiteral("Information"),
                                           QString()});
    // The hidden row header shows no row numbers; row positions are known only through currentRow.
    StringGrid->verticalHeader()->hide();
    StringGrid->horizontalHeader()->setMinimumSectionSize(markerWidth);
    StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; every change goes through Bearbeiten's input box.
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid is watched for Return and Enter, and its viewport for the resizes that refit the
    // columns.
    StringGrid->installEventFilter(this);
    StringGrid->viewport()->installEventFilter(this);
    // edit() works on the current row.
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this, [this] { edit(); });
    return StringGrid;
}

QFrame* TTranslatorForm::buildBottomBar()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlBottom"));
    panel->setFixedHeight(45);
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(8, 10, 8, 10);
    bar->addStretch();
    auto* close = new QPushButton(QStringLiteral("&Close"), panel);
    close->setObjectName(QStringLiteral("btnClose"));
    // Focusing the button does not make it the one that Return presses.
    close->setAutoDefault(false);
    close->setMinimumWidth(75);
    // close() ends in done(), so this button stores the entries too.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    bar->addWidget(close);
    return panel;
}

void TTranslatorForm::buildFindBox()
{
    m_findBox = new QGroupBox(QStringLiteral(" Find "), this);
    m_findBox->setObjectName(QStringLiteral("gbFind"));
    // It floats over the grid, which must not show through.
    m_findBox->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(m_findBox);
    m_findText = new QLineEdit(m_findBox);
    m_findText->setObjectName(QStringLiteral("edFind"));
    // Changing the search text makes the current row the start and end of the next round.
    connect(m_findText, &QLineEdit::textEdited, this, [this] { m_rows.restartAt(currentRow()); });
    row->addWidget(m_findText, 1);
    auto* findNext = new QPushButton(QStringLiteral("Find next (F3)"), m_findBox);
    findNext->setObjectName(QStringLiteral("btnFindNext"));
    // As the default button it is the one Return presses while the search field has focus.
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, &TTranslatorForm::findNext);
    row->addWidget(findNext);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), m_findBox);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Clearing the text means the box opens empty the next time.
        m_findText->clear();
        closeFindBox();
    });
    row->addWidget(cancel);
    // The width is fixed at 440 pixels; the height comes from the box's contents.
    m_findBox->resize(440, m_findBox->sizeHint().height());
    // It stays hidden until find() shows it.
    m_findBox->hide();
}

void TTranslatorForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // showEvent also comes when a hidden dialog is shown again; the entries are loaded only once
    // per dialog.
    if (m_loaded)
        return;
    m_loaded = true;
    // If Laden fails, the error is shown and the grid is still filled from what the translator
    // already holds, such as texts met in this run.
    guarded([this] { m_translator.Laden(); });
    fillGrid();
    // With no entries first() gives 0, which setCurrentRow ignores.
    setCurrentRow(TranslationRows::first(StringGrid->rowCount()));
    StringGrid->setFocus();
}

void TTranslatorForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Centres the box across the dialog, 40 pixels below the top bar, each time the dialog is
    // resized.
    m_findBox->move((width() - m_findBox->width()) / 2, m_topBar->height() + 40);
}

bool TTranslatorForm::eventFilter(QObject* watched, QEvent* e)
{
    // It watches the viewport rather than the dialog, so a scroll bar that appears or goes away
    // also refits the columns.
    if (watched == StringGrid->viewport() && e->type() == QEvent::Resize)
        fitColumns();
    if (watched == StringGrid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return or Enter in the grid opens the edit box and is consumed there, so it goes no
        // further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edit();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TTranslatorForm::done(int result)
{
    // Speichern runs before QDialog::done whatever the result; a failure is reported and the
    // dialog closes anyway.
    try {
        const WaitCursor wait;
        m_translator.Speichern();
    } catch (const KorvaError& e) {
        MessageDialogs({}).ShowError(e.message());
    }
    QDialog::done(result);
}

void TTranslatorForm::fillGrid()
{
    const QList<TSprache>& entries = m_translator.liste();
    // Rows beyond the list are removed and every filled cell is replaced, so row i shows entry i
    // of liste().
    StringGrid->setRowCount(int(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        const TSprache& entry = entries[i];
        StringGrid->setItem(i, originalColumn, new QTableWidgetItem(entry.Original));
        StringGrid->setItem(i, translationColumn, new QTableWidgetItem(entry.Translation));
        StringGrid->setItem(i, informationColumn, new QTableWidgetItem(entry.Information));
        StringGrid->setItem(i, keyColumn, new QTableWidgetItem(entry.key));
    }
    // Edit is disabled when there are no entries, as there is no current row to edit.
    m_editButton->setEnabled(!entries.isEmpty());
}

void TTranslatorForm::fitColumns()
{
    // Original and Translation share what the marker and the two side columns leave: an 800-pixel
    // viewport gives (800 - 11 - 300) / 2 = 244 each, and never less than 0.
    const int shared = std::max(0, StringGrid->viewport()->width() - markerWidth - 2 * sideWidth) / 2;
    StringGrid->setColumnWidth(markerColumn, markerWidth);
    StringGrid->setColumnWidth(originalColumn, shared);
    StringGrid->setColumnWidth(translationColumn, shared);
    StringGrid->setColumnWidth(informationColumn, sideWidth);
    StringGrid->setColumnWidth(keyColumn, sideWidth);
}

int TTranslatorForm::currentRow() const
{
    // With no current cell QTableWidget gives -1, which becomes 0, meaning no row.
    return StringGrid->currentRow() + 1;
}

void TTranslatorForm::setCurrentRow(int row)
{
    // Row 0, meaning no entries, leaves the current cell as it is.
    if (row >= 1)
        StringGrid->setCurrentCell(row - 1, originalColumn);
}

void TTranslatorForm::moveTo(const std::function<int(int, int)>& rule)
{
    // The rule gets the current row counted from 1 and the row count as the last row.
    setCurrentRow(rule(currentRow(), StringGrid->rowCount()));
}

void TTranslatorForm::edit()
{
    const int row = currentRow();
    // There is nothing to edit without a current row.
    if (row < 1)
        return;
    // fillGrid replaces the row's cells to show the new translation, so the row is made current
    // again afterwards.
    guarded([&] { m_translator.Bearbeiten(StringGrid->item(row - 1, keyColumn)->text()); });
    fillGrid();
    setCurrentRow(row);
}

void TTranslatorForm::find()
{
    // The grid is disabled while the box is up, so keys and clicks reach only the box.
    StringGrid->setEnabled(false);
    m_findBox->show();
    m_findBox->raise();
    m_findText->setFocus();
}

void TTranslatorForm::findNext()
{
    QStringList translations;
    // The search runs over the texts as the grid shows them, in grid order; TranslationRows counts
    // the first of them as row 1.
    for (int i = 0; i < StringGrid->rowCount(); ++i)
        translations << StringGrid->item(i, translationColumn)->text();
    const std::optional<int> row = m_rows.findNext(m_findText->text(), currentRow(), translations);
    // With an empty search text nothing moves and the box stays open.
    if (!row)
        return;
    // A match and a return to the start row both move to that row and close the box.
    setCurrentRow(*row);
    closeFindBox();
}

void TTranslatorForm::closeFindBox()
{
    // Undoes find(): the grid takes keys again and gets the focus back.
    StringGrid->setEnabled(true);
    m_findBox->hide();
    StringGrid->setFocus();
}

void TTranslatorForm::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const KorvaError& e) {
        MessageDialogs({}).ShowError(e.message());
    }
}

void FormularAnzeigen(TTranslator& translator, QWidget* parent)
{
    // exec blocks until the dialog closes, and by the time it returns done() has stored the
    // entries.
    TTranslatorForm form(translator, parent);
    form.exec();
}
