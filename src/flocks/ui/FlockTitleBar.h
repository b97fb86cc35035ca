#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The cream head row the flock dialogs open with: a large caption on the left, the logo on the right.
struct FlockTitleBar
{
    QWidget* widget;
    QLabel* caption;
    QLabel* logo; // named "Image1", where the branding puts the logo

    FlockTitleBar(QWidget* parent, const QString& captionText, const QString& captionName);
};

// Tahoma at a size in pixels, as the flock dialogs are laid out.
QFont flockPixelFont(int pixels);
