#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <optional>

// The windows that show a distributor's logo; each sizes it its own way.
enum class LogoWindow { Main, Letterhead, FlockCheckIn, About };

// How a window shows the logo of one distributor.
struct LogoLayout
{
    QSize box;                 // width × height of the logo image
    bool proportional = false; // keeps the picture's aspect ratio; otherwise it fills the box
    bool centred = false;      // a proportional picture sits in the middle of the box, else top left
    bool loadFile = true;      // the about box keeps its built-in picture for the maker
    bool secondImage = false;  // the main window's upload panel shows the logo as well
};

// The layout of distributor `index` in `window`; nothing for an index without a logo.
std::optional<LogoLayout> logoLayout(LogoWindow window, int index);

// Where a picture of size `source` is drawn inside `box`. Proportional pictures are scaled up or
// down until they touch the box on two sides; an empty picture is drawn nowhere.
QRect logoRect(const QSize& box, const QSize& source, bool proportional, bool centred);

// `picture` drawn into an image of the layout's box, transparent where the picture leaves room.
QImage renderLogo(const QImage& picture, const LogoLayout& layout);
