#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QVector>

// The pages of the current report: up to 5000 page strings of drawing records, the page the
// builder is filling, the total page count for "<max>" and the orientation. The store-mode
// primitives append one record each to a page.
class PageStore
{
public:
    static constexpr int MaxPages = 5000;

    PageStore();

    // Page numbers run from 1; numbers outside 1…5000 read as an empty page and write nothing.
    const QString& page(int number) const;
    void setPage(int number, const QString& records);
    void clearPage(int number);

    void Printtext(int seite, int x, int y, int groesse, int FontStyle, const QString& FontName,
                   const QString& Text, const QString& Richtung, const QColor& Farbe);
    void PrintLine(int seite, int x1, int y1, int x2, int y2, int pen);
    void PrintRectangle(int seite, int x1, int y1, int x2, int y2, const QColor& HFarbe, const QColor& VFarbe,
                        int Style);
    void Logo(int seite, int bild, int x1, int y1, int x2, int y2);

    int seite = 1;                                // the page being filled
    int max = 0;                                  // replaces "<max>" when a page is drawn
    QString ausrichtung = QStringLiteral("Hoch"); // "Hoch" portrait, "Quer" landscape

    bool landscape() const { return ausrichtung == QStringLiteral("Quer"); }
    // Page size in page units: 695 × 983 portrait, 983 × 695 landscape (A4).
    QSize pageSize() const;

private:
    void append(int number, const QString& record);

    QVector<QString> m_pages;
};
