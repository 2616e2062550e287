#pragma once

#include <QByteArray>
#include <QImage>

// Compresses an image with libjpeg into a baseline JPEG (quality 0 to 100).
// Throws GeneratorError when libjpeg reports an error.
QByteArray encodeJpeg(const QImage& image, int quality);
