#include "Pictures.h"

#include "Drawing.h"
#include "JpegWrite.h"
#include "Output.h"
#include "Scenery.h"
#include "Sprites.h"

#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace {

std::unique_ptr<QSvgRenderer> loadSvg(const QString& path) {
    auto renderer = std::make_unique<QSvgRenderer>(readFile(path));
    if (!renderer->isValid()) {
        throw GeneratorError(QStringLiteral("%1 is not a valid SVG picture").arg(path));
    }
    return renderer;
}

QImage renderIcon(QSvgRenderer& svg, int side) {
    QImage icon = transparentCanvas(QSize(side, side));
    QPainter painter(&icon);
    svg.render(&painter, QRectF(0, 0, side, side));
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

void writeProgramPictures(const QString& svgFolder, const QString& pictureFolder) {
    auto into = [&pictureFolder](const char* name) {
        return outputPath(pictureFolder, QString::fromLatin1(name));
    };
    const QString shuttlePath = outputPath(svgFolder, QStringLiteral("prom.svg"));
    const QString aboutPath = outputPath(svgFolder, QStringLiteral("program.svg"));
    const auto shuttle = loadSvg(shuttlePath);
    loadSvg(aboutPath);
    copyFile(shuttlePath, into("prom.svg"));
    copyFile(aboutPath, into("program.svg"));
    for (int side : {16, 32, 48, 64, 128, 256}) {
        saveImage(renderIcon(*shuttle, side),
                  outputPath(pictureFolder, QStringLiteral("prom-%1.png").arg(side)), "PNG");
    }

    saveImage(drawNightSky(), into("nocne_niebo.png"), "PNG");
    saveImage(drawStarStrip(), into("gwiazda.png"), "PNG");
    saveImage(drawSmileyStrip(), into("buzka.png"), "PNG");
    saveImage(drawSack(), into("worek.png"), "PNG");
    saveImage(drawFaceIcon(), into("ikona_buzki.png"), "PNG");
    saveImage(drawAdvertGlyph(), into("reklama_glif.png"), "PNG");
    saveImage(drawOkGlyph(), into("ok_glif.png"), "PNG");
    saveBytes(encodeJpeg(drawAdvert(*shuttle), 90), into("reklama.jpg"));
}

void writeGamePictures(const QString& gameFolder) {
    // A 24-bit Windows bitmap, as the game's cloud loader expects.
    saveImage(drawClouds().convertToFormat(QImage::Format_RGB888),
              outputPath(gameFolder, QStringLiteral("Chmury.bmp")), "BMP");
}
