#pragma once

#include <QTimer>
#include <QWidget>

// The turning busy picture of the upload panel, painted rather than loaded from an animation file.
class BusySpinner : public QWidget
{
    Q_OBJECT

public:
    explicit BusySpinner(QWidget* parent = nullptr);

    void setAnimated(bool on);
    bool animated() const { return m_timer.isActive(); }
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QTimer m_timer;
    int m_step = 0;
};
