#pragma once

#include "core/LogoLayout.h"

#include <QString>
#include <optional>

class QLabel;
class QWidget;

// Applies a distributor's branding to one window: the scale name, the window caption and, for the
// windows that show a logo, the logo picture. Built on the spot at each activation of the window.
class WindowBranding
{
public:
    // A window that takes only the caption.
    explicit WindowBranding(QWidget& form);
    // A window whose logo label `Image1` is sized and filled the `window` way; the main window
    // also hands in the upload panel's `Image2`.
    WindowBranding(QWidget& form, LogoWindow window, QLabel& Image1, QLabel* Image2 = nullptr);

    // The branding of the distributor `DistributorCode` names, with logos from the program home.
    void apply(const QString& DistributorCode, QString& ScaleName, const QString& programFolder);

    // Distributor place `number`; an empty place or any other number changes nothing.
    void InfoDistributor(int number, QString& ScaleName, const QString& programFolder);
    // Sizes the logo for distributor `index` and loads `pfad` + `dateiname` into it when the file
    // can be read; otherwise the label keeps its picture at the new size.
    void loadpictures(int index, const QString& pfad, const QString& dateiname);

private:
    QWidget& m_form;
    std::optional<LogoWindow> m_window;
    QLabel* m_image1 = nullptr;
    QLabel* m_image2 = nullptr;
};
