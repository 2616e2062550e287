#include "BitmapFile.h"

#include <QImageReader>

#include <algorithm>
#include <limits>

namespace {
// Larger files are not read at all. The clouds are the background of a
// window no larger than a screen: 64 MB hold a picture of 4096 x 4096 in
// 32 bits or 5.5 K x 4 K in 24, and reading and decoding a bigger one would
// hold the window for most of a second. Qt refuses to decode pictures beyond
// its allocation limit anyway, and the picture of an uncompressed bitmap
// takes at least as many bytes as its file.
qint64 largestFile() {
    constexpr qint64 largestBackground = qint64{64} * 1024 * 1024;
    const qint64 qtLimit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return qtLimit > 0 ? std::min(qtLimit, largestBackground) : largestBackground;
}

quint32 littleEndian(const QByteArray& bytes, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}

// -2^31 included, which has no positive counterpart as an int.
quint64 magnitude(qint32 value) {
    return value < 0 ? quint64(-qint64(value)) : quint64(value);
}

// Qt's reader shows what it has of a file cut short; a bitmap whose pixels
// do not all lie in the file counts as unreadable here.
bool holdsAllItsPixels(const QByteArray& bytes) {
    constexpr qsizetype fileHeader = 14;
    if (bytes.size() < fileHeader + 12 || !bytes.startsWith("BM"))
        return false;
    const quint64 pixelsAt = littleEndian(bytes, 10, 4);
    const quint32 infoSize = littleEndian(bytes, fileHeader, 4);
    quint64 width = 0, height = 0, bitsPerPixel = 0, compression = 0, imageSize = 0;
    if (infoSize == 12) {  // the old OS/2 header
        width = littleEndian(bytes, fileHeader + 4, 2);
        height = littleEndian(bytes, fileHeader + 6, 2);
        bitsPerPixel = littleEndian(bytes, fileHeader + 10, 2);
    } else {
        if (bytes.size() < fileHeader + 40)
            return false;
        // Signed: a negative height stands for rows stored top down.
        width = magnitude(static_cast<qint32>(littleEndian(bytes, 18, 4)));
        height = magnitude(static_cast<qint32>(littleEndian(bytes, 22, 4)));
        bitsPerPixel = littleEndian(bytes, 28, 2);
        compression = littleEndian(bytes, 30, 4);
        imageSize = littleEndian(bytes, 34, 4);
    }
    constexpr quint32 uncompressed = 0, bitFields = 3;
    const quint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    if (rowBytes != 0 && height > std::numeric_limits<quint64>::max() / rowBytes)
        return false;
    const quint64 pixelBytes =
        compression == uncompressed || compression == bitFields ? rowBytes * height : imageSize;
    const auto size = static_cast<quint64>(bytes.size());
    return pixelsAt <= size && pixelBytes <= size - pixelsAt;  // a sum could wrap
}
}  // namespace

QImage decodeBitmap(const QByteArray& bytes) {
    if (!holdsAllItsPixels(bytes))
        return {};
    QImage picture;
    if (!picture.loadFromData(bytes, "BMP"))
        return {};
    // The clouds are a background: the colours as stored, drawn opaque, as
    // Windows shows a 32-bit bitmap whatever its fourth byte says.
    if (picture.hasAlphaChannel())
        picture = picture.convertToFormat(QImage::Format_RGB32);
    return picture;
}

QImage BitmapFile::read(const QString& path) {
    RegularFile file(path);
    if (!file.isOpen())
        return {};
    return last_.refresh(file, largestFile(), decodeBitmap);
}
