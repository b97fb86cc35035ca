/*
 * Drives TranslationRows in two ways. The static moves first, prior, next and last are checked
 * against a 1-based row range whose last row is lastRow, where 0 means no entries. The "Find next"
 * search is checked step by step: each findNext test calls restartAt with the row the search text
 * was typed on, then feeds the row of every result back in as the current row. Each result is
 * written as a row number followed by any dialog text, so a whole search sequence compares as one
 * string list.
 */
#include "DialogResponder.h"
#include "i18n/TranslationRows.h"

#include <QTest>

namespace {
// Dialog text shown when a search comes back to its start row; every expected step that ends a
// pass carries it.
const QString endOfFile = QStringLiteral("End of file!");

// One "Find next": the row it moved to, followed by "End of file!" when it came back to the start.
QString step(TranslationRows& rows, const QString& text, int& current, const QStringList& translations)
{
    // A fresh responder per step keeps dialogs of earlier steps out of this step's result.
    DialogResponder dialogs;
    const std::optional<int> row = rows.findNext(text, current, translations);
    // No result leaves current unchanged; the empty-text case expects this on every step.
    if (!row)
        return QStringLiteral("nothing");
    // Feeding the found row back makes the next call continue from it.
    current = *row;
    QStringList shown = dialogs.texts();
    shown.prepend(QString::number(*row));
    return shown.join(QLatin1Char(' '));
}
} // namespace

class TranslationRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void navigation_data()
    {
        // Rows count from 1. With lastRow 0 every move returns 0, and prior and next stop at row 1
        // and lastRow instead of wrapping.
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << "first" << 3 << 5 << 1;
        QTest::newRow("last") << "last" << 2 << 5 << 5;
        QTest::newRow("prior") << "prior" << 3 << 5 << 2;
        QTest::newRow("prior stops at row 1") << "prior" << 1 << 5 << 1;
        QTest::newRow("next") << "next" << 3 << 5 << 4;
        QTest::newRow("next stops at the last row") << "next" << 5 << 5 << 5;
        QTest::newRow("single entry") << "next" << 1 << 1 << 1;
        QTest::newRow("no entries: first") << "first" << 0 << 0 << 0;
        QTest::newRow("no entries: prior") << "prior" << 0 << 0 << 0;
        QTest::newRow("no entries: next") << "next" << 0 << 0 << 0;
        QTest::newRow("no entries: last") << "last" << 0 << 0 << 0;
    }
    void navigation()
    {
        QFETCH(QString, move);
        QFETCH(int, current);
        QFETCH(int, lastRow);
        QFETCH(int, expected);
        // Any move other than first, prior or next falls through to last.
        const int row = move == "first"   ? TranslationRows::first(lastRow)
                        : move == "prior" ? TranslationRows::prior(current, lastRow)
                        : move == "next"  ? TranslationRows::next(current, lastRow)
                                          : TranslationRows::last(lastRow);
        QCOMPARE(row, expected);
    }

    // Each step is one "Find next" from the row the previous one moved to; the search text was
    // typed on row `start`.
    void findNext_data()
    {
        QTest::addColumn<QStringList>("translations");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("steps");
        // Expected steps count rows from 1: "Delete" is row 1 and "delete series" row 6.
        const QStringList rows{"Delete", "All", "House no.", "Delete all", "Weight", "delete series"};
        QTest::newRow("found below the start row")
            << rows << 2 << "house" << QStringList{"3", "2 " + endOfFile};
        // With start row 1 the first step tests row 1 itself. After rows 4 and 6 the search wraps
        // back to row 1, which ends the pass with the dialog even though row 1 matches. The next
        // step starts a new pass and finds row 1 again.
        QTest::newRow("case ignored, part of the text")
            << rows << 1 << "DELETE" << QStringList{"1", "4", "6", "1 " + endOfFile, "1"};
        // Start 4: the search begins at row 5 and wraps from 6 to 1. Arriving at row 4 ends the
        // pass, although "Delete all" matches there.
        QTest::newRow("start row beyond row 1 starts at the next row")
            << rows << 4 << "delete" << QStringList{"6", "1", "4 " + endOfFile, "6"};
        QTest::newRow("found after wrapping")
            << rows << 5 << "all" << QStringList{"2", "4", "5 " + endOfFile};
        // With no match anywhere, each step ends on start row 3 with the dialog, and a new pass
        // begins.
        QTest::newRow("not found: one full pass")
            << rows << 3 << "Stall" << QStringList{"3 " + endOfFile, "3 " + endOfFile};
        QTest::newRow("not found from row 1") << rows << 1 << "xyz" << QStringList{"1 " + endOfFile};
        // A start row above 1 never counts as a match within its own pass.
        QTest::newRow("only the start row matches") << rows << 5 << "weight" << QStringList{"5 " + endOfFile};
        QTest::newRow("a match in row 1 is found once a pass")
            << QStringList{"Delete", "All", "Weight"} << 1 << "del"
            << QStringList{"1", "1 " + endOfFile, "1"};
        QTest::newRow("single entry")
            << QStringList{"Delete"} << 1 << "del" << QStringList{"1", "1 " + endOfFile, "1"};
        // With no entries, row 0 is both start and end, so the first step already reports the end.
        QTest::newRow("no entries") << QStringList{} << 0 << "del" << QStringList{"0 " + endOfFile};
        QTest::newRow("empty text does nothing") << rows << 3 << "" << QStringList{"nothing", "nothing"};
    }
    void findNext()
    {
        QFETCH(QStringList, translations);
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(QStringList, steps);
        TranslationRows rows;
        // restartAt fixes the row a pass ends at; current then tracks the row each step moved to.
        rows.restartAt(start);
        int current = start;
        QStringList actual;
        // One findNext per expected step, so the data decides how many steps run.
        for (qsizetype i = 0; i < steps.size(); ++i)
            actual << step(rows, text, current, translations);
        QCOMPARE(actual, steps);
    }

    void movingAfterTheWrapStillEndsAtTheStartRow()
    {
        const QStringList translations{"a", "b", "a", "b", "b"};
        TranslationRows rows;
        rows.restartAt(2);
        int current = 2;
        QCOMPARE(step(rows, "a", current, translations), "3");
        QCOMPARE(step(rows, "a", current, translations), "1");
        current = 4; // the user went down past the start row
        // After the wrap the search still finds row 1, and the following step stops at start row 2
        // rather than at row 4 where the user went.
        QCOMPARE(step(rows, "a", current, translations), "1");
        QCOMPARE(step(rows, "a", current, translations), "2 " + endOfFile);
    }

    void typingRestartsTheSearch()
    {
        const QStringList translations{"x", "y", "x"};
        TranslationRows rows;
        rows.restartAt(3);
        int current = 3;
        QCOMPARE(step(rows, "x", current, translations), "1");
        // The new text restarts with start row 1, so row 1 itself is tested first; it does not
        // hold "y", so the step moves on to row 2.
        rows.restartAt(current);
        QCOMPARE(step(rows, "y", current, translations), "2");
        // From row 2 the pass goes through row 3, wraps and ends on start row 1.
        QCOMPARE(step(rows, "y", current, translations), "1 " + endOfFile);
    }
};

// Returns the qExec result, which is zero when every test passed.
int runTranslationRowsTest(int argc, char* argv[])
{
    TranslationRowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translation_rows.moc"
