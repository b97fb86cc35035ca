/*
 * Queues beeps as generated samples and feeds them to one audio sink. beep() appends tone and
 * silence to a pending buffer and schedules playPending(), which starts the sink on a fresh buffer
 * only while the sink is not active. The sink's return to idle or stopped schedules the next
 * flush, so beeps asked for during playback follow it.
 */
#include "BeepPlayer.h"

#include "chick/ToneGenerator.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

BeepPlayer::BeepPlayer(QObject* parent) : QObject(parent)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(ToneGenerator::SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // Without 16-bit mono at the tone's rate no sink is created, and every later beep is dropped.
    if (!device.isFormatSupported(format))
        return;
    m_sampleRate = format.sampleRate();
    m_sink = new QAudioSink(device, format, this);
    connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            if (!m_pending.isEmpty())
                QTimer::singleShot(0, this, &BeepPlayer::playPending);
        }
    });
}

BeepPlayer::~BeepPlayer()
{
    if (m_sink)
        m_sink->stop();
}

void BeepPlayer::beep(int frequency, int milliseconds)
{
    if (!m_sink)
        return;
    // Beeps asked for at once follow each other with a short pause, as separate beeps do.
    m_pending += ToneGenerator::samples(frequency, milliseconds, m_sampleRate);
    // At 44100 Hz this is 1764 silent samples, a 40 ms pause.
    m_pending += QByteArray(m_sampleRate / 25 * int(sizeof(qint16)), '\0');
    if (!m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, this, &BeepPlayer::playPending);
    }
}

void BeepPlayer::playPending()
{
    m_flushQueued = false;
    // While the sink plays, the bytes stay pending; the stateChanged handler flushes them once it
    // is idle.
    if (!m_sink || m_pending.isEmpty() || m_sink->state() == QAudio::ActiveState)
        return;
    delete m_buffer;
    m_buffer = new QBuffer(this);
    m_buffer->setData(m_pending);
    m_pending.clear();
    m_buffer->open(QIODevice::ReadOnly);
    m_sink->start(m_buffer);
}
