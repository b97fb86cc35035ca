/*
 * Keeps the designer's objects in m_objekte with a parallel name list m_liste, index for index,
 * and m_objektnummer as the current object or −1. Mouse handling runs press, move, release:
 * MausDown selects an object or keeps the selection and records each selected object's offset from
 * the press point. mouseMoved then either grows a rubber band or moves the selection by those
 * offsets, drawOverlay shows either, and mouseReleased selects what the band encloses and
 * repaints. Field and dialog handlers write DesignerFields values into the selected objects and
 * repaint with AllesNeuZeichnen, while BerichtvorlageSpeichern and loadPage convert between
 * objects and page-1 records.
 */
#include "TemplateDesigner.h"

#include "PageStore.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <optional>

namespace {

// Text and font names are cut to these lengths when an object is created and when they are taken
// from the fields.
constexpr int MaxFontName = 100;
constexpr int MaxText = 250;

// Codes kept in tObjekte::ObjektTyp; draw and BerichtvorlageSpeichern branch on them, so an object
// with any other code is neither drawn nor saved.
const QString textType = QStringLiteral("T");
const QString lineType = QStringLiteral("L");
const QString rectangleType = QStringLiteral("R");

// A field's number, or nothing when the field holds none: an empty field changes nothing.
std::optional<int> fieldValue(const QString& text)
{
    // For example, "" or "12a" give nullopt and "120" gives 120.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

TemplateDesigner::TemplateDesigner() = default;

void TemplateDesigner::clear()
{
    // Both lists are emptied together so their indexes keep matching.
    m_objekte.clear();
    m_liste.clear();
    m_objektnummer = -1;
}

// The new entry is named after the highest number already listed for this word; with "Textobjekt
// 1" and "Textobjekt 3" listed it becomes "Textobjekt 4". The new object becomes current, and its
// index is returned.
int TemplateDesigner::add(tObjekte objekt, const QString& word)
{
    // Numbers are never reused while a higher one is listed, so a name stays unique after deletions.
    int highest = 0;
    for (const QString& entry : std::as_const(m_liste)) {
        if (!entry.startsWith(word))
            continue;
        // The text after the word is parsed; an entry with no number there is ignored.
        if (const auto number = fieldValue(entry.mid(word.size()).trimmed()))
            highest = std::max(highest, *number);
    }
    m_liste.append(word + QLatin1Char(' ') + QString::number(highest + 1));
    // Deselecting before the append leaves the new object, if created selected, as the only
    // selected one.
    deselectAll();
    m_objekte.append(std::move(objekt));
    m_objektnummer = int(m_objekte.size()) - 1;
    return m_objektnummer;
}

int TemplateDesigner::NeuestextObjekt(int x, int y, int groesse, int FontStyle, const QString& FontName,
                                      const QString& Text, const QColor& Farbe, bool Selektiert)
{
    tObjekte o;
    o.ObjektTyp = textType;
    o.Selektiert = Selektiert;
    o.PosX = x;
    o.PosY = y;
    o.FontName = FontName.left(MaxFontName);
    o.FontSize = groesse;
    o.FontColor = Farbe;
    o.FontStyle = FontStyle;
    o.Text = Text.left(MaxText);
    // A text's box comes from its font, so hit testing and rubber-band selection match what is
    // drawn.
    measure(o);
    return add(std::move(o), QStringLiteral("Textobjekt"));
}

int TemplateDesigner::NeuesLinienObjekt(int x1, int y1, int x2, int y2, bool Selektiert)
{
    tObjekte o;
    o.ObjektTyp = lineType;
    o.Selektiert = Selektiert;
    o.PosX = x1;
    o.PosY = y1;
    // The width and height are signed differences: a line from (300,50) to (100,50) gets Breite
    // −200.
    o.Breite = x2 - x1;
    o.Hoehe = y2 - y1;
    o.FontName = Normal.name;
    o.FontSize = Normal.size;
    o.FontColor = Normal.colour;
    return add(std::move(o), QStringLiteral("Linienobjekt"));
}

int TemplateDesigner::NeuesRechteckObjekt(int x1, int y1, int x2, int y2, const QColor& rahmen,
                                          const QColor& fuellung, bool Selektiert)
{
    tObjekte o;
    o.ObjektTyp = rectangleType;
    o.Selektiert = Selektiert;
    o.PosX = x1;
    o.PosY = y1;
    o.Breite = x2 - x1;
    o.Hoehe = y2 - y1;
    o.FontName = Normal.name;
    o.FontSize = Normal.size;
    o.PenColor = rahmen;
    o.BrushColor = fuellung;
    return add(std::move(o), QStringLiteral("Rechteckobjekt"));
}

void TemplateDesigner::newText(QImage& page)
{
    // A text shows the font, position and save parts and hides the colour part.
    m_felder.fontShown = m_felder.positionShown = m_felder.saveShown = true;
    m_felder.colourShown = false;
    const QString text = QStringLiteral("Neues Textfeld");
    const int width =
        QFontMetrics(m_renderer.font(Normal.name, Normal.size, Normal.style)).horizontalAdvance(text);
    // The text is centred by measuring it in the default font; a page 700 wide and a text 80 wide
    // give x 310.
    const int x = page.width() / 2 - width / 2;
    const int y = page.height() / 2;
    {
        QPainter painter(&page);
        m_renderer.Printtext(painter, x, y, Normal.size, Normal.style, Normal.name, text, QStringLiteral("L"),
                             SelektiertesObjekt);
    }
    // The object is stored with black text although it was just drawn in the selection colour;
    // EingabefelderAktualisieren then fills the fields from it.
    NeuestextObjekt(x, y, Normal.size, Normal.style, Normal.name, text, QColor(0, 0, 0), true);
    EingabefelderAktualisieren(m_objektnummer);
}

// Lines and rectangles are edited by position and colours; they have no font.
void TemplateDesigner::showShapeFields()
{
    m_felder.positionShown = m_felder.colourShown = m_felder.saveShown = true;
    m_felder.fontShown = false;
}

void TemplateDesigner::newLine(QImage& page)
{
    showShapeFields();
    const int x = page.width() / 2;
    const int y = page.height() / 2;
    {
        QPainter painter(&page);
        painter.setPen(QPen(SelektiertesObjekt, 1));
        painter.drawLine(x - 100, y, x + 100, y);
    }
    // The line runs 200 pixels across the page centre, for example x 250 to 450 on a page 700
    // wide.
    NeuesLinienObjekt(x - 100, y, x + 100, y, true);
    EingabefelderAktualisieren(m_objektnummer);
}

void TemplateDesigner::newRectangle(QImage& page)
{
    showShapeFields();
    const int x = page.width() / 2;
    const int y = page.height() / 2;
    {
        QPainter painter(&page);
        m_renderer.PrintRectangle(painter, x - 100, y - 100, x + 100, y + 100, SelektiertesObjekt,
                                  SelektiertesObjekt, 1);
    }
    m_felder.frame = QColor(0, 0, 0);
    m_felder.fill = QColor(255, 255, 255);
    // The square spans 200 by 200 around the page centre.
    NeuesRechteckObjekt(x - 100, y - 100, x + 100, y + 100, SelektiertesObjekt, SelektiertesObjekt, true);
    EingabefelderAktualisieren(m_objektnummer);
}

int TemplateDesigner::ObjektGefunden(int x, int y)
{
    // A line drawn leftwards or upwards has an empty box and is never hit.
    for (int i = int(m_objekte.size()) - 1; i >= 0; --i) {
        const tObjekte& o = m_objekte[i];
        // Edges count as inside: a text at (10,20) sized 50×12 is hit for x from 10 to 60 and y
        // from 20 to 32. The search runs from the end, so the object drawn last, which lies on
        // top, wins.
        if (x >= o.PosX && x <= o.PosX + o.Breite && y >= o.PosY && y <= o.PosY + o.Hoehe) {
            m_tempX = o.PosX;
            m_tempY = o.PosY;
            return i;
        }
    }
    return -1;
}

void TemplateDesigner::mousePressed(QImage& page, int x, int y)
{
    // The press point is stored first; on a hit, ObjektGefunden overwrites it with the object's
    // corner.
    m_tempX = x;
    m_tempY = y;
    m_objektnummer = ObjektGefunden(x, y);
    MausDown(page, x, y, m_objektnummer);
}

// A click on empty space or on an unselected object repaints the page plain and clears the
// selection. A hit then becomes current and selected, and every selected object records its offset
// from the press point, so a drag keeps the group's shape.
void TemplateDesigner::MausDown(QImage& page, int x, int y, int nummer)
{
    m_anfangX = x;
    m_anfangY = y;
    showPanelsFor(nummer);
    // nummer is −1 for empty space, and a stale index also counts as no hit.
    const bool hit = nummer >= 0 && nummer < m_objekte.size();
    if (!hit || !m_objekte[nummer].Selektiert) {
        page.fill(Qt::white);
        deselectAll();
        QPainter painter(&page);
        for (const tObjekte& o : std::as_const(m_objekte))
            draw(painter, o, Look::Plain);
    }
    if (!hit)
        return;
    // A click on an object that is already selected keeps the whole selection, ready to be dragged.
    m_objektnummer = nummer;
    m_objekte[nummer].Selektiert = true;
    for (tObjekte& o : m_objekte) {
        if (o.Selektiert) {
            // Pressing at (120,80) on an object at (100,70) stores (20,10); moving to (200,150)
            // then puts the object at (180,140).
            o.DiffMoveX = m_anfangX - o.PosX;
            o.DiffMoveY = m_anfangY - o.PosY;
        }
    }
    QPainter painter(&page);
    // Only the clicked object is redrawn; the other objects of a kept selection stay as the page
    // already shows them.
    draw(painter, m_objekte[nummer], Look::Selected);
    EingabefelderAktualisieren(nummer);
}

void TemplateDesigner::listClicked(QImage& page, int index)
{
    if (index < 0 || index >= m_objekte.size())
        return;
    // The object's own corner stands in for the press point, so the object's drag offset is zero.
    MausDown(page, m_objekte[index].PosX, m_objekte[index].PosY, index);
}

bool TemplateDesigner::mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y)
{
    // Any other button combination, or a held modifier, leaves both modes off and the overlay
    // unchanged.
    if (buttons != Qt::LeftButton || modifiers != Qt::NoModifier)
        return false;
    // m_objektnummer is −1 after a press on empty space or after a removal; a move then draws the
    // rubber band instead of dragging.
    return m_objektnummer < 0 ? ObjekteSelektieren(x, y) : ObjekteVerschieben(x, y);
}

bool TemplateDesigner::ObjekteSelektieren(int x, int y)
{
    // Only the band's moving corner is recorded here; mouseReleased does the selecting.
    m_selektieren = true;
    m_tempX = x;
    m_tempY = y;
    return true;
}

bool TemplateDesigner::ObjekteVerschieben(int x, int y)
{
    m_dragging = true;
    for (tObjekte& o : m_objekte) {
        if (o.Selektiert) {
            // Positions are set as the mouse point minus the stored offset rather than stepped, so
            // skipped move events lose nothing.
            o.PosX = x - o.DiffMoveX;
            o.PosY = y - o.DiffMoveY;
        }
    }
    // The fields follow the current object only.
    EingabefelderAktualisieren(m_objektnummer);
    m_tempX = x;
    m_tempY = y;
    return true;
}

void TemplateDesigner::drawOverlay(QImage& overlay) const
{
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    if (m_selektieren) {
        painter.setPen(QPen(SelektiertesObjekt, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // normalized keeps the band valid whichever way it was dragged, for example from (200,200)
        // back to (100,50).
        painter.drawRect(QRect(QPoint(m_anfangX, m_anfangY), QPoint(m_tempX, m_tempY)).normalized());
    } else if (m_dragging) {
        // Only the selected objects are drawn here; the page below still shows them at their old
        // place until the release repaints it.
        for (const tObjekte& o : m_objekte) {
            if (o.Selektiert)
                draw(painter, o, Look::Dragged);
        }
    }
}

void TemplateDesigner::mouseReleased(QImage& page)
{
    if (m_selektieren) {
        // The corners are sorted so that m_anfang ends up top-left and m_temp bottom-right.
        const int left = std::min(m_anfangX, m_tempX), right = std::max(m_anfangX, m_tempX);
        const int top = std::min(m_anfangY, m_tempY), bottom = std::max(m_anfangY, m_tempY);
        m_anfangX = left;
        m_anfangY = top;
        m_tempX = right;
        m_tempY = bottom;
        DesignerFields& f = m_felder;
        for (tObjekte& o : m_objekte) {
            // Every object outside the band loses its selection, so the band replaces any earlier
            // selection.
            o.Selektiert =
                o.PosX >= left && o.PosX + o.Breite <= right && o.PosY >= top && o.PosY + o.Hoehe <= bottom;
            if (!o.Selektiert)
                continue;
            // The fields show what the selection has in common.
            if (f.positionShown) {
                if (f.x != QString::number(o.PosX))
                    f.x.clear();
                if (f.y != QString::number(o.PosY))
                    f.y.clear();
                if (f.font != schriftOf(o)) {
                    f.font = Normal;
                    f.fontCaption.clear();
                }
            } else {
                f.positionShown = f.fontShown = f.saveShown = true;
                f.x = QString::number(o.PosX);
                f.y = QString::number(o.PosY);
                // A group has no single size, so these fields stay empty, and apply's takeSize
                // then keeps each object's own size.
                f.hoehe.clear();
                f.breite.clear();
                f.font = schriftOf(o);
                f.fontCaption = o.FontName;
            }
        }
    }
    // The page is repainted in every case, which puts dragged objects at their new place; both
    // modes end.
    AllesNeuZeichnen(page);
    m_selektieren = false;
    m_dragging = false;
}

void TemplateDesigner::AllesNeuZeichnen(QImage& page) const
{
    page.fill(Qt::white);
    QPainter painter(&page);
    for (const tObjekte& o : m_objekte)
        draw(painter, o, o.Selektiert ? Look::Selected : Look::Plain);
}

void TemplateDesigner::EingabefelderAktualisieren(int nummer)
{
    // Ignores −1 and stale indexes.
    if (nummer < 0 || nummer >= m_objekte.size())
        return;
    // Every field is filled from this one object, including values its type does not use.
    const tObjekte& o = m_objekte[nummer];
    m_felder.x = QString::number(o.PosX);
    m_felder.y = QString::number(o.PosY);
    m_felder.hoehe = QString::number(o.Hoehe);
    m_felder.breite = QString::number(o.Breite);
    m_felder.text = o.Text;
    m_felder.fontCaption = o.FontName;
    m_felder.font = schriftOf(o);
    m_felder.frame = o.PenColor;
    m_felder.fill = o.BrushColor;
}

QFont TemplateDesigner::FontSetzen(const tObjekte& objekt) const
{
    return m_renderer.font(objekt.FontName, objekt.FontSize, objekt.FontStyle);
}

TemplateDesigner::KeyAction TemplateDesigner::positionKey(int key, const QString& text,
                                                          Qt::KeyboardModifiers modifiers)
{
    // Enter moves forward a field, and Shift+Enter moves back.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return modifiers & Qt::ShiftModifier ? KeyAction::FocusPrevious : KeyAction::FocusNext;
    // Keys that type nothing (arrows, Delete, Tab) edit or leave the field as usual.
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab || text.isEmpty())
        return KeyAction::Accept;
    // Only a single digit is accepted, so a minus sign or a letter cannot be typed.
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'))
        return KeyAction::Accept;
    return KeyAction::Reject;
}

void TemplateDesigner::fieldLeft(QImage& page, Field field)
{
    const QString& text = field == Field::X       ? m_felder.x
                          : field == Field::Y     ? m_felder.y
                          : field == Field::Hoehe ? m_felder.hoehe
                                                  : m_felder.breite;
    // An empty or non-numeric field returns before anything changes.
    const auto value = fieldValue(text);
    if (!value)
        return;
    // The value goes to every selected object, so several objects can be lined up on one x or y.
    for (tObjekte& o : m_objekte) {
        if (!o.Selektiert)
            continue;
        // A text's size follows its font.
        const bool sized = o.ObjektTyp != textType;
        switch (field) {
        case Field::X:
            o.PosX = *value;
            break;
        case Field::Y:
            o.PosY = *value;
            break;
        case Field::Hoehe:
            o.Hoehe = sized ? *value : o.Hoehe;
            break;
        case Field::Breite:
            o.Breite = sized ? *value : o.Breite;
            break;
        }
    }
    AllesNeuZeichnen(page);
}

void TemplateDesigner::apply(QImage& page)
{
    // The whole selection takes the same font, and each selected text takes the same memo text.
    for (tObjekte& o : m_objekte) {
        if (!o.Selektiert)
            continue;
        takeFont(o, m_felder.font);
        if (o.ObjektTyp == textType) {
            o.Text = m_felder.text.left(MaxText);
            // A text is measured again, since its box follows the new font and text.
            measure(o);
        } else {
            takeSize(o);
        }
    }
    AllesNeuZeichnen(page);
}

void TemplateDesigner::fontChosen(QImage& page, const Schrift* chosen)
{
    // A cancelled dialog only repaints.
    if (chosen) {
        m_felder.font = *chosen;
        m_felder.fontCaption = chosen->name;
        for (tObjekte& o : m_objekte) {
            if (!o.Selektiert)
                continue;
            // Lines and rectangles also take whatever size the size fields hold at that moment.
            takeFont(o, *chosen);
            if (o.ObjektTyp == textType)
                measure(o);
            else
                takeSize(o);
        }
    }
    AllesNeuZeichnen(page);
}

void TemplateDesigner::frameColourChosen(QImage& page, const QColor& colour)
{
    m_felder.frame = colour;
    // Colours go to the current object only, not to the rest of the selection; with no current
    // object only the panel changes.
    if (m_objektnummer >= 0 && m_objektnummer < m_objekte.size())
        m_objekte[m_objektnummer].PenColor = colour;
    AllesNeuZeichnen(page);
}

void TemplateDesigner::fillColourChosen(QImage& page, const QColor& colour)
{
    m_felder.fill = colour;
    if (m_objektnummer >= 0 && m_objektnummer < m_objekte.size())
        m_objekte[m_objektnummer].BrushColor = colour;
    AllesNeuZeichnen(page);
}

bool TemplateDesigner::remove(QImage& page, int index)
{
    if (index < 0 || index >= m_objekte.size())
        return false;
    // The object and its list entry are removed at the same index, so both lists stay aligned;
    // later entries move down by one, and the remaining names keep their numbers.
    m_objekte.removeAt(index);
    m_liste.removeAt(index);
    // The removed object was the current one; no other object takes its place unasked.
    m_objektnummer = -1;
    hidePanels();
    AllesNeuZeichnen(page);
    return true;
}

void TemplateDesigner::BerichtvorlageSpeichern(PageStore& store, bool landscape) const
{
    store.ausrichtung = landscape ? QStringLiteral("Quer") : QStringLiteral("Hoch");
    // Page 1 is cleared first, so it holds only these objects.
    store.clearPage(1);
    // Line records carry no colour, and rectangles pass fill before frame, the same order draw
    // uses.
    for (const tObjekte& o : m_objekte) {
        if (o.ObjektTyp == textType)
            store.Printtext(1, o.PosX, o.PosY, o.FontSize, o.FontStyle, o.FontName, o.Text,
                            QStringLiteral("L"), o.FontColor);
        else if (o.ObjektTyp == lineType)
            store.PrintLine(1, o.PosX, o.PosY, o.PosX + o.Breite, o.PosY + o.Hoehe, 1);
        else if (o.ObjektTyp == rectangleType)
            store.PrintRectangle(1, o.PosX, o.PosY, o.PosX + o.Breite, o.PosY + o.Hoehe, o.BrushColor,
                                 o.PenColor, 1);
    }
}

void TemplateDesigner::loadPage(const QList<PageRecords::Record>& records, const PageRenderer& renderer)
{
    using Kind = PageRecords::Record::Kind;
    // Starting from an empty table, the names restart at 1.
    clear();
    // Each record passes its colours through FarbenCol, and each text goes through the renderer's
    // filled; records of other kinds are skipped.
    for (const PageRecords::Record& r : records) {
        if (r.kind == Kind::Text)
            NeuestextObjekt(r.x1, r.y1, r.size, r.style, r.fontName, renderer.filled(r.text),
                            PageRecords::FarbenCol(r.colour), false);
        else if (r.kind == Kind::Line)
            NeuesLinienObjekt(r.x1, r.y1, r.x2, r.y2, false);
        else if (r.kind == Kind::Rectangle)
            NeuesRechteckObjekt(r.x1, r.y1, r.x2, r.y2, PageRecords::FarbenCol(r.frameColour),
                                PageRecords::FarbenCol(r.colour), false);
    }
}

void TemplateDesigner::deselectAll()
{
    for (tObjekte& o : m_objekte)
        o.Selektiert = false;
}

void TemplateDesigner::measure(tObjekte& objekt) const
{
    // The font comes from m_renderer, whose size follows PixelsPerInch, so setPixelsPerInch has to
    // come before objects are measured.
    const QFontMetrics metrics(FontSetzen(objekt));
    objekt.Breite = metrics.horizontalAdvance(objekt.Text);
    objekt.Hoehe = metrics.height();
}

void TemplateDesigner::showPanelsFor(int nummer)
{
    // −1 or a stale index hides every part.
    if (nummer < 0 || nummer >= m_objekte.size()) {
        hidePanels();
        return;
    }
    const bool text = m_objekte[nummer].ObjektTyp == textType;
    m_felder.positionShown = m_felder.saveShown = true;
    // A text shows the font part, while lines and rectangles show the colour part.
    m_felder.fontShown = text;
    m_felder.colourShown = !text;
}

void TemplateDesigner::hidePanels()
{
    m_felder.positionShown = m_felder.fontShown = m_felder.colourShown = m_felder.saveShown = false;
}

void TemplateDesigner::takeSize(tObjekte& objekt) const
{
    // An empty size field keeps the size, as an empty position field keeps the position.
    if (const auto width = fieldValue(m_felder.breite))
        objekt.Breite = *width;
    if (const auto height = fieldValue(m_felder.hoehe))
        objekt.Hoehe = *height;
}

void TemplateDesigner::takeFont(tObjekte& objekt, const Schrift& font) const
{
    objekt.FontName = font.name.left(MaxFontName);
    objekt.FontSize = font.size;
    objekt.FontColor = font.colour;
    objekt.FontStyle = font.style;
}

void TemplateDesigner::draw(QPainter& painter, const tObjekte& o, Look look) const
{
    // Selected uses the selection colour, and Dragged uses the lighter drag colour.
    const QColor marked = look == Look::Selected ? SelektiertesObjekt : VerschobenesObjekt;
    if (o.ObjektTyp == textType) {
        m_renderer.Printtext(painter, o.PosX, o.PosY, o.FontSize, o.FontStyle, o.FontName, o.Text,
                             QStringLiteral("L"), look == Look::Plain ? o.FontColor : marked);
    } else if (o.ObjektTyp == lineType) {
        painter.setPen(QPen(look == Look::Plain ? o.PenColor : marked, 1));
        painter.drawLine(o.PosX, o.PosY, o.PosX + o.Breite, o.PosY + o.Hoehe);
    } else if (o.ObjektTyp == rectangleType) {
        // A marked rectangle gets a white fill with its frame in the marking colour.
        m_renderer.PrintRectangle(painter, o.PosX, o.PosY, o.PosX + o.Breite, o.PosY + o.Hoehe,
                                  look == Look::Plain ? o.BrushColor : QColor(Qt::white),
                                  look == Look::Plain ? o.PenColor : marked, 1);
    }
}

Schrift TemplateDesigner::schriftOf(const tObjekte& objekt)
{
    // The result is compared with Schrift's memberwise == when a rubber band collects fonts.
    return {objekt.FontName, objekt.FontSize, objekt.FontStyle, objekt.FontColor};
}
