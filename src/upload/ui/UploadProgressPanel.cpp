/*
 * Implements UploadProgress on a widget the caller supplies: the constructor lays out logo, close
 * button, spinner and bar inside it, and the overrides move the bar, show or hide the panel and
 * keep the event loop running during long uploads.
 */
#include "UploadProgressPanel.h"

#include "BusySpinner.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

UploadProgressPanel::UploadProgressPanel(QWidget& panel)
    : m_panel(panel), m_bar(new QProgressBar(&panel)), m_spinner(new BusySpinner(&panel)),
      m_close(new QPushButton(QStringLiteral("X"), &panel)), m_logo(new QLabel(&panel))
{
    m_bar->setObjectName(QStringLiteral("progressupload"));
    m_bar->setMinimumWidth(260);
    m_close->setObjectName(QStringLiteral("bitbcnclose"));
    m_close->setFixedSize(28, 28);
    m_logo->setObjectName(QStringLiteral("Image2"));
    auto* outer = new QHBoxLayout(&panel);
    outer->addWidget(m_logo);
    auto* column = new QVBoxLayout;
    outer->addLayout(column, 1);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(m_close);
    column->addLayout(top);
    auto* row = new QHBoxLayout;
    row->addWidget(m_spinner);
    row->addWidget(m_bar, 1);
    column->addLayout(row);
    panel.setAutoFillBackground(true);
    if (auto* frame = qobject_cast<QFrame*>(&panel))
        frame->setFrameShape(QFrame::StyledPanel);
    panel.adjustSize();
    QObject::connect(m_close, &QPushButton::clicked, &panel, [this] { hidePanel(); });
    // Started here, so working() waits 40 ms from construction before its first processEvents.
    m_sincePaint.start();
}

void UploadProgressPanel::setMaximum(int maximum)
{
    // A maximum below 1 becomes 1, so the range is never 0 to 0, which a QProgressBar shows as a
    // busy bar; with maximum 0, setFull still fills it.
    m_bar->setRange(0, qMax(maximum, 1));
    m_bar->setValue(0);
}

void UploadProgressPanel::setFull()
{
    m_bar->setValue(m_bar->maximum());
}

void UploadProgressPanel::showPanel()
{
    // Only a hidden panel is resized, shown, raised and centred in its parent; a visible one keeps
    // its place, but the spinner is started on every call.
    if (!m_panel.isVisible()) {
        m_panel.adjustSize(); // the logo may have come since the last time
        m_panel.show();
        m_panel.raise();
        if (QWidget* window = m_panel.parentWidget())
            m_panel.move((window->width() - m_panel.width()) / 2, (window->height() - m_panel.height()) / 2);
    }
    m_spinner->setAnimated(true);
}

void UploadProgressPanel::hidePanel()
{
    m_spinner->setAnimated(false);
    m_panel.hide();
}

void UploadProgressPanel::advance()
{
    m_bar->setValue(m_bar->value() + 1);
}

void UploadProgressPanel::working()
{
    // Painting after every single weight would cost more than the upload itself.
    if (m_sincePaint.elapsed() < 40)
        return;
    m_sincePaint.restart();
    // Lets queued paints, the spinner's timer and the close button run between weights, at most
    // once per 40 ms.
    QCoreApplication::processEvents();
}
