/*
 * Holds the report's pages as strings in a vector indexed directly by page number. Every read and
 * write checks the number first, so numbers outside 1…MaxPages read as the shared empty string and
 * write nothing. Each drawing primitive turns its arguments into one record through PageRecords
 * and appends it to the named page.
 */
#include "PageStore.h"

#include "PageRecords.h"

#include <QSize>

namespace {
// page() returns this by reference for out-of-range numbers, so it has to outlive every caller,
// which a namespace-scope constant does.
const QString empty;
}

// MaxPages + 1 slots let page n sit at index n with no subtraction; index 0 is never read or
// written.
PageStore::PageStore() : m_pages(MaxPages + 1) {}

const QString& PageStore::page(int number) const
{
    return number >= 1 && number <= MaxPages ? m_pages[number] : empty;
}

void PageStore::setPage(int number, const QString& records)
{
    if (number >= 1 && number <= MaxPages)
        m_pages[number] = records;
}

void PageStore::clearPage(int number)
{
    setPage(number, QString());
}

void PageStore::append(int number, const QString& record)
{
    if (number >= 1 && number <= MaxPages)
        m_pages[number] += record;
}

void PageStore::Printtext(int seite, int x, int y, int groesse, int FontStyle, const QString& FontName,
                          const QString& Text, const QString& Richtung, const QColor& Farbe)
{
    append(seite, PageRecords::textRecord(x, y, groesse, FontStyle, FontName, Text, Richtung, Farbe));
}

void PageStore::PrintLine(int seite, int x1, int y1, int x2, int y2, int pen)
{
    append(seite, PageRecords::lineRecord(x1, y1, x2, y2, pen));
}

void PageStore::PrintRectangle(int seite, int x1, int y1, int x2, int y2, const QColor& HFarbe,
                               const QColor& VFarbe, int Style)
{
    append(seite, PageRecords::rectangleRecord(x1, y1, x2, y2, HFarbe, VFarbe, Style));
}

void PageStore::Logo(int seite, int bild, int x1, int y1, int x2, int y2)
{
    append(seite, PageRecords::pictureRecord(bild, x1, y1, x2, y2));
}

QSize PageStore::pageSize() const
{
    return landscape() ? QSize(983, 695) : QSize(695, 983);
}
