#include "Output.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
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

void saveBytes(const QByteArray& bytes, const QString& path) {
    // QSaveFile leaves no half-written file behind when the disk fills up.
    QSaveFile file(path);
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
