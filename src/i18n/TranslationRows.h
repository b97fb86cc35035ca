#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The rows of the translator editor's grid, numbered as the grid numbers them: row 0 holds the
// titles, rows 1 to the last row the entries, 0 stands for "no row" when there are no entries.
// Moving between rows and searching the Translation column live here so that they run without a
// window.
class TranslationRows
{
public:
    // First, Prior, Next and Last never leave the entry rows: Prior stops at row 1, Next at the last.
    static int first(int lastRow);
    static int prior(int currentRow, int lastRow);
    static int next(int currentRow, int lastRow);
    static int last(int lastRow);

    // A new search text: the search goes round once more, starting and ending at `currentRow`.
    void restartAt(int currentRow);
    // Searches `translations` (the Translation column, the first of them is row 1) for `text`,
    // ignoring case, from the current row on. Returns the row found; when the search came back to
    // its start row it shows "End of file!" and returns the start row. Nothing when `text` is empty.
    std::optional<int> findNext(const QString& text, int currentRow, const QStringList& translations);

private:
    int m_StartSuchItem = 1;
    // The search has wrapped to row 1 and ends when it meets the start row.
    bool m_SuchDurchlauf = false;
    // Row 1 is searched itself when the search starts there, so without this "Find next" would find
    // a match in row 1 over and over.
    int m_lastFound = 0;
};
