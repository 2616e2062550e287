#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a JPEG with libjpeg. Any decoding error (empty, truncated, corrupt
// or not a JPEG at all) gives a null image; the process never exits or
// hangs on bad input.
QImage decodeJpeg(const QByteArray& data);
