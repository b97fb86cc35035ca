/*
 * Looks up a distributor by code and applies it to one window. It sets the scale name and the
 * window caption, and loads the distributor's logo from the Logos folder of the program folder
 * into one or two labels, sized by the window's logo layout. apply passes to InfoDistributor,
 * which passes to loadpictures; a window built without a LogoWindow stops after the caption.
 */
#include "WindowBranding.h"

#include "core/Branding.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>

namespace {

// The unscaled picture of a logo label. It is kept beside the shown pixmap so that each new size
// is drawn from the original, not from an earlier scaled copy.
const char* const pictureProperty = "logoPicture";

QImage pictureOf(const QLabel& label)
{
    const QVariant kept = label.property(pictureProperty);
    // A label that carries no kept picture offers its current pixmap as the original.
    return kept.isValid() ? kept.value<QImage>() : label.pixmap().toImage();
}

void show(QLabel& label, const QImage& loaded, const LogoLayout& layout)
{
    // When nothing was loaded (no file wanted, or none readable), the kept original is redrawn at
    // the new layout; a label with no picture at all is only resized.
    const QImage picture = loaded.isNull() ? pictureOf(label) : loaded;
    label.setFixedSize(layout.box);
    if (picture.isNull())
        return;
    label.setProperty(pictureProperty, picture);
    label.setPixmap(QPixmap::fromImage(renderLogo(picture, layout)));
}

} // namespace

WindowBranding::WindowBranding(QWidget& form) : m_form(form) {}

WindowBranding::WindowBranding(QWidget& form, LogoWindow window, QLabel& Image1, QLabel* Image2)
    : m_form(form), m_window(window), m_image1(&Image1), m_image2(Image2)
{
}

void WindowBranding::apply(const QString& DistributorCode, QString& ScaleName, const QString& programFolder)
{
    InfoDistributor(CheckDistributor(DistributorCode), ScaleName, programFolder);
}

void WindowBranding::InfoDistributor(int number, QString& ScaleName, const QString& programFolder)
{
    const std::optional<Distributor> d = distributorAt(number);
    if (!d)
        return;
    // ScaleName and the caption change only for a known distributor; an unknown one leaves both as
    // they were.
    ScaleName = d->scaleName;
    m_form.setWindowTitle(brandedCaption(*d, programFileDate()));
    const QString pfad =
        QDir(programFolder).filePath(QStringLiteral("Logos/") + d->logoFolder) + QLatin1Char('/');
    loadpictures(number, pfad, d->logoFile);
}

void WindowBranding::loadpictures(int index, const QString& pfad, const QString& dateiname)
{
    if (!m_window)
        return;
    const std::optional<LogoLayout> layout = logoLayout(*m_window, index);
    if (!layout)
        return;
    // With loadFile false the file is not read, and each label redraws its kept picture instead.
    const QImage loaded = layout->loadFile ? QImage(pfad + dateiname) : QImage();
    show(*m_image1, loaded, *layout);
    // Both labels receive the same loaded image, and the second one only when the layout asks for
    // it and the label exists.
    if (layout->secondImage && m_image2)
        show(*m_image2, loaded, *layout);
}
