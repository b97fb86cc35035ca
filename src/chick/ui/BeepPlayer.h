#pragma once

#include <QByteArray>
#include <QObject>

class QAudioSink;
class QBuffer;

// Plays the window's beeps one after the other through the default audio output. Without an output
// (no sound server, no device) beeps are dropped silently.
class BeepPlayer : public QObject
{
    Q_OBJECT

public:
    explicit BeepPlayer(QObject* parent = nullptr);
    ~BeepPlayer() override;

    void beep(int frequency, int milliseconds);
    bool hasOutput() const { return m_sink != nullptr; }

private:
    void playPending();

    QAudioSink* m_sink = nullptr;
    QBuffer* m_buffer = nullptr;
    QByteArray m_pending;
    int m_sampleRate = 0;
    bool m_flushQueued = false;
};
