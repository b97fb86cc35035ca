// One payload from the scale through every answer parser. A parser that accepts the payload must
// have found everything it decodes inside it.
#include "scale/ScaleProtocol.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray payload(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto serial = ScaleAnswer::serialNumber(payload)) {
        if (serial->size() < 4 || payload.mid(3, serial->size()) != *serial)
            std::abort();
    }
    if (const auto clock = ScaleAnswer::clock(payload)) {
        if (clock->utc != ScaleAnswer::be32(payload, 2))
            std::abort();
    }
    if (const auto records = ScaleAnswer::seriesRecords(payload)) {
        if (payload.size() < 3 + records->size() * 16 || records->size() != quint8(payload[2]))
            std::abort();
    }
    if (const auto parameters = ScaleAnswer::parameters(payload)) {
        if (parameters->mindestgewicht != ScaleAnswer::be16(payload, 25))
            std::abort();
    }
    if (const auto page = ScaleAnswer::page(payload)) {
        if (page->data.size() != 128 || page->address > 0xFFFFFF)
            std::abort();
    }
    return 0;
}
