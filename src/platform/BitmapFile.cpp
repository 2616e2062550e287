#include "BitmapFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <limits>

namespace {
// Larger files are not read at all: Qt refuses to decode pictures of this
// size anyway.
constexpr qint64 largestFile = 256 * 1024 * 1024;
}  // namespace

namespace {
quint32 littleEndian(const QByteArray& bytes, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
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
        width = static_cast<quint64>(std::abs(static_cast<qint32>(littleEndian(bytes, 18, 4))));
        height = static_cast<quint64>(std::abs(static_cast<qint32>(littleEndian(bytes, 22, 4))));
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
    return pixelsAt + pixelBytes <= static_cast<quint64>(bytes.size());
}
}  // namespace

QImage decodeBitmap(const QByteArray& bytes) {
    if (!holdsAllItsPixels(bytes))
        return {};
    QImage picture;
    if (!picture.loadFromData(bytes, "BMP"))
        return {};
    return picture;
}

QImage BitmapFile::read(const QString& path) {
    // Only a regular file: opening a pipe or a device could block the game.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestFile)
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes != lastBytes_ || lastBytes_.isNull()) {
        lastPicture_ = decodeBitmap(bytes);
        lastBytes_ = bytes;
    }
    return lastPicture_;
}
