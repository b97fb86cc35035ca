// A byte stream from the serial line through the telegram receiver. Besides not crashing, every
// payload it delivers must have stood in the stream, in order, as one whole, correctly framed
// telegram within the bytes fed so far (one found again inside the bytes a false frame held is
// delivered when that frame fails, after its own end), and the delivered telegrams alone must read
// back as the same payloads.
#include "scale/Telegram.h"

#include <QList>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> payloads;
    qsizetype fed = 0;
    qsizetype searchFrom = 0;
    TelegramReceiver receiver([&](const QByteArray& payload) {
        const QByteArray telegram = Telegram::frame(payload);
        const qsizetype at = telegram.isEmpty() ? -1 : stream.left(fed).indexOf(telegram, searchFrom);
        if (at < 0)
            std::abort();
        searchFrom = at + 1;
        payloads.append(payload);
    });
    for (const char byte : stream) {
        ++fed;
        receiver.feed(quint8(byte));
        if (receiver.com_var() < 0 || receiver.com_var() > 3)
            std::abort();
    }

    QByteArray again;
    for (const QByteArray& payload : payloads)
        again += Telegram::frame(payload);
    QList<QByteArray> reread;
    TelegramReceiver second([&](const QByteArray& payload) { reread.append(payload); });
    for (const char byte : again)
        second.feed(quint8(byte));
    if (reread != payloads || second.com_var() != 0)
        std::abort();
    return 0;
}
