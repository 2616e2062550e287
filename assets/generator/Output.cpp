/*
 * Moves pictures and bytes between memory and disk, and turns a failed open or write into a
 * GeneratorError carrying the path and Qt's reason. copyFile chains readFile and saveBytes, so a
 * copied file passes through memory whole. withExactPalette touches no file; it prepares an image
 * for saving.
 */
#include "Output.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageWriter>
#include <QList>
#include <QSaveFile>

QString outputPath(const QString& folder, const QString& fileName) {
    return QDir(folder).filePath(fileName);
}

void saveImage(const QImage& image, const QString& path, const char* format) {
    QImageWriter writer(path, format);
    if (!writer.write(image)) {
        throw GeneratorError(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
    }
}

QImage withExactPalette(const QImage& image) {
    // RGB32 gives every pixel the same opaque alpha, so equal colours compare as equal QRgb
    // values.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> colours;
    QHash<QRgb, int> indexOf;
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* to = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            auto found = indexOf.constFind(from[x]);
            if (found == indexOf.constEnd()) {
                // Indices follow first appearance, 0 to 255, and fit a uchar; the 257th distinct
                // colour throws rather than being approximated.
                if (colours.size() == 256)
                    throw GeneratorError(QStringLiteral("more than 256 colours for a palette"));
                found = indexOf.insert(from[x], int(colours.size()));
                colours.append(from[x]);
            }
            to[x] = uchar(*found);
        }
    }
    indexed.setColorTable(colours);
    return indexed;
}

void saveBytes(const QByteArray& bytes, const QString& path) {
    // QSaveFile leaves no half-written file behind when the disk fills up.
    QSaveFile file(path);
    // The checks run in order and stop at the first failure. Only commit puts the new contents at
    // the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw GeneratorError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw GeneratorError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    return file.readAll();
}

void copyFile(const QString& from, const QString& to) {
    saveBytes(readFile(from), to);
}
