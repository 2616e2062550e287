#pragma once

#include "RegularFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a Windows bitmap into an opaque picture; anything else (empty,
// truncated, corrupt, another format) gives a null image.
QImage decodeBitmap(const QByteArray& bytes);

// Reads a Windows bitmap file. The file is looked at afresh at every call,
// so a changed or removed file is followed at once, but read and decoded
// only when it is another file or has changed since: an unchanged file gives
// the very same picture back (or the same refusal).
class BitmapFile {
public:
    QImage read(const QString& path);

private:
    MadeFromFile<QImage> last_;
};
