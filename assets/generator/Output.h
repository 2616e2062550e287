#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <stdexcept>

// Any file that cannot be read or written stops the generator with this.
class GeneratorError : public std::runtime_error {
public:
    explicit GeneratorError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Joins a folder and a file name.
QString outputPath(const QString& folder, const QString& fileName);

// format is a Qt image format name ("PNG", "BMP").
void saveImage(const QImage& image, const QString& path, const char* format);
// The same pixels with a colour table: an opaque picture of at most 256
// colours stores smaller this way and decodes several times faster.
QImage withExactPalette(const QImage& image);
void saveBytes(const QByteArray& bytes, const QString& path);
void copyFile(const QString& from, const QString& to);
QByteArray readFile(const QString& path);
