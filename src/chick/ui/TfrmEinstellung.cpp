/*
 * Builds the settings dialog by hand and binds it to the chick window's session. Each showing
 * reloads the stored stability and port and selects the matching list entry. Choosing a port runs
 * a live test through the session while a nested event loop waits. Speichern checks the stability,
 * restarts the weighing filter when it changed, writes both settings and switches the session to
 * the stored port. Öffnen only loads a picture into the logo label.
 */
#include "TfrmEinstellung.h"

#include "chick/ChickSession.h"
#include "data/Tdm.h"

#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

TfrmEinstellung::TfrmEinstellung(Tdm& dm, ChickSession& session, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("frmEinstellung"));
    setFont(QFont(QStringLiteral("Tahoma"), 10));
    const auto label = [this](const QString& name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    // Buttons are not auto-default, so Enter in the stability field does not press Speichern or
    // Abbrechen.
    const auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    lblGeschwindigkeit = label(QStringLiteral("lblGeschwindigkeit"));
    lblStabil = label(QStringLiteral("lblStabil"));
    editstabilspeed = new QLineEdit(this);
    editstabilspeed->setObjectName(QStringLiteral("editstabilspeed"));
    // Two digits at most, so 33 to 99 can still be typed and are rejected by Speichern.
    editstabilspeed->setMaxLength(2);
    editstabilspeed->setFixedWidth(48);
    // Only digits get into the field; every other key is swallowed.
    editstabilspeed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), editstabilspeed));
    lblComport = label(QStringLiteral("lblComport"));
    cbPorts = new QComboBox(this);
    cbPorts->setObjectName(QStringLiteral("cbPorts"));
    btnRefresh = button(QStringLiteral("btnRefresh"), QStringLiteral("↻"));
    lblSuche = label(QStringLiteral("lblSuche"));
    lblVersuch = label(QStringLiteral("lblVersuch"));
    lblLetzter = label(QStringLiteral("lblLetzter"));
    btnSpeichern = button(QStringLiteral("btnSpeichern"), QStringLiteral("Speichern"));
    btnAbbrechen = button(QStringLiteral("btnAbbrechen"), QStringLiteral("Abbrechen"));
    btnOeffnen = button(QStringLiteral("btnOeffnen"), QStringLiteral("Öffnen"));
    Logo = label(QStringLiteral("Logo"));
    Logo->setFrameShape(QFrame::Box);
    Logo->setFixedSize(200, 120);
    Logo->setScaledContents(true);

    auto* grid = new QGridLayout;
    grid->addWidget(lblStabil, 0, 0);
    grid->addWidget(editstabilspeed, 0, 1);
    grid->addWidget(lblGeschwindigkeit, 0, 2);
    grid->addWidget(lblComport, 1, 0);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(cbPorts, 1);
    portRow->addWidget(btnRefresh);
    grid->addLayout(portRow, 1, 1, 1, 2);
    grid->addWidget(lblSuche, 2, 0, 1, 3);
    grid->addWidget(lblVersuch, 3, 0, 1, 3);
    grid->addWidget(lblLetzter, 4, 0, 1, 3);
    auto* logoColumn = new QVBoxLayout;
    logoColumn->addWidget(Logo);
    logoColumn->addWidget(btnOeffnen);
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(logoColumn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSpeichern);
    buttons->addWidget(btnAbbrechen);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(buttons);

    // Refresh rebuilds the list and selects the first port without testing it; only activated,
    // which comes from a user choice, starts a test.
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        fillPorts();
        if (cbPorts->count() > 0)
            cbPorts->setCurrentIndex(0);
    });
    connect(cbPorts, &QComboBox::activated, this, &TfrmEinstellung::testSelectedPort);
    connect(btnSpeichern, &QPushButton::clicked, this, &TfrmEinstellung::SpeichernClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOeffnen, &QPushButton::clicked, this, &TfrmEinstellung::OeffnenClick);
}

QString TfrmEinstellung::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void TfrmEinstellung::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Every showing starts from the session's stored values, dropping unsaved edits and ports
    // tested in an earlier showing.
    m_stability = m_session.storedStability();
    m_port = m_session.storedPort();
    setWindowTitle(tr(QStringLiteral("Einstellung")) + QStringLiteral(" - Korva"));
    editstabilspeed->setText(QString::number(m_stability));
    lblGeschwindigkeit->setText(tr(QStringLiteral("Geschwindigkeit von 0-32")));
    lblStabil->setText(tr(QStringLiteral("Stabilitätskonstante")));
    lblSuche->setText(tr(QStringLiteral("Comportsuche")));
    btnAbbrechen->setText(tr(QStringLiteral("Abbrechen")));
    btnSpeichern->setText(tr(QStringLiteral("Speichern")));
    btnOeffnen->setText(tr(QStringLiteral("Öffnen")));
    lblComport->setText(tr(QStringLiteral("Comport")));
    lblVersuch->clear();
    lblLetzter->clear();
    fillPorts();
    // Ports are listed as COM plus their number; if the stored port is not listed, the first entry
    // is selected, or none when the list is empty.
    const int configured = cbPorts->findText(QStringLiteral("COM%1").arg(m_port));
    cbPorts->setCurrentIndex(configured >= 0 ? configured : (cbPorts->count() > 0 ? 0 : -1));
    // The last good port is shown only when the receiver reports data or has received a line since
    // the port was opened.
    if (m_session.receiver().dataFlag() || m_session.receiver().linesSinceOpen() > 0)
        showLastGoodPort(m_port);
}

void TfrmEinstellung::fillPorts()
{
    cbPorts->clear();
    // The port list is rescanned on every call, so a balance connected later appears.
    m_session.ports().refresh();
    cbPorts->addItems(m_session.ports().names());
}

void TfrmEinstellung::showLastGoodPort(int port)
{
    lblLetzter->setText(tr(QStringLiteral("Letzer richtiger Comport")) + QStringLiteral(": ") +
                        QString::number(port));
}

void TfrmEinstellung::testSelectedPort()
{
    // The wait below runs a nested event loop, in which another activated signal could arrive; the
    // flag drops it until the running test ends.
    if (m_testing)
        return;
    m_testing = true;
    const int port = SerialPortList::portNumberOf(cbPorts->currentText());
    // Waits without blocking the window: the session's timer keeps ticking and the labels repaint
    // while the loop runs.
    const auto wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // The callback reports each attempt: a pass names the port as the last good one, a failure
    // shows the attempts left; m_port changes only when the test found the balance.
    const bool found = m_session.testPort(port, wait, [this, port](bool passed, int left) {
        if (passed) {
            lblSuche->setText(tr(QStringLiteral("Comport: richtig")));
            showLastGoodPort(port);
        } else {
            lblSuche->setText(tr(QStringLiteral("Comport: falsch")));
            lblVersuch->setText(tr(QStringLiteral("Versuch")) + QStringLiteral(": ") + QString::number(left));
        }
    });
    if (found)
        m_port = port;
    m_testing = false;
}

void TfrmEinstellung::SpeichernClick()
{
    const QString field = editstabilspeed->text();
    bool ok = false;
    const int n = field.toInt(&ok);
    // Empty text fails toInt and the validator keeps out signs, so a value that passes lies in
    // 0…32; on a wrong value the dialog stays open.
    if (!ok || n > 32) {
        m_dm.dialogs().MyMessageDlgOK(tr(QStringLiteral("Geschwindigkeit von 0-32")), MsgType::Warning);
        return;
    }
    // The filter restarts only for a changed N, so saving with the same value does not start the
    // count anew.
    if (n != m_stability)
        m_session.weighing().requestStabilityReset(n);
    const int port = SerialPortList::portNumberOf(cbPorts->currentText());
    // The stability is written as typed and the port taken from the current entry; both are then
    // read back from the session, so the dialog holds what was stored.
    m_session.writeSettings(QString::number(n), port);
    m_stability = m_session.storedStability();
    m_port = m_session.storedPort();
    // The session moves to the stored port, whichever port was tested last.
    m_session.switchPort(m_port);
    accept();
}

void TfrmEinstellung::OeffnenClick()
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::OpenFile;
    request.title = tr(QStringLiteral("Öffnen"));
    request.filter = QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.gif)");
    const QString file = DialogService::instance().askFileName(request);
    // A cancelled file dialog gives an empty name and leaves the logo as it is; a file that cannot
    // be read gives a null image and is ignored too.
    if (file.isEmpty())
        return;
    const QImage picture = QImageReader(file).read();
    if (!picture.isNull())
        Logo->setPixmap(QPixmap::fromImage(picture));
}
