#include "JpegDecode.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#ifndef JCS_ALPHA_EXTENSIONS
#error "libjpeg-turbo (with its extended colour spaces) is required"
#endif

namespace {

// A file of a few bytes can declare a picture of 65535 x 65535, and a
// progressive one makes libjpeg allocate and sweep all of it: a corrupt file
// of 253 bytes declaring 50 Mpixel took seconds. The game decodes one advert
// of 472 x 267; anything beyond a screenful is refused before allocating.
constexpr JDIMENSION maxSide = 4096;
constexpr unsigned long long maxPixels = 4ull * 1024 * 1024;

// Each scan of a progressive file goes over the whole picture again, and a
// corrupt or malicious file can hold thousands of them. Real encoders write
// about ten: the scans allowed sweep at most 64 Mpixel in all (16 scans of
// the largest picture, 500 of the advert).
constexpr int maxScans = 500;
constexpr unsigned long long maxSweptPixels = 64ull * 1024 * 1024;

// Four bytes per pixel in the order of QImage::Format_RGB32 (0xffRRGGBB in a
// native-endian word), alpha set to 0xff by libjpeg.
constexpr J_COLOR_SPACE rgb32ColorSpace =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Everything libjpeg works on. Only plain C structs, so that jumping back
// out of libjpeg on an error skips no destructor.
struct Decoder {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf escape;
};

Decoder& decoderOf(j_common_ptr cinfo) {
    return *static_cast<Decoder*>(cinfo->client_data);
}

// libjpeg's own error_exit ends the process; go back to decode() instead.
[[noreturn]] void escapeFromLibjpeg(j_common_ptr cinfo) {
    std::longjmp(decoderOf(cinfo).escape, 1);
}

[[noreturn]] void giveUp(jpeg_decompress_struct& cinfo) {
    escapeFromLibjpeg(reinterpret_cast<j_common_ptr>(&cinfo));
}

// libjpeg only warns about damaged data (a truncated file comes out with a
// grey bottom half); such a picture counts as broken. Trace messages are
// dropped, like every message: there is no console to write them to.
void failOnWarning(j_common_ptr cinfo, int messageLevel) {
    if (messageLevel < 0)
        escapeFromLibjpeg(cinfo);
}

void dropMessage(j_common_ptr) {}

void limitScans(j_common_ptr cinfo) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    const unsigned long long pixels =
        static_cast<unsigned long long>(decompress->image_width) * decompress->image_height;
    const unsigned long long scans = static_cast<unsigned long long>(decompress->input_scan_number);
    if (scans > maxScans || scans * pixels > maxSweptPixels)
        escapeFromLibjpeg(cinfo);
}

bool sizeIsSane(JDIMENSION width, JDIMENSION height) {
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
           static_cast<unsigned long long>(width) * height <= maxPixels;
}

// Decodes into image; false on any error. Everything changed after setjmp and
// looked at after the jump back lives in decoder, outside this frame.
bool decode(Decoder& decoder, const QByteArray& data, QImage& image) {
    jpeg_decompress_struct& cinfo = decoder.cinfo;
    cinfo.err = jpeg_std_error(&decoder.errors);
    decoder.errors.error_exit = escapeFromLibjpeg;
    decoder.errors.emit_message = failOnWarning;
    decoder.errors.output_message = dropMessage;
    decoder.progress.progress_monitor = limitScans;
    cinfo.client_data = &decoder;

    if (setjmp(decoder.escape)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);  // keeps err and client_data
    cinfo.progress = &decoder.progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!sizeIsSane(cinfo.image_width, cinfo.image_height))
        giveUp(cinfo);

    cinfo.out_color_space = rgb32ColorSpace;
    jpeg_start_decompress(&cinfo);
    image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   QImage::Format_RGB32);
    if (image.isNull())
        giveUp(cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            giveUp(cinfo);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

QImage decodeJpeg(const QByteArray& data) {
    if (data.isEmpty())
        return {};
    Decoder decoder{};
    QImage image;
    if (!decode(decoder, data, image))
        return {};
    return image;
}
