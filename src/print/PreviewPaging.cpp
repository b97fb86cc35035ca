/*
 * Keeps the preview's page and count clamped to 0…MaxPages.
 */
#include "PreviewPaging.h"

#include "PageStore.h"

#include <algorithm>

void PreviewPaging::set(int current, int count)
{
    m_count = std::clamp(count, 0, PageStore::MaxPages);
    m_current = std::clamp(current, 0, PageStore::MaxPages);
}

int PreviewPaging::next()
{
    int page = std::min(m_current + 1, int(PageStore::MaxPages));
    // At or past the end, next stays on the last page: count 3 at page 3 gives 3, and count 0
    // gives page 1.
    if (page >= m_count)
        page = std::max(m_count, 1);
    m_current = page;
    return page;
}

int PreviewPaging::previous()
{
    m_current = std::max(m_current - 1, 1);
    return m_current;
}

int PreviewPaging::lastPrintedPage(int rangeLast, int pageCount)
{
    return std::min(rangeLast, pageCount);
}
