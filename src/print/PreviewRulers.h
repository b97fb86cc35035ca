#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <array>

// The preview's two rulers (`LinealOben` along x, `LinealLinks` along y) in page units or
// centimetres, their markers under the mouse, and the position texts of the status bar. A ruler
// is as long as the page image and is drawn 1:1, so ruler pixel n is page unit n.
class PreviewRulers
{
public:
    static constexpr int Thickness = 23;
    static inline const QColor Grey{128, 128, 128};

    enum class Axis { X, Y };

    struct Tick
    {
        double position = 0;    // page units from the ruler's start
        bool shortLine = false; // from 8 to thickness − 8
        bool longLine = false;  // from 6 to thickness − 6
        QString label;          // empty: no label
    };

    // Every tick of one ruler for an orientation and the unit "cm" or "pix" (anything but "pix"
    // counts as centimetres, one tick per 2.5 mm).
    static QList<Tick> ticks(Axis axis, bool landscape, const QString& einheit);
    // " X: 14.84 cm" or " Y: 250 Pixel", with the system's decimal separator.
    static QString statusText(Axis axis, int coordinate, bool landscape, const QString& einheit);

    // Draws both rulers and forgets the markers.
    void Lineal(bool landscape, const QString& einheit);
    // Moves both markers to a point of the sheet: the pixels under the old marker come back, the
    // new marker shows inverted (grey becomes white, everything else black).
    void LinealZeichnen(int x, int y);

    const QImage& oben() const { return m_oben; }
    const QImage& links() const { return m_links; }

private:
    static constexpr int Saved = 16;

    QImage m_oben;
    QImage m_links;
    int m_moveTempX = 1;
    int m_moveTempY = 1;
    std::array<QRgb, Saved> m_linieX{};
    std::array<QRgb, Saved> m_linieY{};
};
