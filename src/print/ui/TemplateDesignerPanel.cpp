/*
 * Builds the designer's side panel and runs nearly every user action through the same three steps:
 * takeFields copies the four position edits and the memo into the designer's fields, the designer
 * acts on the view's page image, and redrawn refreshes panel and view from what the designer now
 * holds. showFields is how the panel reads the designer back: it shows or hides the position, font
 * and colour panels and the save button by the designer's flags, fills the edits, font sample and
 * swatches, and refills the object list only when its texts changed. Mouse moves on the sheet draw
 * into the view's overlay, which release clears. The panel filters its own edits, letting the
 * designer classify keys and reporting a field the user leaves.
 */
#include "TemplateDesignerPanel.h"

#include "PageView.h"
#include "core/MessageDialogs.h"
#include "print/PageRenderer.h"
#include "print/TemplateDesigner.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The memo's limit in characters; longer text, typed or pasted, is cut back to this many by the
// memo's textChanged handler.
constexpr int MaxMemo = 250;

// Every tool button starts at 26 by 26 pixels; callers that need a smaller one resize it
// afterwards.
QToolButton* toolButton(const QString& name, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setFixedSize(26, 26);
    return button;
}

// The glyphs of the line, rectangle and picture tools.
QIcon toolIcon(int kind)
{
    // Kind 0 gives a diagonal line, 1 a rectangle, and any other value a framed picture with a
    // zigzag inside it.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    if (kind == 0) {
        painter.drawLine(2, 13, 13, 2);
    } else if (kind == 1) {
        painter.drawRect(2, 3, 11, 9);
    } else {
        painter.drawRect(1, 2, 13, 11);
        painter.drawLine(2, 12, 6, 7);
        painter.drawLine(6, 7, 9, 10);
        painter.drawLine(9, 10, 13, 5);
    }
    return QIcon(pixmap);
}

// Auto-fill makes the frame paint its Window colour, which is how paint shows a colour in the
// swatch.
QFrame* swatch(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    frame->setFixedSize(32, 18);
    frame->setAutoFillBackground(true);
    return frame;
}

// Sets only the Window role, the one an auto-filled widget uses for its background.
void paint(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

// Serves both as the font sample's font and as the starting font of the font dialog.
QFont labelFont(const Schrift& schrift)
{
    QFont font(schrift.name);
    // The sample is drawn no taller than the page would draw it: a huge stored size with a glyph no
    // font has would otherwise make the font engine ask for gigabytes.
    font.setPointSize(std::clamp(schrift.size, 1, PageRenderer::MaxPoints));
    // The stored integer is decoded into four flags; chooseFont encodes them back with
    // FontStyleToInt in the same order.
    const PageRecords::FontStyle style = PageRecords::IntToFontStyle(schrift.style);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

} // namespace

TemplateDesignerPanel::TemplateDesignerPanel(TemplateDesigner& designer, PageView& view, QWidget* parent)
    : QFrame(parent), m_designer(designer), m_view(view)
{
    setObjectName(QStringLiteral("Panel5"));
    setFixedWidth(153);
    setFrameShape(QFrame::StyledPanel);
    // The panel's 153 pixels were laid out for an 8-point font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(buildTitle());
    layout->addWidget(buildTools());
    layout->addWidget(buildList(), 1);
    // Each panel is kept in a member as it is added, because showFields toggles their visibility.
    layout->addWidget(m_positionPanel = buildPosition());
    layout->addWidget(m_fontPanel = buildFont());
    layout->addWidget(m_colourPanel = buildColours());
    auto* save = new QPushButton(QStringLiteral("Speichern"), this);
    save->setObjectName(QStringLiteral("SpeichernButton"));
    // "Speichern" takes the fields, lets the designer apply them to the page image, then redraws.
    connect(save, &QPushButton::clicked, this, [this] {
        takeFields();
        m_designer.apply(m_view.page());
        redrawn();
    });
    layout->addWidget(m_save = save);
    // Runs last because it reads every widget member set by the build functions above.
    showFields();
}

QWidget* TemplateDesignerPanel::buildTitle()
{
    auto* title = new QLabel(QStringLiteral(" Berichtvorlage"), this);
    title->setStyleSheet(QStringLiteral("background: blue; color: white; font-weight: bold;"));
    // The close button only emits closeRequested; hiding or closing the panel is left to whoever
    // connects to it.
    auto* close = toolButton(QStringLiteral("SpeedButton11"), {}, this);
    close->setText(QStringLiteral("X"));
    close->setFixedSize(20, 20);
    connect(close, &QToolButton::clicked, this, &TemplateDesignerPanel::closeRequested);
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title, 1);
    layout->addWidget(close);
    return bar;
}

QWidget* TemplateDesignerPanel::buildTools()
{
    auto* tools = new QWidget(this);
    auto* layout = new QGridLayout(tools);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_hoch = toolButton(QStringLiteral("SpeedButton17"), QStringLiteral("Hochformat"), tools);
    m_hoch->setText(QStringLiteral("H"));
    m_quer = toolButton(QStringLiteral("SpeedButton18"), QStringLiteral("Querformat"), tools);
    m_quer->setText(QStringLiteral("Q"));
    // The group is exclusive, so checking one orientation unchecks the other.
    auto* group = new QButtonGroup(tools);
    for (QToolButton* button : {m_hoch, m_quer}) {
        button->setCheckable(true);
        group->addButton(button);
        // The click goes through chooseOrientation, which re-checks the button and emits
        // orientationChosen.
        connect(button, &QToolButton::clicked, this, [this, button] { chooseOrientation(button == m_quer); });
    }
    // Portrait starts checked; nothing is emitted for this starting state.
    m_hoch->setChecked(true);
    layout->addWidget(m_hoch, 0, 0);
    layout->addWidget(m_quer, 0, 1);

    auto* text = toolButton(QStringLiteral("SpeedButton13"), QStringLiteral("Neuer Text"), tools);
    text->setText(QStringLiteral("A"));
    auto* line = toolButton(QStringLiteral("SpeedButton14"), QStringLiteral("Neue Linie"), tools);
    line->setIcon(toolIcon(0));
    auto* rectangle = toolButton(QStringLiteral("SpeedButton15"), QStringLiteral("Neues Rechteck"), tools);
    rectangle->setIcon(toolIcon(1));
    auto* picture = toolButton(QStringLiteral("SpeedButton16"), QStringLiteral("Neues Bild"), tools);
    picture->setIcon(toolIcon(2));
    picture->setEnabled(false); // the designer keeps no pictures
    // Each tool maps to a designer member that adds an object to the page image; all three clicks
    // run the same take, act and redraw steps.
    const std::pair<QToolButton*, void (TemplateDesigner::*)(QImage&)> actions[] = {
        {text, &TemplateDesigner::newText},
        {line, &TemplateDesigner::newLine},
        {rectangle, &TemplateDesigner::newRectangle}};
    for (const auto& [button, action] : actions) {
        // The init-capture copies the member-function pointer, so each lambda keeps its own tool's
        // action.
        connect(button, &QToolButton::clicked, this, [this, action = action] {
            takeFields();
            (m_designer.*action)(m_view.page());
            redrawn();
        });
    }
    layout->addWidget(text, 1, 0);
    layout->addWidget(line, 1, 1);
    layout->addWidget(rectangle, 1, 2);
    layout->addWidget(picture, 1, 3);
    return tools;
}

QWidget* TemplateDesignerPanel::buildList()
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row index of the clicked item is what the designer gets; it matches the designer's list
    // because showFields fills the widget from liste() in order.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        takeFields();
        m_designer.listClicked(m_view.page(), m_list->row(item));
        redrawn();
    });
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* remove =
        popup->addAction(QStringLiteral("Objekt löschen"), this, &TemplateDesignerPanel::deleteObject);
    remove->setObjectName(QStringLiteral("Objektlschen1"));
    // Delete is enabled only when the list has entries; deleteObject also returns when no row is
    // selected.
    connect(popup, &QMenu::aboutToShow, this, [this, remove] { remove->setEnabled(m_list->count() > 0); });
    connect(m_list, &QListWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->exec(m_list->viewport()->mapToGlobal(at)); });
    return m_list;
}

QWidget* TemplateDesignerPanel::buildPosition()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PositionPanel"));
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    const QStringList captions{QStringLiteral("X- Pos (Pixel)"), QStringLiteral("Y- Pos (Pixel)"),
                               QStringLiteral("Höhe (Pixel)"), QStringLiteral("Breite (Pixel)")};
    // The edits are made in the order X, Y, height, width; that index is the field number used by
    // takeFields, showFields and the event filter's TemplateDesigner::Field.
    for (int i = 0; i < captions.size(); ++i) {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        // Three characters at most, so a typed value cannot exceed 999.
        edit->setMaxLength(3);
        edit->setFixedWidth(44);
        // The panel filters its own edits to see their keys and their loss of focus.
        edit->installEventFilter(this);
        layout->addWidget(new QLabel(captions[i], panel), i, 0);
        layout->addWidget(edit, i, 1);
        m_edits.append(edit);
    }
    return panel;
}

QWidget* TemplateDesignerPanel::buildFont()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("FontPanel"));
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Schriftart"), panel), 0, 0);
    auto* choose = toolButton(QStringLiteral("SpeedButton19"), {}, panel);
    choose->setText(QStringLiteral("..."));
    choose->setFixedSize(24, 20);
    connect(choose, &QToolButton::clicked, this, &TemplateDesignerPanel::chooseFont);
    layout->addWidget(choose, 0, 1, Qt::AlignRight);
    m_fontLabel = new QLabel(panel);
    m_fontLabel->setObjectName(QStringLiteral("Label9"));
    layout->addWidget(m_fontLabel, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Text"), panel), 2, 0);
    m_memo = new QPlainTextEdit(panel);
    m_memo->setObjectName(QStringLiteral("Memo3"));
    m_memo->setFixedHeight(60);
    // Cutting the text fires textChanged again, but then the length is within MaxMemo and the
    // handler returns; a paste of 300 characters leaves 250, with the cursor at the end.
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_memo->toPlainText().size() <= MaxMemo)
            return;
        m_memo->setPlainText(m_memo->toPlainText().left(MaxMemo));
        m_memo->moveCursor(QTextCursor::End);
    });
    layout->addWidget(m_memo, 3, 0, 1, 2);
    return panel;
}

QWidget* TemplateDesignerPanel::buildColours()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ColourPanel"));
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frameSwatch = swatch(QStringLiteral("Panel17"), panel);
    m_fillSwatch = swatch(QStringLiteral("Panel18"), panel);
    const QStringList captions{QStringLiteral("Rahmenfarbe"), QStringLiteral("Füllfarbe")};
    const QStringList buttons{QStringLiteral("SpeedButton7"), QStringLiteral("SpeedButton8")};
    for (int i = 0; i < 2; ++i) {
        auto* choose = toolButton(buttons[i], {}, panel);
        choose->setText(QStringLiteral("..."));
        choose->setFixedSize(24, 20);
        // Index 0 is the frame colour and index 1 the fill, matching the captions and object names
        // listed above.
        connect(choose, &QToolButton::clicked, this, [this, i] { chooseColour(i == 0); });
        layout->addWidget(new QLabel(captions[i], panel), i, 0);
        layout->addWidget(i == 0 ? m_frameSwatch : m_fillSwatch, i, 1);
        layout->addWidget(choose, i, 2);
    }
    return panel;
}

// Checking a button in code emits no clicked, so the signal is emitted here; clicks and outside
// callers alike pass through this.
void TemplateDesignerPanel::chooseOrientation(bool landscape)
{
    (landscape ? m_quer : m_hoch)->setChecked(true);
    Q_EMIT orientationChosen(landscape);
}

void TemplateDesignerPanel::showFields()
{
    const DesignerFields& f = m_designer.felder();
    m_positionPanel->setVisible(f.positionShown);
    m_fontPanel->setVisible(f.fontShown);
    m_colourPanel->setVisible(f.colourShown);
    m_save->setVisible(f.saveShown);
    // Same order as m_edits: X, Y, height, width.
    const QString values[] = {f.x, f.y, f.hoehe, f.breite};
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(values[i]);
    // Only replaced when it differs: setPlainText resets the cursor and fires textChanged, and
    // this runs on every mouse move that redraws.
    if (m_memo->toPlainText() != f.text)
        m_memo->setPlainText(f.text);
    m_fontLabel->setText(f.fontCaption);
    m_fontLabel->setFont(labelFont(f.font));
    QPalette palette = m_fontLabel->palette();
    palette.setColor(QPalette::WindowText, f.font.colour);
    m_fontLabel->setPalette(palette);
    paint(m_frameSwatch, f.frame);
    paint(m_fillSwatch, f.fill);

    // The list's signals stay blocked while it is refilled and its current row is set.
    const QSignalBlocker blocker(m_list);
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i)
        shown << m_list->item(i)->text();
    // When the texts match, the list is left as it is and only the current row is set.
    if (shown != m_designer.liste()) {
        m_list->clear();
        m_list->addItems(m_designer.liste());
    }
    m_list->setCurrentRow(m_designer.objektnummer());
}

// Fields are taken first so the designer works with what the user last typed.
void TemplateDesignerPanel::mousePressed(QPoint point)
{
    takeFields();
    m_designer.mousePressed(m_view.page(), point.x(), point.y());
    redrawn();
}

void TemplateDesignerPanel::mouseMoved(QPoint point, Qt::MouseButtons buttons,
                                       Qt::KeyboardModifiers modifiers)
{
    // A false result means the move changed nothing to show, so panel and view are left alone.
    if (!m_designer.mouseMoved(buttons, modifiers, point.x(), point.y()))
        return;
    if (m_designer.dragging())
        m_view.setCursor(Qt::SizeAllCursor);
    // Drag feedback goes into the view's overlay, not the page image; showFields then shows the
    // changing position.
    m_designer.drawOverlay(m_view.overlay());
    showFields();
    m_view.update();
}

// Release lets the designer act on the page image, then drops the drag cursor and the overlay.
void TemplateDesignerPanel::mouseReleased()
{
    m_designer.mouseReleased(m_view.page());
    m_view.unsetCursor();
    m_view.clearOverlay();
    redrawn();
}

bool TemplateDesignerPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const qsizetype field = m_edits.indexOf(edit);
    // Events of any other object are passed to the base class.
    if (field < 0)
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accept lets the edit handle the key, Reject swallows it, and both focus actions send the
        // edit a Tab or Backtab so Qt moves focus along its own chain.
        switch (TemplateDesigner::positionKey(key->key(), key->text(), key->modifiers())) {
        case TemplateDesigner::KeyAction::Accept:
            return false;
        case TemplateDesigner::KeyAction::Reject:
            return true;
        case TemplateDesigner::KeyAction::FocusNext:
        case TemplateDesigner::KeyAction::FocusPrevious: {
            // The direction comes from Shift for either focus action, not from which action was
            // returned.
            const bool back = key->modifiers() & Qt::ShiftModifier;
            QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, key->modifiers());
            QApplication::sendEvent(edit, &tab);
            return true;
        }
        }
    }
    // Another window taking the focus is no leaving of the field: the user comes back to it.
    const auto reason =
        event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event)->reason() : Qt::OtherFocusReason;
    // Focus lost to a popup or another window is ignored; any other loss takes the fields and
    // tells the designer which field was left, and the event still reaches the edit.
    if (event->type() == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason) {
        takeFields();
        m_designer.fieldLeft(m_view.page(), TemplateDesigner::Field(field));
        redrawn();
    }
    return false;
}

// Only the position edits and the memo are copied; font and colours reach the designer through
// their own chooser calls.
void TemplateDesignerPanel::takeFields()
{
    DesignerFields& f = m_designer.felder();
    f.x = m_edits[0]->text();
    f.y = m_edits[1]->text();
    f.hoehe = m_edits[2]->text();
    f.breite = m_edits[3]->text();
    f.text = m_memo->toPlainText();
}

void TemplateDesignerPanel::redrawn()
{
    showFields();
    m_view.update();
}

void TemplateDesignerPanel::deleteObject()
{
    const int index = m_list->currentRow();
    // With no entry selected there is nothing to delete, and so nothing to ask.
    if (index < 0)
        return;
    // Anything but a yes answer leaves the object in place.
    if (MessageDialogs({}).MyMessageDlgYN(QStringLiteral("Möchten Sie das Objekt wirklich löschen?"),
                                          QStringLiteral("ObjektLoeschen")) != mrYes)
        return;
    // The selected row is the object's index, since the list is filled from the designer's list in
    // the same order.
    m_designer.remove(m_view.page(), index);
    redrawn();
}

void TemplateDesignerPanel::chooseFont()
{
    takeFields();
    bool ok = false;
    // The dialog opens on the font currently shown in the sample.
    const QFont font = QFontDialog::getFont(&ok, labelFont(m_designer.felder().font), this);
    // The font dialog offers no colour: the label's colour stays.
    const Schrift chosen{
        font.family(), font.pointSize(),
        PageRecords::FontStyleToInt({font.bold(), font.italic(), font.underline(), font.strikeOut()}),
        m_designer.felder().font.colour};
    // A cancelled dialog still calls the designer, with a null font, and the panel redraws either
    // way.
    m_designer.fontChosen(m_view.page(), ok ? &chosen : nullptr);
    redrawn();
}

void TemplateDesignerPanel::chooseColour(bool frame)
{
    const DesignerFields& f = m_designer.felder();
    const QColor colour = QColorDialog::getColor(frame ? f.frame : f.fill, this);
    // A cancelled colour dialog returns an invalid colour; then neither the designer nor the panel
    // is touched.
    if (!colour.isValid())
        return;
    takeFields();
    if (frame)
        m_designer.frameColourChosen(m_view.page(), colour);
    else
        m_designer.fillColourChosen(m_view.page(), colour);
    redrawn();
}
