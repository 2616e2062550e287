// The reader of the cloud picture: which Windows bitmaps it takes, and that a
// file cut short is refused even where the rest of a row would do.
#include "Fixture.h"
#include "platform/files/BitmapFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {
template <typename T>
void append(QByteArray& out, T value) {
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

QByteArray fileHeader(quint32 fileSize, quint32 pixelsAt) {
    QByteArray header("BM");
    append<quint32>(header, fileSize);
    append<quint32>(header, 0);
    append<quint32>(header, pixelsAt);
    return header;
}

// 24 bits, each row padded to whole 4-byte words, bottom row first.
QByteArray rowsOf(const QColor& colour, int width, int height) {
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            rows.append(char(colour.blue()))
                .append(char(colour.green()))
                .append(char(colour.red()));
        rows.append(QByteArray((4 - width * 3 % 4) % 4, '\0'));
    }
    return rows;
}

// The old OS/2 bitmap: a 12-byte header with 16-bit sizes.
QByteArray os2Bitmap(const QColor& colour, int width, int height) {
    const QByteArray rows = rowsOf(colour, width, height);
    QByteArray file = fileHeader(quint32(26 + rows.size()), 26);
    append<quint32>(file, 12);
    append<quint16>(file, quint16(width));
    append<quint16>(file, quint16(height));
    append<quint16>(file, 1);   // planes
    append<quint16>(file, 24);  // bits per pixel
    return file + rows;
}

// An 8-bit run-length encoded bitmap of one colour: each row one run and an
// end of line, then the end of the picture. Far smaller than its pixels
// unpacked; the header's image size is the length of the runs, or as given.
QByteArray rleBitmap(const QColor& colour, int width, int height, quint32 declaredImageSize = 0) {
    QByteArray runs;
    for (int y = 0; y < height; ++y)
        runs.append(char(width)).append('\1').append('\0').append('\0');
    runs.append('\0').append('\1');
    constexpr quint32 pixelsAt = 14 + 40 + 2 * 4;
    QByteArray file = fileHeader(pixelsAt + quint32(runs.size()), pixelsAt);
    append<quint32>(file, 40);
    append<qint32>(file, width);
    append<qint32>(file, height);
    append<quint16>(file, 1);
    append<quint16>(file, 8);
    append<quint32>(file, 1);  // RLE8
    append<quint32>(file, declaredImageSize ? declaredImageSize : quint32(runs.size()));
    append<qint32>(file, 2835);
    append<qint32>(file, 2835);
    append<quint32>(file, 2);  // colours in the table
    append<quint32>(file, 0);
    append<quint32>(file, 0);  // colour 0: black
    file.append(char(colour.blue())).append(char(colour.green())).append(char(colour.red()));
    file.append('\0');
    return file + runs;
}

const QColor cloud(10, 200, 30);

// A black bitmap of 24 bits as large as it says, written as a sparse file:
// its header and a hole for the pixels.
bool writeBlackBitmap(const QString& path, int width, int height) {
    const quint32 rowBytes = quint32(width * 3 + 3) / 4 * 4;
    const qint64 size = 54 + qint64(rowBytes) * height;
    QByteArray file = fileHeader(quint32(size), 54);
    append<quint32>(file, 40);
    append<qint32>(file, width);
    append<qint32>(file, height);
    append<quint16>(file, 1);
    append<quint16>(file, 24);
    file.append(QByteArray(24, '\0'));  // uncompressed, default resolution and colours
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.resize(size);
}
}  // namespace

class BitmapFileTest : public QObject {
    Q_OBJECT
private slots:
    void readsBitmaps_data();
    void readsBitmaps();
    void refusesBitmapsCutShort_data();
    void refusesBitmapsCutShort();
    void readsOnlyPicturesOfAScreensSize_data();
    void readsOnlyPicturesOfAScreensSize();
};

void BitmapFileTest::readsBitmaps_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("rows padded: 63 px wide") << bitmapOf(cloud, 63, 5) << QSize(63, 5);
    QTest::newRow("OS/2 header") << os2Bitmap(cloud, 7, 3) << QSize(7, 3);
    QTest::newRow("run-length encoded") << rleBitmap(cloud, 40, 6) << QSize(40, 6);
}

void BitmapFileTest::readsBitmaps() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    const QImage picture = decodeBitmap(file);
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.pixelColor(0, 0), cloud);
    QCOMPARE(picture.pixelColor(size.width() - 1, size.height() - 1), cloud);
}

void BitmapFileTest::refusesBitmapsCutShort_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray padded = bitmapOf(cloud, 63, 5);
    QTest::newRow("rows padded: one byte of the padding missing") << padded.chopped(1);
    QTest::newRow("rows padded: two bytes of the padding missing") << padded.chopped(2);
    QTest::newRow("OS/2 header: one byte missing") << os2Bitmap(cloud, 7, 3).chopped(1);
    QTest::newRow("OS/2 header: no pixels") << os2Bitmap(cloud, 7, 3).left(26);
    const QByteArray rle = rleBitmap(cloud, 40, 6);
    QTest::newRow("run-length encoded: the end missing") << rle.chopped(2);
    QTest::newRow("run-length encoded: image size beyond the file")
        << rleBitmap(cloud, 40, 6, quint32(rle.size()));
}

void BitmapFileTest::refusesBitmapsCutShort() {
    QFETCH(QByteArray, file);
    QVERIFY(decodeBitmap(file).isNull());
}

// Reading and decoding a picture far bigger than any screen would hold the
// window up; such a file is refused unread, and the night sky stays.
void BitmapFileTest::readsOnlyPicturesOfAScreensSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("4K screen, 24 MB") << QSize(3840, 2160) << true;
    QTest::newRow("4800 x 4800, 66 MB") << QSize(4800, 4800) << false;
}

void BitmapFileTest::readsOnlyPicturesOfAScreensSize() {
    QFETCH(QSize, size);
    QFETCH(bool, read);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Chmury.bmp"));
    QVERIFY(writeBlackBitmap(path, size.width(), size.height()));
    const QImage picture = BitmapFile().read(path);
    QCOMPARE(picture.size(), read ? size : QSize(0, 0));
}

QTEST_GUILESS_MAIN(BitmapFileTest)
#include "tst_bitmapfile.moc"
