// Any bytes given to the advert picture's decoder: a picture the game can
// paint or a null image, and never a crash, a hang or a leak.
#include "platform/files/JpegDecode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage picture = decodeJpeg(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!picture.isNull() && picture.format() != QImage::Format_RGB32)
        std::abort();
    return 0;
}
