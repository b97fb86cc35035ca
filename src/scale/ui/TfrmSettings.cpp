/*
 * Builds the scale's settings dialog and turns its controls into scale commands sent over the
 * shared link, or into calls on the read-out flow's session. The constructor creates the form and
 * wires each button to one handler. load() fills the controls from a parameter block the scale
 * sent, and edited() reads the settable ones back, so sendParameters() writes what the dialog
 * shows. The six calibration and converter values are only displayed in labels; edited() does not
 * read them.
 */
#include "TfrmSettings.h"

#include "scale/ParameterForm.h"
#include "scale/ReadoutFlow.h"
#include "scale/ScaleLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>

namespace {

// Applies the time-zone rule whenever a key is released in the field.
class TimezoneKeyFilter : public QObject
{
public:
    using QObject::QObject;
    // Must be installed only on a QLineEdit, because the watched object is cast without a check.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The field is checked on release rather than on press, so the edit has already applied
        // the keystroke and the rule sees the new text.
        if (event->type() == QEvent::KeyRelease) {
            auto* edit = static_cast<QLineEdit*>(watched);
            const QString kept = ParameterForm::timezoneAfterKey(edit->text());
            if (kept != edit->text())
                edit->setText(kept);
        }
        // Returning false lets every event, key releases included, go on to the line edit as
        // usual.
        return false;
    }
};

} // namespace

TfrmSettings::TfrmSettings(ReadoutFlow& flow, ScaleLink& link, QWidget* parent)
    : QDialog(parent), m_flow(flow), m_link(link)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Einstellungen Waage"));
    auto* grid = new QGridLayout(this);
    auto* form = new QFormLayout;

    cbAbweichung = new QComboBox(this);
    // Item data holds the plain percentage, 1 to 20, which load() looks up and edited() sends;
    // index 0 is 1%.
    for (int percent = 1; percent <= 20; ++percent)
        cbAbweichung->addItem(QStringLiteral("%1%").arg(percent), percent);
    cbAbweichung->setCurrentIndex(0);
    // The validator accepts only digits, or an empty field; it is parented to the edit, so it is
    // deleted with it.
    const auto digits = [this](int max) {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(max);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
        return edit;
    };
    // Four digits cap the value at 9999, which fits the 16-bit field in edited(); two digits cap
    // the timeout at 99, which fits 8 bits.
    edMindGew = digits(4);
    edTimeout = digits(2);
    chbBeep = new QCheckBox(QStringLiteral("Stabilität Beep"), this);
    cbBetriebsart = new QComboBox(this);
    cbBetriebsart->addItems({QStringLiteral("0: normal"), QStringLiteral("1: Flash")});
    cbDebugMode = new QComboBox(this);
    cbDebugMode->addItems({QStringLiteral("0 | Deaktiviert"), QStringLiteral("1 | Normal")});
    cbZwangstara = new QComboBox(this);
    cbZwangstara->addItems(
        {QStringLiteral("kein Tara"), QStringLiteral("Tara Abfrage"), QStringLiteral("Tara automatisch")});
    form->addRow(QStringLiteral("Abweichung"), cbAbweichung);
    form->addRow(QStringLiteral("Mindestgewicht"), edMindGew);
    form->addRow(QStringLiteral("Timeout"), edTimeout);
    form->addRow(QString(), chbBeep);
    form->addRow(QStringLiteral("Betriebsart"), cbBetriebsart);
    form->addRow(QStringLiteral("DebugMode"), cbDebugMode);
    form->addRow(QStringLiteral("Zwangstara"), cbZwangstara);
    // These captions are in the same order as the values array in load(), so m_values[i] always
    // shows value i.
    const char* valueCaptions[] = {"KalXMin:", "KalXMax:", "KalYMin:", "KalYMax:", "AD 1 kg:", "AD Tara:"};
    for (int i = 0; i < 6; ++i) {
        m_values[i] = new QLabel(this);
        form->addRow(QString::fromLatin1(valueCaptions[i]), m_values[i]);
    }
    edSN = new QLineEdit(this);
    edSN->setObjectName(QStringLiteral("edSN"));
    // Starts with the session's current clock zone, not with anything from a parameter block.
    edTimezone = new QLineEdit(QString::number(m_flow.session().clockZone), this);
    edTimezone->setObjectName(QStringLiteral("edTimezone"));
    // The filter is parented to the edit, so it is deleted together with it.
    edTimezone->installEventFilter(new TimezoneKeyFilter(edTimezone));
    form->addRow(QStringLiteral("Seriennummer"), edSN);
    form->addRow(QStringLiteral("Zeitzone"), edTimezone);
    grid->addLayout(form, 0, 0, 1, 2);

    // Captures grid by reference, which is safe only because it is called within this constructor.
    const auto button = [&](const QString& caption, int row, int column, auto handler) {
        auto* b = new QPushButton(caption, this);
        connect(b, &QPushButton::clicked, this, handler);
        grid->addWidget(b, row, column);
    };
    button(QStringLiteral("Daten ändern"), 1, 0, [this] { sendParameters(); });
    button(QStringLiteral("Uhrzeit auslesen"), 2, 0, [this] { readClock(); });
    button(QStringLiteral("Uhrzeit setzen"), 2, 1, [this] { setClock(); });
    button(QStringLiteral("Seriennummer Lesen"), 3, 0, [this] { readSerialNumber(); });
    button(QStringLiteral("Seriennummer schreiben"), 3, 1, [this] { writeSerialNumber(); });
    // The doubled ampersand shows a single '&' instead of marking a shortcut key.
    button(QStringLiteral("SN Schreiben && BT INIT"), 4, 0, [this] { writeSerialNumberAndInitBluetooth(); });
    auto* bluetooth = new QToolButton(this);
    bluetooth->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    bluetooth->setToolTip(QStringLiteral("Bluetooth"));
    connect(bluetooth, &QToolButton::clicked, this,
            [this] { m_link.send_command(ScaleCommand::initBluetooth()); });
    grid->addWidget(bluetooth, 4, 1);
}

void TfrmSettings::load(const ScaleParameters& p)
{
    const quint32 values[] = {p.kalXMin, p.kalXMax, p.kalYMin, p.kalYMax, p.ad1kg, p.adTara};
    for (int i = 0; i < 6; ++i)
        m_values[i]->setText(QString::number(values[i]));
    // A deviation outside 1 to 20 is not found, and the combo box keeps its previous choice.
    const int deviation = cbAbweichung->findData(int(p.abweichung));
    if (deviation >= 0)
        cbAbweichung->setCurrentIndex(deviation);
    edMindGew->setText(QString::number(p.mindestgewicht));
    edTimeout->setText(QString::number(p.timeout));
    chbBeep->setChecked(p.beep != 0);
    // An index past the list, for example a Betriebsart of 5 with two entries, falls back to the
    // first entry.
    cbBetriebsart->setCurrentIndex(p.betriebsart < cbBetriebsart->count() ? p.betriebsart : 0);
    cbDebugMode->setCurrentIndex(p.debugMode < cbDebugMode->count() ? p.debugMode : 0);
    cbZwangstara->setCurrentIndex(p.zwangstara < cbZwangstara->count() ? p.zwangstara : 0);
    edSN->setText(m_flow.serialNumber());
}

ScaleParameters TfrmSettings::edited() const
{
    ScaleParameters p;
    p.abweichung = quint8(cbAbweichung->currentData().toInt());
    // An empty field gives 0, because toUInt returns 0 for text it cannot parse.
    p.timeout = quint8(edTimeout->text().toUInt());
    p.betriebsart = quint8(cbBetriebsart->currentIndex());
    p.beep = chbBeep->isChecked() ? 1 : 0;
    p.debugMode = quint8(cbDebugMode->currentIndex());
    p.zwangstara = quint8(cbZwangstara->currentIndex());
    p.mindestgewicht = quint16(edMindGew->text().toUInt());
    return p;
}

void TfrmSettings::sendParameters()
{
    m_link.send_command(ScaleCommand::writeParameters(edited()));
}

void TfrmSettings::readClock()
{
    m_link.send_command(ScaleCommand::readClockWithCode());
}

void TfrmSettings::setClock()
{
    // An empty field sets zone 0 rather than failing.
    m_flow.session().setClock(edTimezone->text().toInt());
}

void TfrmSettings::readSerialNumber()
{
    // The field shows whatever the flow's serial number holds right after ReadSN() returns.
    edSN->clear();
    m_flow.session().ReadSN();
    edSN->setText(m_flow.serialNumber());
}

void TfrmSettings::writeSerialNumber()
{
    m_link.send_command(ScaleCommand::writeSerial(edSN->text().toLatin1()));
}

void TfrmSettings::writeSerialNumberAndInitBluetooth()
{
    writeSerialNumber();
    // A local loop runs for 100 ms and then quits. Events are delivered during this pause and by
    // processEvents(), so serialWritten() sees any state they updated.
    QEventLoop pause;
    QTimer::singleShot(100, &pause, &QEventLoop::quit);
    pause.exec();
    QCoreApplication::processEvents();
    // Bluetooth is initialised only when the session reports the serial number as written;
    // otherwise nothing more is sent.
    if (m_flow.session().serialWritten())
        m_link.send_command(ScaleCommand::initBluetooth());
}
