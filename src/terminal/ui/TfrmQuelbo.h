#pragma once

#include "core/ProgramHome.h"
#include "terminal/TerminalLink.h"

#include <QTimer>
#include <QWidget>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The terminal tool's one window: what arrives as hex dump and as text, the port and line settings,
// and sending of typed text and files. The settings come from Quelbo2020.ini in the program home and
// go back there on "E&xit" only.
class TfrmQuelbo : public QWidget
{
    Q_OBJECT

public:
    // `ports` is the system's port list; not owned.
    TfrmQuelbo(const ProgramHome& home, SerialPortList& ports, QWidget* parent = nullptr);

    TerminalLink& link() { return m_link; }
    QString settingsFile() const;

private:
    void buildWindow();
    QGroupBox* buildSettingsGroup();
    void connectControls();
    void start();
    void fillPortList();
    void choosePort(const QString& name);
    // Error boxes carry the tool's own title.
    void showError(const QString& text);
    void loadSettings();
    void saveAndExit();

    void onTimer();
    void showLinkState();
    void appendLines(QPlainTextEdit* memo, const QStringList& lines);
    quint32 flagsOfBoxes() const;
    void showFlags(quint32 flags);
    void choosePortButton(int n);
    void sendString(TerminalLink::LineEnd end);
    void chooseFile();
    void sendFile();
    void togglePause();
    void clearMemos();

    ProgramHome m_home;
    TerminalLink m_link;
    QTimer m_timer;
    bool m_paused = false;
    // A port name typed into the list and not yet confirmed (Return, leaving the field).
    bool m_portTyped = false;

    QPlainTextEdit* memoHex = nullptr;
    QPlainTextEdit* memoText = nullptr;
    QComboBox* cbPort = nullptr;
    QComboBox* cbBaud = nullptr;
    QRadioButton* rb7Bit = nullptr;
    QRadioButton* rb8Bit = nullptr;
    QRadioButton* rbNoParity = nullptr;
    QRadioButton* rbEvenParity = nullptr;
    QRadioButton* rbOddParity = nullptr;
    QGroupBox* gbFlags = nullptr;
    std::array<QCheckBox*, 16> cbFlags{};
    QLabel* lblConnection = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblTicks = nullptr;
    std::array<QPushButton*, 8> btnCom{};
    QPushButton* btnPause = nullptr;
    QPushButton* btnCls = nullptr;
    QLineEdit* edString = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnCr = nullptr;
    QPushButton* btnCrLf = nullptr;
    QLineEdit* edDateiname = nullptr;
    QPushButton* btnAuswahl = nullptr;
    QPushButton* btnDateiSenden = nullptr;
    QPushButton* btnAufzeichnen = nullptr;
    QPushButton* btnExit = nullptr;
};
