#pragma once

#include "upload/UploadProgress.h"

#include <QElapsedTimer>

class BusySpinner;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// Fills the main window's floating upload panel: the progress bar `progressupload`, the busy
// picture, the distributor's logo and the close button `bitbcnclose`, which stops the picture and hides the
// panel.
class UploadProgressPanel : public UploadProgress
{
public:
    explicit UploadProgressPanel(QWidget& panel);

    void setMaximum(int maximum) override;
    void setFull() override;
    void showPanel() override;
    void hidePanel() override;
    void advance() override;
    void working() override;

    QProgressBar& bar() { return *m_bar; }
    BusySpinner& spinner() { return *m_spinner; }
    QPushButton& closeButton() { return *m_close; }
    // `Image2`: the distributor's logo, filled by the main window's branding.
    QLabel& logo() { return *m_logo; }

private:
    QWidget& m_panel;
    QProgressBar* m_bar;
    BusySpinner* m_spinner;
    QPushButton* m_close;
    QLabel* m_logo;
    QElapsedTimer m_sincePaint;
};
