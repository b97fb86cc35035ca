#include "TranslationRows.h"

#include "core/MessageDialogs.h"

#include <algorithm>

namespace {

int entryRow(int row, int lastRow)
{
    return lastRow < 1 ? 0 : std::clamp(row, 1, lastRow);
}

} // namespace

int TranslationRows::first(int lastRow)
{
    return entryRow(1, lastRow);
}

int TranslationRows::prior(int currentRow, int lastRow)
{
    return entryRow(currentRow - 1, lastRow);
}

int TranslationRows::next(int currentRow, int lastRow)
{
    return entryRow(currentRow + 1, lastRow);
}

int TranslationRows::last(int lastRow)
{
    return entryRow(lastRow, lastRow);
}

void TranslationRows::restartAt(int currentRow)
{
    m_StartSuchItem = currentRow;
    m_SuchDurchlauf = false;
    m_lastFound = 0;
}

std::optional<int> TranslationRows::findNext(const QString& text, int currentRow,
                                             const QStringList& translations)
{
    if (text.isEmpty())
        return std::nullopt;
    const int lastRow = int(translations.size());
    // A pass ends only on an entry row.
    const int start = entryRow(m_StartSuchItem, lastRow);
    const bool afterCurrent = currentRow > 1 || currentRow == m_lastFound;
    int row = afterCurrent ? currentRow + 1 : std::max(currentRow, 1);
    while (lastRow > 0) {
        // The current row may have been moved past the start row after the wrap; wrapping again
        // still ends at the start row.
        if (row > lastRow) {
            m_SuchDurchlauf = true;
            row = 1;
        }
        if (m_SuchDurchlauf && row == start)
            break;
        if (translations.at(row - 1).contains(text, Qt::CaseInsensitive)) {
            m_lastFound = row;
            return row;
        }
        ++row;
    }
    // A whole pass is done; the next "Find next" goes round again from here.
    m_SuchDurchlauf = false;
    m_lastFound = 0;
    MessageDialogs({}).ShowMessage(QStringLiteral("End of file!"));
    return start;
}
