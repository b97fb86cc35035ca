#pragma once

#include <QByteArray>
#include <QString>

// The debug traces of the read-out window: received bytes as hexadecimal with the telegram number
// before each STX that starts a telegram and a line break after each complete telegram; sent
// telegrams one per line. Kept to a bounded size, so a long session never grows without end. A
// saved received-bytes trace can be read back into bytes and replayed into the receiver.
class ByteTrace
{
public:
    static constexpr qsizetype Limit = 4 * 1024 * 1024;

    void received(quint8 byte, bool startsTelegram, int telegramNumber);
    void telegramComplete();
    void sent(int sentBytes, const QByteArray& telegram);
    void clear();

    const QString& receivedText() const { return m_received; }
    const QString& sentText() const { return m_sent; }

    // The bytes of a received-bytes trace (telegram numbers and line breaks are skipped).
    static QByteArray parse(const QString& trace);

private:
    static void keepBounded(QString& text);

    QString m_received;
    QString m_sent;
};
