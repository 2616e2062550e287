// Any bytes as the cloud picture "Chmury.bmp": an opaque picture with pixels
// or a null image (the night sky stays), and never a crash, a hang or a leak.
#include "platform/files/BitmapFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage picture = decodeBitmap(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!picture.isNull() &&
        (picture.width() <= 0 || picture.height() <= 0 || picture.hasAlphaChannel()))
        std::abort();
    return 0;
}
