// A language source file as a translator edits it, read as the German list and as a translation.
// A malformed line is reported as an error naming the file and the line, never a crash.
#include "FuzzFile.h"
#include "LanguageSource.h"
#include "core/KorvaError.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzFile::write(QStringLiteral("xx.txt"), data, size);
    for (const bool german : {true, false}) {
        try {
            const LanguageSource source = LanguageSource::read(path, german);
            for (const LanguageSource::Text& text : source.texts()) {
                if (text.line < 1 ||
                    (german && !text.translation.isEmpty() && text.translation != text.german))
                    std::abort();
            }
        } catch (const KorvaError& error) {
            if (!error.message().contains(QStringLiteral("xx.txt:")))
                std::abort();
        }
    }
    return 0;
}
