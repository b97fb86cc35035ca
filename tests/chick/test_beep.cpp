// The window's beeps through a real sound server: a private PulseAudio with a null sink plays the
// player's tone as a stream of its own.
#include "chick/ui/BeepPlayer.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class BeepTest : public QObject
{
    Q_OBJECT

public:
    explicit BeepTest(bool serverRunning) : m_serverRunning(serverRunning) {}

private slots:
    void beepReachesTheSoundServer();

private:
    bool m_serverRunning;
};

void BeepTest::beepReachesTheSoundServer()
{
    if (!m_serverRunning)
        QSKIP("no PulseAudio to start");
    BeepPlayer player;
    QVERIFY(player.hasOutput());
    const auto streams = [] {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {"list", "short", "sink-inputs"});
        pactl.waitForFinished();
        return QString::fromLocal8Bit(pactl.readAllStandardOutput()).trimmed();
    };
    QVERIFY(streams().isEmpty());
    player.beep(1000, 500);
    QTest::qWait(150);
    // While the tone lasts, the server plays a stream into its sink.
    QVERIFY2(!streams().isEmpty(), "no stream reached the sound server");
}

int main(int argc, char* argv[])
{
    // The sound server must be up before Qt Multimedia first looks for devices.
    QTemporaryDir runtime;
    QProcess server;
    bool serverRunning = false;
    if (!QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
        const QString socket = runtime.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("HOME"), runtime.path());
        server.setProcessEnvironment(env);
        server.start(QStringLiteral("pulseaudio"),
                     {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
                      "--load=module-null-sink sink_name=korva",
                      "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        for (int i = 0; i < 100 && server.state() != QProcess::NotRunning && !QFile::exists(socket); ++i)
            QThread::msleep(50);
        serverRunning = QFile::exists(socket);
        qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        BeepTest test(serverRunning);
        status = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    server.waitForFinished();
    return status;
}

#include "test_beep.moc"
