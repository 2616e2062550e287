#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a Windows bitmap; anything else (empty, truncated, corrupt, another
// format) gives a null image.
QImage decodeBitmap(const QByteArray& bytes);

// Reads a Windows bitmap file afresh at every call, so a changed or removed
// file is followed at once, but decodes it only when its bytes differ from
// the last read: an unchanged file gives the very same picture back.
class BitmapFile {
public:
    QImage read(const QString& path);

private:
    QByteArray lastBytes_;
    QImage lastPicture_;
};
