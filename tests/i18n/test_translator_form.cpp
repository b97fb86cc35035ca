/*
 * Drives TTranslatorForm, the editor window over a TTranslator, through its widgets found by
 * object name. init writes a German and an English table, meets one text before the editor opens,
 * and selects English without loading it. Each test then opens the form with open(), acts through
 * buttons, keys and the mouse, and checks the grid, the dialogs DialogResponder recorded and the
 * rows in the file. The grid shows one entry per row: an unlabelled first column, then original,
 * translation, information and key.
 */
#include "DialogResponder.h"
#include "LanguageFixture.h"
#include "i18n/TTranslator.h"
#include "i18n/ui/TTranslatorForm.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using Row = LanguageFixture::Row;

namespace {
const QString englishTable = QStringLiteral("English");
const QString german = QStringLiteral("Deutsch");

// Skips column 0 and returns original, translation, information and key of a grid row; grid rows
// count from 0.
QStringList gridRow(const QTableWidget* grid, int row)
{
    QStringList cells;
    for (int c = 1; c < grid->columnCount(); ++c)
        cells << grid->item(row, c)->text();
    return cells;
}

QImage pictureOf(const QIcon& icon)
{
    // Renders at 16 pixels in one pixel format, so pictures can be compared with ==.
    return icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// True if any pixel is not fully transparent, so an empty icon fails.
bool paintsSomething(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}
} // namespace

class TTranslatorFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_file = m_home->filePath(QStringLiteral("Translator.sqlite"));
        // The German table must keep this single row in every test, because the editor writes only
        // the selected language.
        LanguageFixture::addTable(m_file, german, {{"Alle", "Alle", "Alle", ""}});
        LanguageFixture::addTable(m_file, englishTable,
                                  {{"Alle", "Alle", "All", "Filter"},
                                   {"Lschen", "Löschen", "Delete", ""},
                                   {"StallNr", "Stall-Nr", "House no.", "Column"}});
        m_dialogs = std::make_unique<DialogResponder>();
        m_translator = std::make_unique<TTranslator>(m_file);
        // Met by a window before the editor opens, so it is in no table yet.
        m_translator->Uebersetzen(QStringLiteral("Neue Herde"), QStringLiteral("Flock window"));
        m_translator->SprachenLaden();
        // Selected but not loaded: opening the editor loads the English rows, as the grid shows.
        m_translator->setSelectedIndex(m_translator->languages().indexOf(englishTable));
    }

    void cleanup()
    {
        // The form was built from *m_translator, so it is destroyed before the translator.
        m_form.reset();
        m_translator.reset();
        m_dialogs.reset();
    }

    void showsEveryEntryWithItsKeyInCreationOrder()
    {
        open();
        QCOMPARE(m_form->objectName(), QStringLiteral("TransForm"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Translator"));
        QCOMPARE(m_form->size(), QSize(800, 500));
        QCOMPARE(grid()->columnCount(), 5);
        QStringList titles;
        for (int c = 0; c < 5; ++c)
            titles << grid()->horizontalHeaderItem(c)->text();
        QCOMPARE(titles, QStringList({"", "Original", "Translation", "Information", ""}));
        // Four rows: first the entry met in init, then the three English rows in file order.
        QCOMPARE(grid()->rowCount(), 4);
        QCOMPARE(gridRow(grid(), 0), QStringList({"Neue Herde", "Neue Herde", "Flock window", "NeueHerde"}));
        QCOMPARE(gridRow(grid(), 1), QStringList({"Alle", "All", "Filter", "Alle"}));
        QCOMPARE(gridRow(grid(), 2), QStringList({"Löschen", "Delete", "", "Lschen"}));
        QCOMPARE(gridRow(grid(), 3), QStringList({"Stall-Nr", "House no.", "Column", "StallNr"}));
        QCOMPARE(grid()->currentRow(), 0);
        QVERIFY(button("btnEdit")->isEnabled());
        QVERIFY(!m_form->findChild<QGroupBox*>("gbFind")->isVisible());
        QVERIFY(m_dialogs->requests().isEmpty());
    }

    void topBarShowsItsButtonsWithHintsAndPictures()
    {
        open();
        QStringList hints;
        QList<QImage> pictures;
        // The six visible top-bar buttons; the hidden btnAuto is checked separately.
        for (const char* name : {"btnFirst", "btnPrior", "btnFind", "btnNext", "btnLast", "btnEdit"}) {
            QVERIFY(button(name)->isVisible());
            hints << button(name)->toolTip();
            pictures << pictureOf(button(name)->icon());
        }
        QCOMPARE(hints,
                 QStringList({"First record", "Prior record", "Find", "Next record", "Last record", "Edit"}));
        QVERIFY(!button("btnAuto")->isVisible());
        QCOMPARE(button("btnAuto")->toolTip(), QStringLiteral("Automatic translation"));
        // The window icon joins the pictures: all seven must draw something and differ from one
        // another.
        pictures << pictureOf(m_form->windowIcon());
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            QVERIFY2(paintsSomething(pictures[i]), qPrintable(QString::number(i)));
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(pictures[i] != pictures[j], qPrintable(QStringLiteral("%1 = %2").arg(i).arg(j)));
        }
    }

    void columnsShareTheWidthLeftOver_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("as opened") << QSize(800, 500);
        QTest::newRow("wider") << QSize(1200, 600);
        QTest::newRow("narrower") << QSize(640, 400);
    }
    void columnsShareTheWidthLeftOver()
    {
        QFETCH(QSize, size);
        open();
        m_form->resize(size);
        // The resize may take effect later, so the size is polled.
        QTRY_COMPARE(m_form->size(), size);
        const QHeaderView* header = grid()->horizontalHeader();
        const int viewport = grid()->viewport()->width();
        // Halving the width left over may lose one pixel.
        QVERIFY2(header->length() == viewport || header->length() == viewport - 1,
                 qPrintable(QStringLiteral("%1 of %2").arg(header->length()).arg(viewport)));
        // Fixed widths of 11, 150 and 150, with columns 1 and 2 splitting the rest. For example, a
        // 780-pixel viewport leaves 469, each column gets 234 and the header is 779 long.
        QCOMPARE(header->sectionSize(0), 11);
        QCOMPARE(header->sectionSize(1), header->sectionSize(2));
        QCOMPARE(header->sectionSize(3), 150);
        QCOMPARE(header->sectionSize(4), 150);
    }

    void navigationStaysOnTheEntries()
    {
        open();
        QList<int> rows;
        for (const char* name : {"btnLast", "btnNext", "btnPrior", "btnFirst", "btnPrior", "btnNext"}) {
            button(name)->click();
            rows << grid()->currentRow() + 1;
        }
        // No move wraps: Next on the last row and Prior on the first stay put.
        QCOMPARE(rows, QList<int>({4, 4, 3, 1, 1, 2}));
    }

    void editStoresTheTranslationOfTheCurrentRow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Edit button") << "button";
        QTest::newRow("double click") << "double click";
        QTest::newRow("Enter") << "Enter";
    }
    void editStoresTheTranslationOfTheCurrentRow()
    {
        QFETCH(QString, how);
        open();
        // Row 2 is Löschen; all three ways must edit the current row.
        grid()->setCurrentCell(2, 1);
        m_dialogs->answerTexts({QStringLiteral("Remove")});
        if (how == "button")
            button("btnEdit")->click();
        else if (how == "double click") {
            // A double click follows a press on the same cell.
            const QPoint cell = grid()->visualRect(grid()->model()->index(2, 2)).center();
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell);
        } else
            QTest::keyClick(grid(), Qt::Key_Return);

        // One question, with the original as its text and the current translation prefilled.
        QCOMPARE(m_dialogs->requests().size(), 1);
        const DialogRequest& asked = m_dialogs->requests().first();
        QCOMPARE(asked.title, QStringLiteral("Translate"));
        QCOMPARE(asked.text, QStringLiteral("Löschen"));
        QCOMPARE(asked.inputText, QStringLiteral("Delete"));
        QCOMPARE(gridRow(grid(), 2), QStringList({"Löschen", "Remove", "", "Lschen"}));
        QCOMPARE(grid()->currentRow(), 2);
        // The edit reaches the file at once, while the German table keeps its single row.
        QCOMPARE(LanguageFixture::rows(m_file, englishTable).value("Lschen").translation,
                 QStringLiteral("Remove"));
        QCOMPARE(LanguageFixture::rows(m_file, german).size(), 1);
    }

    void closingStoresNewTextsAndLeavesRowsAlone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close button") << "button";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("window frame") << "frame";
    }
    void closingStoresNewTextsAndLeavesRowsAlone()
    {
        QFETCH(QString, how);
        open();
        // Another program changed a row meanwhile: closing must not write the editor's copy over it.
        LanguageFixture::exec(m_file,
                              "UPDATE English SET Translation = 'Everything' WHERE Bezeichnung = 'Alle'");
        // m_form->close() sends the same close request as the window frame's close button.
        if (how == "button")
            m_form->findChild<QPushButton*>("btnClose")->click();
        else if (how == "Escape")
            QTest::keyClick(m_form.get(), Qt::Key_Escape);
        else
            m_form->close();

        QVERIFY(!m_form->isVisible());
        const QMap<QString, Row> rows = LanguageFixture::rows(m_file, englishTable);
        // Closing added the entry met in init, with its text as translation, kept the other
        // program's change to Alle, and asked nothing.
        QCOMPARE(rows.value("NeueHerde"), Row({"NeueHerde", "Neue Herde", "Neue Herde", "Flock window"}));
        QCOMPARE(rows.value("Alle"), Row({"Alle", "Alle", "Everything", "Filter"}));
        // The three English rows plus Neue Herde.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(LanguageFixture::rows(m_file, german).size(), 1);
        QVERIFY(m_dialogs->requests().isEmpty());
    }

    void findMovesToTheMatchingTranslation()
    {
        open();
        button("btnFind")->click();
        // The grid stays disabled while the find box is shown.
        QVERIFY(!grid()->isEnabled());
        QVERIFY(findBox()->isVisible());
        QTest::keyClicks(findText(), "hOUSE");
        // Enter in the search text presses the default button "Find next (F3)".
        QTest::keyClick(findText(), Qt::Key_Return);
        // The start row is grid row 0; House no. in grid row 3 is the first match, found ignoring
        // case.
        QCOMPARE(grid()->currentRow(), 3);
        QVERIFY(grid()->isEnabled());
        QVERIFY(!findBox()->isVisible());
        QVERIFY(m_dialogs->requests().isEmpty());

        // F3 goes on with the same text: no further match before the start row.
        QTest::keyClick(grid(), Qt::Key_F3);
        QCOMPARE(m_dialogs->texts(), QStringList({"End of file!"}));
        // The pass ends on its start row, grid row 0.
        QCOMPARE(grid()->currentRow(), 0);
    }

    void findAgainFromALaterRowStartsThere()
    {
        open();
        grid()->setCurrentCell(2, 1);
        button("btnFind")->click();
        // The start row is grid row 2, "Delete", so the pass begins at the next row and ends back
        // on grid row 2.
        QTest::keyClicks(findText(), "e");
        m_form->findChild<QPushButton*>("btnFindNext")->click();
        QCOMPARE(grid()->currentRow(), 3); // "House no." is below the start row "Delete"
        QTest::keyClick(m_form.get(), Qt::Key_F3);
        QCOMPARE(grid()->currentRow(), 0); // wrapped: "Neue Herde"
        QTest::keyClick(m_form.get(), Qt::Key_F3);
        // The third step reaches the start row, which holds an "e" but ends the pass with the
        // dialog.
        QCOMPARE(grid()->currentRow(), 2);
        QCOMPARE(m_dialogs->texts(), QStringList({"End of file!"}));
    }

    void cancelClearsTheTextAndKeepsTheRow()
    {
        open();
        grid()->setCurrentCell(1, 1);
        button("btnFind")->click();
        QTest::keyClicks(findText(), "house");
        m_form->findChild<QPushButton*>("btnCancel")->click();
        // Cancel empties the search text, so the text does not carry over to F3.
        QCOMPARE(findText()->text(), QString());
        QVERIFY(grid()->isEnabled());
        QVERIFY(!findBox()->isVisible());
        QCOMPARE(grid()->currentRow(), 1);
        // With the text gone F3 has nothing to look for.
        QTest::keyClick(m_form.get(), Qt::Key_F3);
        QCOMPARE(grid()->currentRow(), 1);
        QVERIFY(m_dialogs->requests().isEmpty());
    }

    void missingFileIsReportedOnOpenAndOnClose()
    {
        // A translator with no entries replaces the one from init; m_form is still empty here.
        m_translator = std::make_unique<TTranslator>(m_file);
        m_translator->SprachenLaden();
        // Index 0 is the first listed language; the file is removed after the selection.
        m_translator->setSelectedIndex(0);
        QVERIFY(QFile::remove(m_file));
        open();
        // Opening reports the load error and shows an empty grid with Edit disabled.
        QCOMPARE(grid()->rowCount(), 0);
        QVERIFY(!button("btnEdit")->isEnabled());
        m_form->close();
        // One error dialog on open and one on close, each with text; closing did not recreate the
        // file.
        QCOMPARE(m_dialogs->requests().size(), 2);
        for (const DialogRequest& shown : m_dialogs->requests()) {
            QVERIFY(shown.type == MsgType::Error);
            QVERIFY(!shown.text.isEmpty());
        }
        QVERIFY(!QFile::exists(m_file));
    }

private:
    void open()
    {
        // Replaces any form from an earlier open.
        m_form = std::make_unique<TTranslatorForm>(*m_translator);
        // Modal in the program; shown without a modal loop here so the test can drive it.
        m_form->show();
        // F3 is a shortcut of the active window.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    // Widgets are looked up by object name on each call.
    QTableWidget* grid() const { return m_form->findChild<QTableWidget*>("StringGrid"); }
    QToolButton* button(const char* name) const { return m_form->findChild<QToolButton*>(name); }
    QGroupBox* findBox() const { return m_form->findChild<QGroupBox*>("gbFind"); }
    QLineEdit* findText() const { return m_form->findChild<QLineEdit*>("edFind"); }

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_file;
    std::unique_ptr<DialogResponder> m_dialogs;
    std::unique_ptr<TTranslator> m_translator;
    std::unique_ptr<TTranslatorForm> m_form;
};

// Supplies main for this test class.
QTEST_MAIN(TTranslatorFormTest)

#include "test_translator_form.moc"
