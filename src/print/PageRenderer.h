#pragma once

#include "PageRecords.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <vector>

class PicturePool;
class QPainter;

// Draws a page's records on any painter: the preview's page image, a printer, a PDF. Page units
// become device pixels by FaktorX and FaktorY (cut, not rounded); font heights come from the
// device's own resolution, so texts have their true point size on every device.
class PageRenderer
{
public:
    explicit PageRenderer(const PicturePool& pictures);

    // No text is drawn larger than this: a letter of 1000 pt is already taller than an A4 sheet,
    // while a character no font has is drawn from a box image of the text's size, which at the
    // 65535 pt a page record can hold takes gigabytes.
    static constexpr int MaxPoints = 1000;

    double FaktorX = 1;
    double FaktorY = 1;
    int PixelsPerInch = 96;
    QString pageCount; // replaces "<anzahl>" and all that follows it
    int max = 0;       // replaces "<max>" and all that follows it

    void draw(QPainter& painter, const QString& page) const;
    void draw(QPainter& painter, const QList<PageRecords::Record>& records) const;

    void Printtext(QPainter& painter, int x, int y, int groesse, int FontStyle, const QString& FontName,
                   const QString& Text, const QString& Richtung, const QColor& Farbe) const;
    void PrintLine(QPainter& painter, int x1, int y1, int x2, int y2, int pen) const;
    void PrintRectangle(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& HFarbe,
                        const QColor& VFarbe, int Style) const;

    // A text with its placeholders filled.
    QString filled(const QString& text) const;
    // The font a text record asks for, sized for this device.
    QFont font(const QString& name, int points, int styleCode) const;
    int deviceX(int x) const { return int(x * FaktorX); }
    int deviceY(int y) const { return int(y * FaktorY); }

private:
    // A report draws thousands of texts in a handful of fonts: each font and its metrics on the
    // device are made once.
    struct DeviceFont
    {
        QString name;
        int points;
        int style;
        int pixelsPerInch;
        const QPaintDevice* device;
        int deviceDpi;
        QFont font;
        QFontMetrics metrics;
    };
    const DeviceFont& deviceFont(const QString& name, int points, int style,
                                 const QPaintDevice* device) const;

    const PicturePool& m_pictures;
    mutable std::vector<DeviceFont> m_fonts;
};
