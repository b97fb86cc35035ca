/*
 * Drives a TemplateDesigner through a Sheet fixture that owns a blank 695 by 983 image and sets 96
 * pixels per inch. Each slot builds a fresh Sheet and creates objects in one of two ways: the new*
 * actions place and select them, and the Neues*Objekt calls take explicit coordinates. It then
 * feeds mouse, list, field and key input and checks the object list, the Selektiert flags, the
 * DesignerFields and pixels redrawn on the page. The last two slots round-trip a template through
 * page one of a PageStore and PageRecords::parse.
 */
#include "print/PageRecords.h"
#include "print/PageRenderer.h"
#include "print/PageStore.h"
#include "print/PicturePool.h"
#include "print/TemplateDesigner.h"

#include <QFontMetrics>
#include <QtTest>

using PageRecords::Record;
using Key = TemplateDesigner::KeyAction;

namespace {

// A designer on a blank portrait sheet, with the screen resolution the window would hand it.
struct Sheet
{
    // The expected positions come from this size: new objects are centred on x 695 / 2 = 347 and y
    // 983 / 2 = 491.
    QImage page{695, 983, QImage::Format_RGB32};
    TemplateDesigner d;

    Sheet()
    {
        page.fill(Qt::white);
        d.setPixelsPerInch(96);
    }
    // A click with the left button, without moving.
    void click(int x, int y)
    {
        // The designer draws into the page it is given; with no move between press and release it
        // sees a plain click.
        d.mousePressed(page, x, y);
        d.mouseReleased(page);
    }
    // Press, one move with exactly the left button held, release.
    void drag(QPoint from, QPoint to)
    {
        d.mousePressed(page, from.x(), from.y());
        // Only this one move reaches the designer, so its point alone sets the band's far corner
        // or the distance moved.
        d.mouseMoved(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
        d.mouseReleased(page);
    }
    // Returns indexes in list order, so comparisons against a QList<int> depend on that order.
    QList<int> selected() const
    {
        QList<int> indexes;
        for (int i = 0; i < d.Objekte().size(); ++i)
            if (d.Objekte()[i].Selektiert)
                indexes << i;
        return indexes;
    }
    // Gives only the first corner; the far end lies at PosX + Breite, PosY + Hoehe, as the loaded
    // line below shows.
    QPoint position(int i) const { return {d.Objekte()[i].PosX, d.Objekte()[i].PosY}; }
};

} // namespace

class TestDesigner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names count per kind. A new text takes one above the highest text number still listed, so
    // Textobjekt 3 follows once Textobjekt 1 is gone, while lines start at Linienobjekt 1.
    // AnzahlObjekte is expected to stay one above the list length: 3 with two entries and 4 with
    // three.
    void listNamesCountOnFromTheHighestNumber()
    {
        Sheet s;
        s.d.newText(s.page);
        s.d.newText(s.page);
        QCOMPARE(s.d.liste(), QStringList({"Textobjekt 1", "Textobjekt 2"}));
        QCOMPARE(s.selected(), QList<int>{1}); // the newest only
        // objektnummer is the current object's index; removing it makes this -1 and hides the
        // position fields.
        QCOMPARE(s.d.objektnummer(), 1);

        QVERIFY(!s.d.remove(s.page, -1)); // no entry selected: nothing happens
        QVERIFY(!s.d.remove(s.page, 2));
        QCOMPARE(s.d.AnzahlObjekte(), 3);
        QVERIFY(s.d.remove(s.page, 0));
        QCOMPARE(s.d.objektnummer(), -1);
        QVERIFY(!s.d.felder().positionShown);
        s.d.newText(s.page);
        s.d.newLine(s.page);
        QCOMPARE(s.d.liste(), QStringList({"Textobjekt 2", "Textobjekt 3", "Linienobjekt 1"}));
        QCOMPARE(s.d.AnzahlObjekte(), 4);
    }

    // A line is 200 wide and 0 high, from 347 - 100 = 247 on y 491. A rectangle is 200 by 200 with
    // its corner at 491 - 100 = 391. A text is as wide as its sample text in the Normal font at
    // size 8.
    void newObjectsStartInTheMiddleOfThePage()
    {
        Sheet s;
        s.d.newLine(s.page);
        const tObjekte line = s.d.Objekte()[0];
        QCOMPARE(line.ObjektTyp, QString("L"));
        QCOMPARE(s.position(0), QPoint(247, 491));
        QCOMPARE(line.Breite, 200);
        QCOMPARE(line.Hoehe, 0);
        const DesignerFields& f = s.d.felder();
        // A line shows the colour fields, not the font field; a text shows the reverse, as checked
        // at the end.
        QVERIFY(f.positionShown && f.colourShown && f.saveShown && !f.fontShown);
        QCOMPARE(QStringList({f.x, f.y, f.hoehe, f.breite}), QStringList({"247", "491", "0", "200"}));
        QCOMPARE(s.page.pixelColor(300, 491), TemplateDesigner::SelektiertesObjekt);

        s.d.newRectangle(s.page);
        const tObjekte rectangle = s.d.Objekte()[1];
        QCOMPARE(s.position(1), QPoint(247, 391));
        // Pen and brush themselves hold the selection colour, not just the drawing; on saving it
        // maps to no table colour.
        QCOMPARE(rectangle.PenColor, TemplateDesigner::SelektiertesObjekt);
        QCOMPARE(rectangle.BrushColor, TemplateDesigner::SelektiertesObjekt);
        QCOMPARE(f.fill, TemplateDesigner::SelektiertesObjekt); // the swatches show the new object
        QCOMPARE(s.page.pixelColor(300, 450), TemplateDesigner::SelektiertesObjekt); // filled

        s.d.newText(s.page);
        const tObjekte text = s.d.Objekte()[2];
        QCOMPARE(text.Text, QString("Neues Textfeld"));
        QCOMPARE(text.FontName, TemplateDesigner::Normal.name);
        QCOMPARE(text.FontSize, 8);
        QCOMPARE(text.FontColor, QColor(Qt::black));
        QCOMPARE(text.Breite, QFontMetrics(s.d.FontSetzen(text)).horizontalAdvance("Neues Textfeld"));
        // Both halves use integer division: with a Breite of 80, for example, PosX would be 347 -
        // 40 = 307.
        QCOMPARE(text.PosX, 695 / 2 - text.Breite / 2);
        QVERIFY(f.fontShown && !f.colourShown);
        QCOMPARE(f.fontCaption, TemplateDesigner::Normal.name);
    }

    // The line from 247 to 447 on y 491 is hit only on that row, end point included. The line
    // given from 400 to 200 on y 100 is expected to be hit nowhere. The rectangles span 100..200
    // by 600..700 (index 2) and 150..250 by 650..750 (index 3).
    void hitTest_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("found");
        QTest::newRow("exactly on the line's y") << QPoint(300, 491) << 0;
        QTest::newRow("one unit above the line") << QPoint(300, 490) << -1;
        QTest::newRow("the line's end point") << QPoint(447, 491) << 0;
        QTest::newRow("one past its end") << QPoint(448, 491) << -1;
        QTest::newRow("on a line drawn leftwards") << QPoint(300, 100) << -1;
        QTest::newRow("a leftward line's start") << QPoint(400, 100) << -1;
        QTest::newRow("a rectangle's corner") << QPoint(100, 600) << 2;
        // Where both rectangles contain the point, the later index wins.
        QTest::newRow("where two overlap, the later") << QPoint(175, 675) << 3;
        QTest::newRow("an edge shared by both") << QPoint(200, 700) << 3;
        QTest::newRow("nothing") << QPoint(600, 900) << -1;
    }
    void hitTest()
    {
        QFETCH(QPoint, point);
        Sheet s;
        s.d.NeuesLinienObjekt(247, 491, 447, 491, false);
        s.d.NeuesLinienObjekt(400, 100, 200, 100, false);
        s.d.NeuesRechteckObjekt(100, 600, 200, 700, Qt::black, Qt::white, false);
        s.d.NeuesRechteckObjekt(150, 650, 250, 750, Qt::black, Qt::white, false);
        QTEST(s.d.ObjektGefunden(point.x(), point.y()), "found");
    }

    // Every row spans x 90..260 and y 90..310; only the corner the drag starts from changes.
    void bandSelectsTheSameWhicheverWayItIsDrawn_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("top left to bottom right") << QPoint(90, 90) << QPoint(260, 310);
        QTest::newRow("bottom right to top left") << QPoint(260, 310) << QPoint(90, 90);
        QTest::newRow("top right to bottom left") << QPoint(260, 90) << QPoint(90, 310);
        QTest::newRow("bottom left to top right") << QPoint(90, 310) << QPoint(260, 90);
    }
    void bandSelectsTheSameWhicheverWayItIsDrawn()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        Sheet s;
        s.d.NeuesRechteckObjekt(100, 100, 200, 200, Qt::black, Qt::white, false);
        s.d.NeuesLinienObjekt(150, 300, 250, 300, false);
        s.d.NeuesRechteckObjekt(230, 200, 400, 290, Qt::black, Qt::white, false); // only partly inside
        s.d.NeuesRechteckObjekt(120, 120, 140, 140, Qt::black, Qt::white, true);
        s.drag(from, to);
        // Rectangle 3 and the line at y 300 (x 150..250) lie inside rectangle 0's band, so 0, 1
        // and 3 are chosen. Rectangle 2 reaches x 400, beyond 260, and stays out.
        QCOMPARE(s.selected(), QList<int>({0, 1, 3}));
        // The fields show what the selection has in common: the font, not one position.
        const DesignerFields& f = s.d.felder();
        QVERIFY(f.positionShown && f.fontShown && f.saveShown);
        // With several objects selected, the four position fields are blanked rather than showing
        // one object's values.
        QCOMPARE(QStringList({f.x, f.y, f.hoehe, f.breite}), QStringList({"", "", "", ""}));
        QCOMPARE(f.fontCaption, TemplateDesigner::Normal.name);
        // Selected objects are drawn in the selection colour, the others as they are.
        QCOMPARE(s.page.pixelColor(100, 150), TemplateDesigner::SelektiertesObjekt);
        // (300, 200) is on the top edge of rectangle 2, which stays unselected and keeps its black
        // pen.
        QCOMPARE(s.page.pixelColor(300, 200), QColor(Qt::black));
    }

    // mouseMoved returns false for a move it ignores: with Shift held or a second button down no
    // band is drawn, so the release selects nothing.
    void bandNeedsTheLeftButtonAlone()
    {
        Sheet s;
        s.d.NeuesRechteckObjekt(100, 100, 200, 200, Qt::black, Qt::white, false);
        s.d.mousePressed(s.page, 90, 90);
        QVERIFY(!s.d.mouseMoved(Qt::LeftButton, Qt::ShiftModifier, 260, 310));
        QVERIFY(!s.d.mouseMoved(Qt::LeftButton | Qt::RightButton, Qt::NoModifier, 260, 310));
        s.d.mouseReleased(s.page);
        QVERIFY(s.selected().isEmpty());
    }

    // The distance is the last accepted point minus the press point, because the Ctrl move is
    // refused. Here 160 - 110 = 50 and 140 - 120 = 20, so (100, 100) becomes (150, 120) and (150,
    // 300) becomes (200, 320).
    void dragMovesEverySelectedObjectAlike()
    {
        Sheet s;
        s.d.NeuesRechteckObjekt(100, 100, 200, 200, Qt::black, Qt::white, false);
        s.d.NeuesLinienObjekt(150, 300, 250, 300, false);
        s.d.NeuesRechteckObjekt(400, 400, 500, 500, Qt::black, Qt::white, false);
        s.drag({90, 90}, {260, 310});
        QCOMPARE(s.selected(), QList<int>({0, 1}));

        // Grabbing one of the selected objects keeps the others selected and moves them along.
        s.d.mousePressed(s.page, 110, 120);
        QCOMPARE(s.selected(), QList<int>({0, 1}));
        s.d.mouseMoved(Qt::LeftButton, Qt::NoModifier, 130, 125);
        QVERIFY(!s.d.mouseMoved(Qt::LeftButton, Qt::ControlModifier, 500, 500));
        s.d.mouseMoved(Qt::LeftButton, Qt::NoModifier, 160, 140);
        QVERIFY(s.d.dragging());
        s.d.mouseReleased(s.page);
        QCOMPARE(s.position(0), QPoint(150, 120));
        QCOMPARE(s.position(1), QPoint(200, 320));
        QCOMPARE(s.position(2), QPoint(400, 400));
        QCOMPARE(s.d.felder().x, QString("150")); // the grabbed object's fields follow it
    }

    // A click on the unselected text replaces the band's selection and fills the text and font
    // fields. (200, 300) is the line's right end. An empty spot clears the selection and hides the
    // position and save fields.
    void clickOnAnUnselectedObjectDeselectsTheOthers()
    {
        Sheet s;
        s.d.NeuesRechteckObjekt(100, 100, 200, 200, Qt::black, Qt::white, false);
        s.d.NeuesLinienObjekt(150, 300, 250, 300, false);
        s.d.NeuestextObjekt(300, 600, 10, 0, "Arial", "Kopf", Qt::red, false);
        s.drag({90, 90}, {260, 310});
        QCOMPARE(s.selected(), QList<int>({0, 1}));
        s.click(305, 605);
        QCOMPARE(s.selected(), QList<int>{2});
        QCOMPARE(s.d.objektnummer(), 2);
        QVERIFY(s.d.felder().fontShown && !s.d.felder().colourShown);
        QCOMPARE(s.d.felder().text, QString("Kopf"));
        // Schrift is given as name, size, style, colour: the values NeuestextObjekt took as 10, 0,
        // "Arial" and Qt::red.
        QCOMPARE(s.d.felder().font, Schrift({"Arial", 10, 0, QColor(Qt::red)}));
        s.click(200, 300);
        QCOMPARE(s.selected(), QList<int>{1});
        QVERIFY(s.d.felder().colourShown && !s.d.felder().fontShown);
        s.click(600, 900);
        QVERIFY(s.selected().isEmpty());
        QVERIFY(!s.d.felder().positionShown && !s.d.felder().saveShown);
        // The list selects as a click would.
        s.d.listClicked(s.page, 0);
        QCOMPARE(s.selected(), QList<int>{0});
        QCOMPARE(s.d.felder().x, QString("100"));
    }

    // positionKey only classifies a key press. Digits, Backspace and arrows pass; letters, minus
    // and a paste are rejected. Enter or keypad Enter moves focus forward, and with Shift
    // backward.
    void positionFieldKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Key>("action");
        QTest::newRow("digit") << int(Qt::Key_7) << "7" << 0 << Key::Accept;
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << 0 << Key::Reject;
        QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << 0 << Key::Reject;
        QTest::newRow("paste with Ctrl+V")
            << int(Qt::Key_V) << "\x16" << int(Qt::ControlModifier) << Key::Reject;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << 0 << Key::Accept;
        QTest::newRow("arrow") << int(Qt::Key_Left) << "" << 0 << Key::Accept;
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << 0 << Key::FocusNext;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << Key::FocusNext;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << "\r" << int(Qt::ShiftModifier)
                                     << Key::FocusPrevious;
    }
    void positionFieldKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QTEST(TemplateDesigner::positionKey(key, text, Qt::KeyboardModifiers(modifiers)), "action");
    }

    // The band takes the text at (100, 100) and the line, but not the rectangle at 400..500.
    // Leaving a field sets its value on every selected object as an absolute value: X 300 moves
    // both. Hoehe 40 reaches only the line, because a text's height follows its font.
    void positionFieldsMoveTheSelection()
    {
        Sheet s;
        s.d.NeuestextObjekt(100, 100, 10, 0, "Arial", "Kopf", Qt::black, false);
        s.d.NeuesLinienObjekt(150, 300, 250, 300, false);
        s.d.NeuesRechteckObjekt(400, 400, 500, 500, Qt::black, Qt::white, false);
        s.drag({90, 90}, {300, 310});
        // Read before any field changes, so the check below shows that Hoehe 40 skipped the text.
        const int textHeight = s.d.Objekte()[0].Hoehe;
        DesignerFields& f = s.d.felder();
        f.x = "300";
        s.d.fieldLeft(s.page, TemplateDesigner::Field::X);
        f.hoehe = "40";
        s.d.fieldLeft(s.page, TemplateDesigner::Field::Hoehe);
        f.y.clear();
        s.d.fieldLeft(s.page, TemplateDesigner::Field::Y); // an empty field changes nothing
        QCOMPARE(s.position(0), QPoint(300, 100));
        QCOMPARE(s.position(1), QPoint(300, 300));
        QCOMPARE(s.position(2), QPoint(400, 400));    // not selected
        QCOMPARE(s.d.Objekte()[0].Hoehe, textHeight); // a text's size follows its font
        QCOMPARE(s.d.Objekte()[1].Hoehe, 40);
        QCOMPARE(s.page.pixelColor(300, 300), TemplateDesigner::SelektiertesObjekt); // redrawn there
    }

    // apply copies the fields to every selected object. An empty Breite keeps the width, and the
    // font is stored even on a line.
    void applyTakesFontTextAndSizes()
    {
        Sheet s;
        s.d.newLine(s.page);
        DesignerFields& f = s.d.felder();
        f.breite.clear();
        f.hoehe = "20";
        f.font = {"DejaVu Sans", 12, 1, QColor(Qt::red)};
        s.d.apply(s.page);
        const tObjekte line = s.d.Objekte()[0];
        QCOMPARE(line.Breite, 200); // an empty size field keeps the size
        QCOMPARE(line.Hoehe, 20);
        QCOMPARE(line.FontName, QString("DejaVu Sans"));
        QCOMPARE(line.FontColor, QColor(Qt::red));

        // newText selects only the new text, so the next apply leaves the line's Hoehe at 20.
        s.d.newText(s.page);
        f.text = QString(300, u'x');
        f.font = {"DejaVu Sans", 20, 0, QColor(Qt::blue)};
        s.d.apply(s.page);
        const tObjekte text = s.d.Objekte()[1];
        // 300 characters are cut to 250, and Breite is measured again from the new font.
        QCOMPARE(text.Text.size(), 250);
        QCOMPARE(text.FontSize, 20);
        QCOMPARE(text.Breite, QFontMetrics(s.d.FontSetzen(text)).horizontalAdvance(text.Text));
        QCOMPARE(s.d.Objekte()[0].Hoehe, 20); // only the selection takes the fields

        s.d.frameColourChosen(s.page, Qt::green); // the current object alone
        QCOMPARE(s.d.Objekte()[1].PenColor, QColor(Qt::green));
        QCOMPARE(s.d.Objekte()[0].PenColor, QColor(Qt::black));
    }

    // Saving rewrites page 1 with one record per object in list order and drops the picture it
    // held. Colours become table indexes: blue 3, yellow 4, red 5, and an unknown colour 0. The
    // bool picks Hoch or Quer.
    void templateIsWrittenIntoPageOneInListOrder()
    {
        Sheet s;
        s.d.NeuestextObjekt(60, 70, 14, 5, "Arial", "Stallbericht", Qt::blue, false);
        s.d.newRectangle(s.page);
        s.d.NeuesLinienObjekt(50, 120, 640, 118, false);
        s.d.NeuesRechteckObjekt(10, 20, 30, 40, Qt::red, QColor(255, 255, 0), false);
        PageStore store;
        // Page 1 and page 2 are filled first, to show that the save replaces one page and keeps
        // the other.
        store.Logo(1, 7, 57, 30, 132, 105);
        store.PrintLine(2, 1, 2, 3, 4, 1);
        s.d.BerichtvorlageSpeichern(store, false);
        QCOMPARE(store.ausrichtung, QString("Hoch"));
        const QList<Record> records = PageRecords::parse(store.page(1));
        QCOMPARE(records.size(), 4); // the picture is gone
        QCOMPARE(records[0].kind, Record::Kind::Text);
        QCOMPARE(QList<int>({records[0].x1, records[0].y1, records[0].size, records[0].style}),
                 QList<int>({60, 70, 14, 5}));
        QCOMPARE(records[0].text, QString("Stallbericht"));
        QCOMPARE(records[0].alignment, QString("L"));
        QCOMPARE(records[0].colour, 3);
        // The new rectangle keeps the selection colour, which is not in the table: it prints white.
        QCOMPARE(records[1].kind, Record::Kind::Rectangle);
        QCOMPARE(QList<int>({records[1].x1, records[1].y1, records[1].x2, records[1].y2}),
                 QList<int>({247, 391, 447, 591}));
        QCOMPARE(records[1].colour, 0);
        QCOMPARE(records[1].frameColour, 0);
        QCOMPARE(records[1].style, 1);
        QCOMPARE(records[2].kind, Record::Kind::Line);
        QCOMPARE(QList<int>({records[2].x1, records[2].y1, records[2].x2, records[2].y2, records[2].pen}),
                 QList<int>({50, 120, 640, 118, 1}));
        QCOMPARE(records[3].colour, 4);                                  // fill yellow
        QCOMPARE(records[3].frameColour, 5);                             // frame red
        QCOMPARE(store.page(2), PageRecords::lineRecord(1, 2, 3, 4, 1)); // other pages untouched

        s.d.BerichtvorlageSpeichern(store, true);
        QCOMPARE(store.ausrichtung, QString("Quer"));
    }

    // loadPage replaces the text made by newText with one object per drawable record, with none
    // selected. Texts go through the renderer, whose max of 3 is expected to yield "Seite 3". A
    // line keeps its first point and stores a signed offset: 50 - 640 = -590 and 120 - 118 = 2.
    void pageOneLoadsBackIntoObjects()
    {
        PageStore store;
        store.Printtext(1, 60, 70, 14, 1, "Arial", "Seite <max> von", "Z", Qt::red);
        store.Logo(1, 7, 57, 30, 132, 105);
        store.PrintLine(1, 640, 118, 50, 120, 2);
        store.PrintRectangle(1, 10, 20, 30, 40, QColor(255, 255, 0), Qt::blue, 2);
        PicturePool pictures;
        PageRenderer renderer(pictures);
        renderer.max = 3;
        Sheet s;
        s.d.newText(s.page);
        s.d.loadPage(PageRecords::parse(store.page(1)), renderer);
        QCOMPARE(s.d.liste(), QStringList({"Textobjekt 1", "Linienobjekt 1", "Rechteckobjekt 1"}));
        QVERIFY(s.selected().isEmpty());
        const QList<tObjekte>& o = s.d.Objekte();
        QCOMPARE(o[0].Text, QString("Seite 3"));
        QCOMPARE(o[0].FontColor, QColor(Qt::red));
        QCOMPARE(o[0].FontStyle, 1);
        QCOMPARE(QList<int>({o[1].PosX, o[1].PosY, o[1].Breite, o[1].Hoehe}),
                 QList<int>({640, 118, -590, 2}));
        QCOMPARE(o[2].PenColor, QColor(Qt::blue));
        QCOMPARE(o[2].BrushColor, QColor(255, 255, 0));
        QCOMPARE(QList<int>({o[2].Breite, o[2].Hoehe}), QList<int>({20, 20}));

        // Saved again, the template gives the same records, less the picture and the alignment.
        PageStore again;
        s.d.BerichtvorlageSpeichern(again, false);
        const QList<Record> records = PageRecords::parse(again.page(1));
        QCOMPARE(records.size(), 3);
        // The line is written from position plus offset, 640 + (-590) = 50, so its right-to-left
        // direction survives.
        QCOMPARE(records[1].x2, 50);
        QCOMPARE(records[2].colour, 4);
        // The blue pen comes back as 3, the index blue got in the save test.
        QCOMPARE(records[2].frameColour, 3);
    }
};

QTEST_MAIN(TestDesigner)
#include "test_designer.moc"
