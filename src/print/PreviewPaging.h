#pragma once

#include <QString>

// The preview's page fields and page buttons: the page on the screen, the report's page count and
// which buttons may be pressed. Navigation stays within 1…5000 and, once the report has pages,
// within the page count. A button is enabled exactly when it leads somewhere, so a one-page report
// keeps both disabled however often PageUp or PageDown is pressed.
class PreviewPaging
{
public:
    // The empty preview: both fields 0, nothing to print.
    void showEmpty() { set(0, 0); }
    // A report just built or loaded: page 1 of `pageCount`.
    void showReport(int pageCount) { set(1, pageCount); }
    void set(int current, int count);

    // Both return the page to show now.
    int next();
    int previous();

    int current() const { return m_current; }
    int count() const { return m_count; }
    bool canGoBack() const { return m_current > 1; }
    bool canGoForward() const { return m_current < m_count; }
    // Print, PDF and save need at least one page.
    bool canPrint() const { return m_count > 0; }

    // What a page field shows: the number and one blank.
    static QString fieldText(int number) { return QString::number(number) + QLatin1Char(' '); }
    // The last page a print range really prints: never beyond the report.
    static int lastPrintedPage(int rangeLast, int pageCount);

private:
    int m_current = 0;
    int m_count = 0;
};
