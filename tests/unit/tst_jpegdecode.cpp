/*
 * Checks decodeJpeg() with the advert picture from disk and with pictures that libjpeg encodes on
 * the spot. Good files must come back with the right size and with the right colours at chosen
 * points; empty, garbled, cut, oversized or many-scan data must give a null image. initTestCase()
 * loads the advert into advert_, which later tests and their data functions share, so a missing
 * file fails there first. The rows stand close to the limits: a side of 4096 is read and one of
 * 4097 refused, 397 scans pass and 694 do not.
 */
#include <QFile>
#include <QImage>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

#include "platform/files/JpegDecode.h"

namespace {

enum class Layout {
    Baseline,
    Progressive,    // the usual ten-odd scans
    OneBitPerScan,  // greyscale only: each AC coefficient sent bit by bit, 11 scans each
};

// Scans written by Layout::OneBitPerScan: one DC scan, then for each AC
// coefficient a first scan (the top bit of 11) and ten refinement scans.
constexpr int bitsPerCoefficient = 11;

// The fields are the component count, the component, the first and last coefficient, then the
// previous and the new low bit. DC has to come in a scan of its own. For 36 coefficients this
// makes 1 + 36 * 11 = 397 scans.
std::vector<jpeg_scan_info> oneBitPerScanScript(int acCoefficients) {
    std::vector<jpeg_scan_info> script;
    script.push_back({1, {0}, 0, 0, 0, 0});
    const int topBit = bitsPerCoefficient - 1;
    for (int k = 1; k <= acCoefficients; ++k) {
        script.push_back({1, {0}, k, k, 0, topBit});
        // Each refinement must take up the bit where the last scan left off: 10 to 9, 9 to 8, down
        // to 1 to 0.
        for (int bit = topBit; bit > 0; --bit)
            script.push_back({1, {0}, k, k, bit, bit - 1});
    }
    return script;
}

// Encodes with libjpeg itself, so the tests need no JPEG plugin of Qt.
// rowAt(y) gives row y: width bytes of grey, or width RGB triplets.
QByteArray encodeJpeg(int width, int height, bool grey,
                      const std::function<const uchar*(int y)>& rowAt,
                      Layout layout = Layout::Baseline, int acCoefficients = 0) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // Must be set before jpeg_create_compress(), which reports through it. The standard handler
    // ends the program on an error, so no failure has to be handled below.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates and grows one itself. The pointer and the size are
    // final after jpeg_finish_compress().
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the colour space set above, and clears any scan script, so the quality and the layout
    // have to follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    // cinfo merely points into the script, so it has to live until the compression is finished.
    std::vector<jpeg_scan_info> script;
    if (layout == Layout::Progressive)
        jpeg_simple_progression(&cinfo);
    if (layout == Layout::OneBitPerScan) {
        script = oneBitPerScanScript(acCoefficients);
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto row = const_cast<JSAMPROW>(rowAt(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray jpeg(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return jpeg;
}

// picture: Format_RGB888 or Format_Grayscale8.
QByteArray encodeJpeg(const QImage& picture, Layout layout, int acCoefficients = 0) {
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    return encodeJpeg(
        picture.width(), picture.height(), grey, [&](int y) { return picture.constScanLine(y); },
        layout, acCoefficients);
}

// A mid-grey picture of any size, in a file of a few kilobytes.
QByteArray flatGreyJpeg(int width, int height) {
    const std::vector<uchar> row(static_cast<size_t>(width), 128);
    return encodeJpeg(width, height, true, [&](int) { return row.data(); });
}

// Four flat quarters, so a wrong channel order or a shifted row shows.
const QColor colourQuarters[4] = {Qt::red, Qt::green, Qt::blue, Qt::white};
const QColor greyQuarters[4] = {QColor(0, 0, 0), QColor(85, 85, 85), QColor(170, 170, 170),
                                QColor(255, 255, 255)};

QImage quarters(const QColor (&colours)[4], QImage::Format format) {
    QImage picture(48, 32, QImage::Format_RGB888);
    // The index counts quarters by row: pixel 30,20 is low and right, so 2 + 1 = 3, the last
    // colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, colours[(y >= 16) * 2 + (x >= 24)]);
    return picture.convertToFormat(format);
}

bool nearlyEqual(QColor actual, QColor expected) {
    const int tolerance = 24;  // JPEG is lossy
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the size in the frame header (SOF0 to SOF2), as a tiny file
// declaring a huge picture would.
QByteArray withDeclaredSize(QByteArray jpeg, quint16 width, quint16 height) {
    // char may be signed, and then 0xFF would read as -1 and match no marker.
    const auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(jpeg.at(i)); };
    qsizetype i = 2;  // after the start marker, the segments follow each other
    while (i + 9 < jpeg.size() && byteAt(i) == 0xFF) {
        const unsigned char marker = byteAt(i + 1);
        if (marker >= 0xC0 && marker <= 0xC2) {
            // The frame header holds a length (2 bytes), a precision byte, then height before
            // width, high byte first. So 6158 x 8192 is written as 20 00 18 0E, five bytes after
            // the marker begins.
            const char size[4] = {char(height >> 8), char(height), char(width >> 8), char(width)};
            return jpeg.replace(i + 5, 4, size, 4);
        }
        // The length counts its own two bytes but not the two of the marker: a length of 16 moves
        // on by 18.
        i += 2 + (byteAt(i + 2) << 8 | byteAt(i + 3));
    }
    qFatal("no frame header found");
}

const QString advertPath = QStringLiteral(LUMILAP_TEST_PICTURE_DIR "/reklama.jpg");

}  // namespace

class TestJpegDecode : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        advert_ = readFile(advertPath);
        QVERIFY2(!advert_.isEmpty(), qPrintable(advertPath + " is missing"));
    }

    void decodesTheAdvertPicture() {
        const QImage image = decodeJpeg(advert_);
        QCOMPARE(image.size(), QSize(472, 267));
        const QRgb corner = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 7)
            for (int x = 0; x < image.width() && !varied; x += 7)
                varied = image.pixel(x, y) != corner;
        QVERIFY2(varied, "the whole picture is one colour");
        QCOMPARE(qAlpha(corner), 255);
    }

    void decodesTheWidestAndTallestPictures() {
        QCOMPARE(decodeJpeg(flatGreyJpeg(4096, 8)).size(), QSize(4096, 8));
        QCOMPARE(decodeJpeg(flatGreyJpeg(8, 4096)).size(), QSize(8, 4096));
    }

    void decodesColoursInPlace_data() {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<bool>("grey");
        const QImage colour = quarters(colourQuarters, QImage::Format_RGB888);
        const QImage grey = quarters(greyQuarters, QImage::Format_Grayscale8);
        QTest::newRow("baseline") << encodeJpeg(colour, Layout::Baseline) << false;
        QTest::newRow("progressive") << encodeJpeg(colour, Layout::Progressive) << false;
        QTest::newRow("greyscale") << encodeJpeg(grey, Layout::Baseline) << true;
        QTest::newRow("397 scans, within the limit")
            << encodeJpeg(grey, Layout::OneBitPerScan, 36) << true;
    }

    void decodesColoursInPlace() {
        QFETCH(QByteArray, jpeg);
        QFETCH(bool, grey);
        const QImage image = decodeJpeg(jpeg);
        QCOMPARE(image.size(), QSize(48, 32));
        const QColor(&expected)[4] = grey ? greyQuarters : colourQuarters;
        // JPEG blurs across the edges between colours, so each quarter of 24 x 16 is read at its
        // centre.
        const QPoint centres[4] = {{12, 8}, {36, 8}, {12, 24}, {36, 24}};
        for (int quarter = 0; quarter < 4; ++quarter) {
            const QColor actual = image.pixelColor(centres[quarter]);
            QVERIFY2(nearlyEqual(actual, expected[quarter]),
                     qPrintable(QStringLiteral("quarter %1 is %2, not %3")
                                    .arg(quarter)
                                    .arg(actual.name(), expected[quarter].name())));
        }
    }

    void refusesBadData_data() {
        QTest::addColumn<QByteArray>("data");
        const QImage grey = quarters(greyQuarters, QImage::Format_Grayscale8);
        const QByteArray progressive =
            encodeJpeg(quarters(colourQuarters, QImage::Format_RGB888), Layout::Progressive);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("start marker only") << QByteArray("\xFF\xD8", 2);
        QTest::newRow("garbage")
            << QByteArray("not a picture at all, just some text\n").repeated(40);
        // libjpeg by itself just warns about data that ends early and fills in the rest, so the
        // refusal is the reader's own rule.
        QTest::newRow("first half of the advert") << advert_.left(advert_.size() / 2);
        QTest::newRow("progressive, cut short") << progressive.left(progressive.size() * 3 / 4);
        QTest::newRow("advert declaring 65000 x 65000") << withDeclaredSize(advert_, 65000, 65000);
        QTest::newRow("advert declaring 4097 x 10") << withDeclaredSize(advert_, 4097, 10);
        QTest::newRow("advert declaring 6158 x 8192") << withDeclaredSize(advert_, 6158, 8192);
        QTest::newRow("advert declaring 10 x 4097") << withDeclaredSize(advert_, 10, 4097);
        // From here on the files are complete and well formed, so their size or scan count is the
        // sole ground for refusal.
        QTest::newRow("valid, 4097 wide") << flatGreyJpeg(4097, 8);
        QTest::newRow("valid, 4097 tall") << flatGreyJpeg(8, 4097);
        // 2100 x 2100 is 4,410,000 pixels with each side under 4096, so it is the area that is too
        // large.
        QTest::newRow("valid, 2100 x 2100 (over 4 Mpixel)") << flatGreyJpeg(2100, 2100);
        // All 63 AC coefficients of a block: 1 + 63 * 11 = 694.
        QTest::newRow("694 scans") << encodeJpeg(grey, Layout::OneBitPerScan, 63);
    }

    void refusesBadData() {
        QFETCH(QByteArray, data);
        QVERIFY(decodeJpeg(data).isNull());
    }

private:
    QByteArray advert_;
};

QTEST_GUILESS_MAIN(TestJpegDecode)
#include "tst_jpegdecode.moc"
