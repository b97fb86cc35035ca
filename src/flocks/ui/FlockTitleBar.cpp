/*
 * Builds the cream title row of the flock dialogs: a caption in 29-pixel Tahoma that takes the
 * free width, with a logo label beside it. Also supplies the pixel-sized Tahoma font the dialogs
 * use.
 */
#include "FlockTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

QFont flockPixelFont(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

FlockTitleBar::FlockTitleBar(QWidget* parent, const QString& captionText, const QString& captionName)
    : widget(new QWidget(parent))
{
    widget->setAutoFillBackground(true);
    QPalette cream = widget->palette();
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    widget->setPalette(cream);
    auto* row = new QHBoxLayout(widget);
    caption = new QLabel(captionText, widget);
    caption->setObjectName(captionName);
    caption->setFont(flockPixelFont(29));
    logo = new QLabel(widget);
    logo->setObjectName(QStringLiteral("Image1"));
    row->addWidget(caption, 1);
    row->addWidget(logo);
}
