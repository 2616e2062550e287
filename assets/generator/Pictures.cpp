/*
 * Fills one folder with the program's pictures and another with the game's cloud bitmap, passing
 * each drawn or rendered QImage on to be encoded and saved. The shuttle's SVG is parsed once and
 * serves both the PNG sizes and the advert. Files are written one by one, so an error midway
 * leaves the earlier ones in place.
 */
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
    // The constructor does not throw on bad SVG data, so validity has to be asked for.
    if (!renderer->isValid()) {
        throw GeneratorError(QStringLiteral("%1 is not a valid SVG picture").arg(path));
    }
    return renderer;
}

// The About box's picture, drawn at the size of its frame there.
constexpr QSize aboutPictureSize(153, 97);

QImage renderPicture(QSvgRenderer& svg, QSize size) {
    QImage picture = transparentCanvas(size);
    QPainter painter(&picture);
    svg.render(&painter, QRectF(QPointF(0, 0), size));
    // Painting must be finished before the image is handed out.
    painter.end();
    return picture;
}

}  // namespace

void writeProgramPictures(const QString& svgFolder, const QString& pictureFolder) {
    auto into = [&pictureFolder](const char* name) {
        return outputPath(pictureFolder, QString::fromLatin1(name));
    };
    const QString shuttlePath = outputPath(svgFolder, QStringLiteral("prom.svg"));
    const QString aboutPath = outputPath(svgFolder, QStringLiteral("program.svg"));
    // Parsing comes before the first write, so a broken prom.svg stops the function with nothing
    // written.
    const auto shuttle = loadSvg(shuttlePath);
    copyFile(shuttlePath, into("prom.svg"));
    for (int side : {16, 32, 48, 64, 128, 256}) {
        saveImage(renderPicture(*shuttle, QSize(side, side)),
                  outputPath(pictureFolder, QStringLiteral("prom-%1.png").arg(side)), "PNG");
    }
    // Drawn here rather than at run time: the game starts without Qt Svg.
    saveImage(renderPicture(*loadSvg(aboutPath), aboutPictureSize), into("program.png"), "PNG");

    // The palette step loses no colour but throws beyond 256, which a change to the sky's colours
    // has to respect.
    saveImage(withExactPalette(drawNightSky()), into("nocne_niebo.png"), "PNG");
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
