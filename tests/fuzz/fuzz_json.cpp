// Fuzzes the JSON reader and the reading of the cloud service's answers: nothing may crash, leak
// or raise anything but KorvaError, and the text form is a fixed point after one round.
#include "core/KorvaError.h"
#include "upload/tmyjson.h"
#include "upload/tmyjsonlist.h"

#include <cstdint>
#include <cstdlib>

namespace {

void readAnswer(const tmyjson& answer)
{
    // What the upload and the device registration read from an answer.
    for (const char* key : {"Result", "LastID", "error", "Error", "success"}) {
        const QString k = QString::fromLatin1(key);
        try {
            answer.getInteger(k);
        } catch (const KorvaError&) {
        }
        try {
            answer.getString(k);
        } catch (const KorvaError&) {
        }
        try {
            answer.getBoolean(k);
        } catch (const KorvaError&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        tmyjson doc(text);
        readAnswer(doc);
        for (const QString& key : doc.getKeys()) {
            QString s;
            qint64 i = 0;
            double d = 0;
            bool b = false;
            doc.tryGetString(key, s);
            doc.tryGetInteger(key, i);
            doc.tryGetDouble(key, d);
            doc.tryGetBoolean(key, b);
            tmyjson sub;
            doc.tryGetJson(key, sub);
            tmyjsonlist list;
            if (doc.tryGetList(key, list))
                for (int n = 0; n < list.Count(); ++n)
                    try {
                        readAnswer(list.item(n));
                    } catch (const KorvaError&) {
                    }
        }
        const QString once = doc.ToString();
        const QString twice = tmyjson(once).ToString();
        if (tmyjson(twice).ToString() != twice)
            std::abort();
        doc.updateString(QStringLiteral("Result"), text);
        doc.Clone();
    } catch (const KorvaError&) {
    }
    return 0;
}
