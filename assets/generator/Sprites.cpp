/*
 * Draws the game's small pictures and returns each one as a QImage. Star and smiley frames all
 * share one square size and are joined left to right into strips, where pure white stands for
 * transparency, so a strip needs no alpha channel. The smiley and the sparkle are set pixel by
 * pixel, while the other pictures are painted with QPainter in layers, later shapes covering
 * earlier ones. The face icon and the two glyphs start on a transparent canvas and come back as
 * ARGB32. The drawing functions keep no state between calls.
 */
#include "Sprites.h"

#include "Drawing.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int frameSide = 17;
// In painter coordinates pixel 8 spans 8 to 9, so the middle of a 17-pixel frame is 8.5; code that
// sets single pixels uses index 8 instead.
const QPointF frameCentre(8.5, 8.5);

// Lays the frames side by side in one strip.
QImage joinFrames(const std::vector<QImage>& frames) {
    // Three frames give a strip 51 wide, two give 34. Each frame must be frameSide square, because
    // a wider one would be painted over by its right-hand neighbour.
    QImage strip(frameSide * static_cast<int>(frames.size()), frameSide, QImage::Format_RGB32);
    strip.fill(transparentWhite);
    QPainter painter(&strip);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        painter.drawImage(static_cast<int>(i) * frameSide, 0, frames[i]);
    }
    return strip;
}

// The smiley is pixel art, so that its rim and square eyes stay crisp at
// 17 x 17: '#' black, 'y' shaded face, 'n' nose, '.' transparent.
using PixelRows = std::array<std::string_view, frameSide>;

// Indexed as row, then column: the nose is at x = 8 in rows 8 and 9, the mouth at x = 5 to 11 in
// row 11.
constexpr PixelRows straightFace{
    ".....#######.....", "....##yyyyy##....", "..##yyyyyyyyy##..", "..#yyyyyyyyyyy#..",
    ".#yyyyyyyyyyyyy#.", "##yyy##yyy##yyy##", "#yyyy##yyy##yyyy#", "#yyyyyyyyyyyyyyy#",
    "#yyyyyyynyyyyyyy#", "#yyyyyyynyyyyyyy#", "#yyyyyyyyyyyyyyy#", "##yyy#######yyy##",
    ".#yyyyyyyyyyyyy#.", "..#yyyyyyyyyyy#..", "..##yyyyyyyyy##..", "....##yyyyy##....",
    ".....#######.....",
};

// Rim and eyes match straightFace exactly, so switching frames changes only the nose and mouth.
// The mouth's corners sit at x = 4 and 12 in row 9 and drop to x = 6 to 10 in row 11.
constexpr PixelRows smilingFace{
    ".....#######.....", "....##yyyyy##....", "..##yyyyyyyyy##..", "..#yyyyyyyyyyy#..",
    ".#yyyyyyyyyyyyy#.", "##yyy##yyy##yyy##", "#yyyy##yyy##yyyy#", "#yyyyyyyyyyyyyyy#",
    "#yyyyyyyyyyyyyyy#", "#yyy#yyyyyyy#yyy#", "#yyyy#yyyyy#yyyy#", "##yyyy#####yyyy##",
    ".#yyyyyyyyyyyyy#.", "..#yyyyyyyyyyy#..", "..##yyyyyyyyy##..", "....##yyyyy##....",
    ".....#######.....",
};

// Evaluated at compile time. pixelFrame indexes the rows without a bounds check, so a short row
// would be read past its end; a forgotten row is an empty view and fails here too. The characters
// themselves are not checked.
constexpr bool rowsFitFrame(const PixelRows& rows) {
    return std::all_of(rows.begin(), rows.end(),
                       [](std::string_view row) { return row.size() == frameSide; });
}
static_assert(rowsFitFrame(straightFace) && rowsFitFrame(smilingFace));

// Light from the upper left.
QRgb faceShade(int x, int y) {
    // Distance from the highlight at (5, 4), scaled by 13. Pixel (13, 10) is 10 away, so t is
    // about 0.77 and the colour lies some 62% of the way from middle to dark. Both branches give
    // middle at t = 0.4, so no step shows.
    const double t = std::hypot(x - 5.0, y - 4.0) / 13.0;
    const QColor light(255, 248, 150);
    const QColor middle(255, 222, 0);
    const QColor dark(236, 168, 0);
    const QColor shade = t < 0.4 ? mixColours(light, middle, t / 0.4)
                                 : mixColours(middle, dark, std::min(1.0, (t - 0.4) / 0.6));
    return shade.rgb();
}

QImage pixelFrame(const PixelRows& rows) {
    QImage frame(frameSide, frameSide, QImage::Format_RGB32);
    for (int y = 0; y < frameSide; ++y) {
        for (int x = 0; x < frameSide; ++x) {
            QRgb colour = transparentWhite;
            switch (rows[y][x]) {
                case '#':
                    colour = qRgb(0, 0, 0);
                    break;
                case 'n':
                    colour = qRgb(176, 104, 0);
                    break;
                case 'y':
                    colour = faceShade(x, y);
                    break;
                // A dot, or any character not listed above, keeps the white key.
                default:
                    break;
            }
            frame.setPixel(x, y, colour);
        }
    }
    return frame;
}

// The sparkle, pixel by pixel from its centre: a pale round core, long
// arms along the axes and short ones along the diagonals, fading to gold.
std::optional<QColor> sparklePixel(int dx, int dy) {
    // Only absolute offsets are used, and x and y are treated alike, so one set of tests draws all
    // eight mirrored parts. The order matters: the core and its ring claim their pixels before the
    // arms are tested.
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    const double r = std::hypot(dx, dy);
    const QColor pale(255, 252, 222);
    const QColor light(255, 234, 120);
    const QColor gold(255, 206, 40);
    const QColor deep(228, 152, 0);
    if (r <= 2.3) {
        return mixColours(pale, light, r / 2.3);
    }
    if (r <= 3.2) {
        return light;
    }
    const int along = std::max(ax, ay);
    if ((ax == 0 || ay == 0) && along <= 8) {
        // The ring has already taken offset 3, so an arm starts at 4 with 0.2 of the fade and
        // reaches deep at 8, the frame's edge.
        return mixColours(gold, deep, (along - 3) / 5.0);
    }
    if (std::min(ax, ay) == 1 && along == 4) {
        return gold;  // the axis arms widen towards the core
    }
    if (ax == ay && ax <= 4) {
        // Offset 2 lies in the ring, so only 3 (halfway to deep) and 4 (fully deep) get here.
        return mixColours(gold, deep, (ax - 2) / 2.0);
    }
    return std::nullopt;
}

QImage drawSparkleFrame() {
    QImage frame(frameSide, frameSide, QImage::Format_RGB32);
    // Integer division gives 8, so the offsets run from -8 to 8 on both axes.
    const int centre = frameSide / 2;
    for (int y = 0; y < frameSide; ++y) {
        for (int x = 0; x < frameSide; ++x) {
            const std::optional<QColor> colour = sparklePixel(x - centre, y - centre);
            frame.setPixel(x, y, colour ? colour->rgb() : transparentWhite);
        }
    }
    return frame;
}

// Mirrored about x = 16: matching x values on the two sides add up to 32. Closing the path draws
// the straight neck edge at y = 14.5.
QPainterPath sackBody() {
    QPainterPath body;
    body.moveTo(12.5, 14.5);
    body.cubicTo(6, 18.5, 2.5, 26, 2.8, 32.5);
    body.cubicTo(3.2, 39.2, 9, 41.6, 16, 41.6);
    body.cubicTo(23, 41.6, 28.8, 39.2, 29.2, 32.5);
    body.cubicTo(29.5, 26, 26, 18.5, 19.5, 14.5);
    body.closeSubpath();
    return body;
}

// Ends at y = 9.5, which leaves a gap above the body that the fist has to cover; move the neck and
// the hand together.
QPainterPath sackTuft() {
    QPainterPath tuft;
    tuft.moveTo(12.5, 9.5);
    tuft.lineTo(8.5, 3.5);
    tuft.lineTo(12, 5);
    tuft.lineTo(13, 1.2);
    tuft.lineTo(16, 4.5);
    tuft.lineTo(19.2, 1.2);
    tuft.lineTo(20.2, 5);
    tuft.lineTo(23.5, 3.2);
    tuft.lineTo(19.5, 9.5);
    tuft.closeSubpath();
    return tuft;
}

void paintSackCloth(QPainter& painter) {
    QRadialGradient cloth(QPointF(11, 24), 18);
    cloth.setColorAt(0.0, QColor(226, 190, 128));
    cloth.setColorAt(0.6, QColor(196, 148, 84));
    cloth.setColorAt(1.0, QColor(150, 102, 52));
    const QPen seam(QColor(92, 60, 28), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setBrush(cloth);
    painter.setPen(seam);
    painter.drawPath(sackTuft());
    painter.drawPath(sackBody());

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(140, 96, 50), 0.9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(13.5, 16.5), QPointF(10.5, 22.5));
    painter.drawLine(QPointF(18.5, 16.5), QPointF(21.8, 22));
    painter.drawLine(QPointF(16, 17), QPointF(16, 20.5));

    // Centred up and to the left of the star's own centre, so the highlight falls on that side.
    QRadialGradient gold(QPointF(14.5, 28), 8);
    gold.setColorAt(0.0, QColor(255, 246, 150));
    gold.setColorAt(0.6, QColor(255, 212, 0));
    gold.setColorAt(1.0, QColor(230, 156, 0));
    painter.setBrush(gold);
    painter.setPen(QPen(QColor(130, 80, 0), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(starPath(QPointF(16, 30.5), 5, 7.6, 3.1));
}

// A fist round the sack's neck, its arm coming in from the right.
void paintGrippingHand(QPainter& painter) {
    const QPen outline(QColor(120, 70, 40), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QLinearGradient sleeve(0, 5, 0, 18);
    sleeve.setColorAt(0.0, QColor(70, 110, 200));
    sleeve.setColorAt(1.0, QColor(30, 60, 140));
    painter.setBrush(sleeve);
    painter.setPen(QPen(QColor(20, 35, 90), 0.9));
    // Reaches x = 33.5 on a canvas 32 wide, so the right edge is cut off and the arm seems to come
    // from outside the picture.
    painter.drawRoundedRect(QRectF(25.5, 5.5, 8, 12), 1.5, 1.5);

    QLinearGradient skin(0, 6, 0, 18);
    skin.setColorAt(0.0, QColor(255, 218, 184));
    skin.setColorAt(1.0, QColor(226, 166, 122));
    painter.setBrush(skin);
    painter.setPen(outline);
    painter.drawRoundedRect(QRectF(17, 7, 9.5, 9.5), 2.5, 2.5);  // back of the hand
    painter.setPen(QPen(QColor(170, 110, 80), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The spacing equals the finger height, so the four touch without gaps, from y = 7.6 down to
    // 17.
    for (int finger = 0; finger < 4; ++finger) {
        painter.drawRoundedRect(QRectF(10.2, 7.6 + finger * 2.35, 10, 2.35), 1.15, 1.15);
    }
    painter.drawRoundedRect(QRectF(13.5, 5.6, 10.5, 2.6), 1.3, 1.3);  // thumb over the top
}

QImage drawGlyphCanvas(const std::function<void(QPainter&)>& paint) {
    QImage glyph = transparentCanvas(QSize(16, 16));
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // Painting has to finish before the image is read for the conversion.
    painter.end();
    return glyph.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage drawStarStrip() {
    const QSize frame(frameSide, frameSide);
    return joinFrames({
        drawOnWhiteKey(frame, [](QPainter& p) { paintGoldStar(p, frameCentre, 8.3, 0, 1.0); }),
        drawOnWhiteKey(frame, [](QPainter& p) { paintGoldStar(p, frameCentre, 6.2, 15, 1.0); }),
        drawSparkleFrame(),
    });
}

QImage drawSmileyStrip() {
    return joinFrames({pixelFrame(straightFace), pixelFrame(smilingFace)});
}

QImage drawSack() {
    QImage sack(32, 43, QImage::Format_RGB32);
    // The antialiased edges blend into this grey, so it must be laid down before any painting.
    sack.fill(QColor(192, 192, 192));
    QPainter painter(&sack);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSackCloth(painter);
    paintGrippingHand(painter);
    return sack;
}

QImage drawFaceIcon() {
    QImage icon = transparentCanvas(QSize(32, 32));
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGrinningFace(painter, QRectF(0, 0, 32, 32), QColor(128, 128, 128));
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

// A wrapped present: the advert offers programs for free.
QImage drawAdvertGlyph() {
    return drawGlyphCanvas([](QPainter& painter) {
        const QPen edge(QColor(110, 0, 10), 1.0);
        QLinearGradient red(0, 6, 0, 15);
        red.setColorAt(0.0, QColor(240, 50, 50));
        red.setColorAt(1.0, QColor(180, 10, 20));
        painter.setPen(edge);
        painter.setBrush(red);
        // Half-pixel coordinates centre the 1-pixel pen on whole pixels, which keeps the straight
        // edges sharp. The lid's lower edge shares y = 8.5 with the top of the box.
        painter.drawRect(QRectF(2.5, 8.5, 11, 6));  // box
        painter.drawRect(QRectF(1.5, 5.5, 13, 3));  // lid
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 210, 0));
        painter.drawRect(QRectF(7, 6, 2, 8.5));  // ribbon
        painter.setPen(QPen(QColor(200, 140, 0), 1.0));
        painter.setBrush(QColor(255, 214, 30));
        painter.drawEllipse(QPointF(5.6, 3.4), 2.3, 1.7);  // bow
        painter.drawEllipse(QPointF(10.4, 3.4), 2.3, 1.7);
        painter.drawEllipse(QPointF(8, 4.6), 1.1, 1.1);
    });
}

QImage drawOkGlyph() {
    return drawGlyphCanvas([](QPainter& painter) {
        QPainterPath tick;
        tick.moveTo(2.6, 8.6);
        tick.lineTo(6.2, 12.2);
        tick.lineTo(13.4, 3.6);
        painter.setBrush(Qt::NoBrush);
        // The same path is stroked twice: the 2.4 stroke over the 4.2 one leaves a dark rim of 0.9
        // on each side. The wide stroke spans x = 0.5 to 15.5, so it just fits the 16-pixel
        // canvas.
        painter.setPen(QPen(QColor(0, 80, 0), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
        painter.setPen(QPen(QColor(40, 190, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    });
}
