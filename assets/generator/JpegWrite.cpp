#include "JpegWrite.h"

#include "Output.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libjpeg reports errors by calling error_exit, which must not return; it
// jumps back to the frame that started the compression.
struct JumpingErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void jumpOut(j_common_ptr info) {
    auto* manager = reinterpret_cast<JumpingErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->escape, 1);
}

// Everything libjpeg touches lives outside the frame that calls setjmp, so
// nothing there is left indeterminate by the jump.
struct CompressionJob {
    jpeg_compress_struct info;
    JumpingErrorManager errors;
    unsigned char* data = nullptr;  // filled by jpeg_mem_dest
    unsigned long size = 0;
};

void setUp(CompressionJob& job, const QImage& rgb, int quality) {
    jpeg_compress_struct& info = job.info;
    jpeg_mem_dest(&info, &job.data, &job.size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);  // TRUE: baseline quantisation tables
    info.optimize_coding = TRUE;
    info.density_unit = 1;  // dots per inch
    info.X_density = 96;
    info.Y_density = 96;
}

// Nothing with a destructor lives in this frame, so the long jump of an
// error skips nothing. Returns false on error.
bool compress(CompressionJob& job, const QImage& rgb, int quality) {
    job.info.err = jpeg_std_error(&job.errors.base);
    job.errors.base.error_exit = jumpOut;
    if (setjmp(job.errors.escape) != 0) {
        jpeg_destroy_compress(&job.info);
        return false;
    }
    jpeg_create_compress(&job.info);
    setUp(job, rgb, quality);
    jpeg_start_compress(&job.info, TRUE);
    while (job.info.next_scanline < job.info.image_height) {
        const int y = static_cast<int>(job.info.next_scanline);
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(y));
        jpeg_write_scanlines(&job.info, &row, 1);
    }
    jpeg_finish_compress(&job.info);
    jpeg_destroy_compress(&job.info);
    return true;
}

}  // namespace

QByteArray encodeJpeg(const QImage& image, int quality) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    CompressionJob job{};
    if (!compress(job, rgb, quality)) {
        // After an error the memory destination's buffer may already have
        // been replaced; it is left alone, the generator stops anyway.
        throw GeneratorError(QStringLiteral("JPEG compression failed: %1").arg(job.errors.message));
    }
    QByteArray bytes(reinterpret_cast<const char*>(job.data), static_cast<qsizetype>(job.size));
    std::free(job.data);  // jpeg_mem_dest's buffer belongs to the caller
    return bytes;
}
