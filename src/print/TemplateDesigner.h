#pragma once

#include "PageRecords.h"
#include "PageRenderer.h"
#include "PicturePool.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class PageStore;
class QPainter;

// One object of the report template: a text, a line or a rectangle on the sheet.
struct tObjekte
{
    QString ObjektTyp;                // "T" text, "L" line, "R" rectangle
    int PosX = 0, PosY = 0;           // top left corner, or a line's start point
    int DiffMoveX = 0, DiffMoveY = 0; // the mouse's distance from PosX, PosY while dragged
    int Hoehe = 0, Breite = 0;        // a line's y2 − y1 and x2 − x1, which may be negative
    QString FontName;
    int FontSize = 0;  // points
    int FontStyle = 0; // style code of the page records
    QString Text;
    QColor FontColor{0, 0, 0};
    QColor PenColor{0, 0, 0};   // frame
    QColor BrushColor{0, 0, 0}; // fill
    bool Selektiert = false;
};

// A font as the designer's font label holds it.
struct Schrift
{
    QString name;
    int size = 8;
    int style = 0;
    QColor colour{0, 0, 0};
    bool operator==(const Schrift&) const = default;
};

// What the designer panel shows: which of its parts are visible and what its fields hold. The
// designer fills it; the window shows it and hands the user's edits back.
struct DesignerFields
{
    bool positionShown = false, fontShown = false, colourShown = false, saveShown = false;
    QString x, y, hoehe, breite; // Edit1 … Edit4
    QString text;                // Memo3
    QString fontCaption;         // Label9, shown in `font`
    Schrift font;
    QColor frame{0, 0, 0};      // Panel17
    QColor fill{255, 255, 255}; // Panel18
};

// The report template designer without its widgets: the object table `Objekte` and the list that
// names its entries, selection by click, list and rubber band, dragging, the position fields and
// the panel's buttons, drawing the objects onto the page image, and writing them into page 1.
class TemplateDesigner
{
public:
    enum class Field { X, Y, Hoehe, Breite };
    enum class KeyAction { Accept, Reject, FocusNext, FocusPrevious };

    static inline const QColor SelektiertesObjekt{0, 125, 251};
    static inline const QColor VerschobenesObjekt{113, 184, 255};
    // The font of new objects (`Normal`).
    static inline const Schrift Normal{QStringLiteral("MS Sans Serif"), 8, 0, QColor(0, 0, 0)};

    TemplateDesigner();

    // Font heights follow the screen's resolution, as the page renderer's do.
    void setPixelsPerInch(int ppi) { m_renderer.PixelsPerInch = ppi; }

    const QList<tObjekte>& Objekte() const { return m_objekte; }
    // The number of objects plus one, as the table counts its spare entry.
    int AnzahlObjekte() const { return int(m_objekte.size()) + 1; }
    int objektnummer() const { return m_objektnummer; }
    // The entries of the object list, one per object in table order.
    const QStringList& liste() const { return m_liste; }
    DesignerFields& felder() { return m_felder; }
    const DesignerFields& felder() const { return m_felder; }

    void clear();
    int NeuestextObjekt(int x, int y, int groesse, int FontStyle, const QString& FontName,
                        const QString& Text, const QColor& Farbe, bool Selektiert);
    int NeuesLinienObjekt(int x1, int y1, int x2, int y2, bool Selektiert);
    int NeuesRechteckObjekt(int x1, int y1, int x2, int y2, const QColor& rahmen, const QColor& fuellung,
                            bool Selektiert);

    // The tool buttons "A", new line and new rectangle: the new object, selected, in the middle of
    // the page, drawn there in the selection colour.
    void newText(QImage& page);
    void newLine(QImage& page);
    void newRectangle(QImage& page);

    // The topmost object whose box holds the point, edges included; −1 for none.
    int ObjektGefunden(int x, int y);
    // Mouse down on the sheet with any button.
    void mousePressed(QImage& page, int x, int y);
    void MausDown(QImage& page, int x, int y, int nummer);
    // A click on an entry of the object list.
    void listClicked(QImage& page, int index);
    // Mouse move on the sheet: with exactly the left button held it draws the rubber band or drags
    // the selection. Returns true when the overlay has something new to show.
    bool mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    bool ObjekteSelektieren(int x, int y);
    bool ObjekteVerschieben(int x, int y);
    // The rubber band or the dragged objects, drawn on an overlay cleared to transparent.
    void drawOverlay(QImage& overlay) const;
    bool dragging() const { return m_dragging; }
    void mouseReleased(QImage& page);

    void AllesNeuZeichnen(QImage& page) const;
    void EingabefelderAktualisieren(int nummer);
    QFont FontSetzen(const tObjekte& objekt) const;

    // The key rule of the four position fields: digits and Backspace only, Enter moves on.
    static KeyAction positionKey(int key, const QString& text, Qt::KeyboardModifiers modifiers);
    // Leaving a position field that is not empty.
    void fieldLeft(QImage& page, Field field);
    // "Speichern": the selection takes the font label, the memo and the size fields.
    void apply(QImage& page);
    // After the font dialog; `chosen` is null when it was cancelled.
    void fontChosen(QImage& page, const Schrift* chosen);
    void frameColourChosen(QImage& page, const QColor& colour);
    void fillColourChosen(QImage& page, const QColor& colour);
    // Removes the object of a list entry; false when there is no such entry.
    bool remove(QImage& page, int index);

    // Page 1 becomes the template, in list order; colours outside the 16-colour table print white.
    void BerichtvorlageSpeichern(PageStore& store, bool landscape) const;
    // The text, line and rectangle records of a page become unselected objects.
    void loadPage(const QList<PageRecords::Record>& records, const PageRenderer& renderer);

private:
    void showShapeFields();
    enum class Look { Plain, Selected, Dragged };

    int add(tObjekte objekt, const QString& word);
    void deselectAll();
    void measure(tObjekte& objekt) const;
    void showPanelsFor(int nummer);
    void hidePanels();
    void takeSize(tObjekte& objekt) const;
    void takeFont(tObjekte& objekt, const Schrift& font) const;
    void draw(QPainter& painter, const tObjekte& objekt, Look look) const;
    static Schrift schriftOf(const tObjekte& objekt);

    PicturePool m_noPictures;
    PageRenderer m_renderer{m_noPictures};
    QList<tObjekte> m_objekte;
    QStringList m_liste;
    int m_objektnummer = -1;
    DesignerFields m_felder;
    int m_anfangX = 0, m_anfangY = 0; // mouse-down point (`AnfangX`, `AnfangY`)
    int m_tempX = 0, m_tempY = 0;     // last mouse point (`TempX`, `Tempy`)
    bool m_selektieren = false;       // a rubber band is in progress
    bool m_dragging = false;
};
