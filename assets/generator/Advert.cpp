/*
 * Paints a 472 x 267 picture by laying paint helpers over one another on a single QPainter, with a
 * loaded SVG as its only outside ingredient. The order of the calls is the depth: background and
 * sparkles come first, then the sign, stars, face and shuttle, and the dark band covers what
 * reaches into it. Pen and brush carry over from one helper to the next, so a new helper must set
 * both before it draws.
 */
#include "Scenery.h"

#include "Drawing.h"
#include "Random.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace {

// The gradient, sparkles and bottom band follow these two sizes, but the sign, stars, face and
// shuttle stand at fixed coordinates and would not move with them.
constexpr int advertWidth = 472;
constexpr int advertHeight = 267;

// Letters of a 5 x 7 dot-matrix sign, enough for the banner's words.
struct DotLetter {
    char letter;
    // Top row first, '#' for a lit bulb. Each string needs five characters, because paintDotLetter
    // reads columns 0 to 4 without checking the length.
    std::array<const char*, 7> rows;
};

constexpr std::array<DotLetter, 7> dotLetters{{
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
}};

// Returns a pointer into the constant table, so the caller owns nothing. Any character without an
// entry gives null, lower-case letters included, and paintDotText then leaves its six-dot slot
// dark.
const DotLetter* findDotLetter(char letter) {
    for (const DotLetter& d : dotLetters) {
        if (d.letter == letter) {
            return &d;
        }
    }
    return nullptr;  // a space
}

void paintBulb(QPainter& painter, QPointF centre, double radius, QColor hot, QColor rim) {
    // The glow goes first so that the bulb covers its middle, and it reaches alpha 0 right at the
    // ellipse's edge, which therefore stays invisible. At pitch 6 a bulb has radius 2.52 and its
    // glow 5.54, almost to the next bulb's centre.
    QRadialGradient glow(centre, radius * 2.2);
    glow.setColorAt(0.0, QColor(hot.red(), hot.green(), hot.blue(), 90));
    glow.setColorAt(1.0, QColor(hot.red(), hot.green(), hot.blue(), 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius * 2.2, radius * 2.2);
    // Moving the gradient's centre up and left puts the highlight there; the lower right lies
    // beyond the last stop and keeps the rim colour.
    QRadialGradient bulb(centre - QPointF(radius * 0.3, radius * 0.3), radius);
    bulb.setColorAt(0.0, QColor(255, 255, 235));
    bulb.setColorAt(0.5, hot);
    bulb.setColorAt(1.0, rim);
    painter.setBrush(bulb);
    painter.drawEllipse(centre, radius, radius);
}

void paintDotLetter(QPainter& painter, const DotLetter& letter, QPointF topLeft, double pitch) {
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 5; ++column) {
            if (letter.rows[row][column] == '#') {
                paintBulb(painter, topLeft + QPointF(column * pitch, row * pitch), pitch * 0.42,
                          QColor(255, 210, 20), QColor(220, 110, 0));
            }
        }
    }
}

// Words written in light bulbs, centred on `centre`; a letter and its gap
// take six dots.
void paintDotText(QPainter& painter, std::string_view text, QPointF centre, double pitch) {
    // The last letter has no gap after it, hence the -1: the ten characters of "GRY GRATIS" take
    // 59 dots, or 354 pixels at pitch 6.
    const double width = (static_cast<double>(text.size()) * 6 - 1) * pitch;
    // This is the centre of the top left bulb, not a corner, so half a pitch is added back. Three
    // pitches up puts the middle one of the seven rows on the centre: for (236, 86) and pitch 6
    // the origin is (62, 68).
    const QPointF origin = centre - QPointF(width / 2 - pitch / 2, 3 * pitch);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const DotLetter* letter = findDotLetter(text[i])) {
            paintDotLetter(painter, *letter, origin + QPointF(i * 6 * pitch, 0), pitch);
        }
    }
}

void paintAdvertBackground(QPainter& painter) {
    QLinearGradient base(0, 0, advertWidth * 0.6, advertHeight);
    base.setColorAt(0.0, QColor(34, 18, 110));
    base.setColorAt(0.55, QColor(150, 30, 150));
    base.setColorAt(1.0, QColor(255, 120, 60));
    painter.fillRect(QRectF(0, 0, advertWidth, advertHeight), base);

    // Sunburst from behind the big star.
    const QPointF burst(236, 176);
    const int rays = 18;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 22));
    for (int i = 0; i < rays; ++i) {
        const double a0 = 2 * std::numbers::pi * i / rays;
        // Rays start 20 degrees apart and are 10 degrees wide, so each is followed by a gap of the
        // same width.
        const double a1 = a0 + std::numbers::pi / rays;
        QPainterPath ray;
        ray.moveTo(burst);
        // The farthest corner is about 294 pixels from the burst, so a length of 600 keeps the
        // rays' outer ends outside the picture.
        ray.lineTo(burst + 600 * QPointF(std::cos(a0), std::sin(a0)));
        ray.lineTo(burst + 600 * QPointF(std::cos(a1), std::sin(a1)));
        ray.closeSubpath();
        painter.drawPath(ray);
    }
}

void paintAdvertSparkles(QPainter& painter) {
    // All sparkles draw on one running generator, so adding or removing a call shifts the values
    // of those after it.
    SeededRandom random(0x5EED'0003);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        const QPointF at(random.between(0, advertWidth), random.between(0, advertHeight));
        const double size = random.between(1.5, 5.5);
        const bool gold = random.unit() < 0.4;
        painter.setBrush(gold ? QColor(255, 225, 90, 230) : QColor(255, 255, 255, 200));
        painter.drawPath(starPath(at, 4, size, size * 0.28, random.between(0, 30)));
    }
}

void paintSignBoard(QPainter& painter) {
    const QRectF board(38, 46, 396, 80);
    QLinearGradient face(0, board.top(), 0, board.bottom());
    face.setColorAt(0.0, QColor(90, 10, 50));
    face.setColorAt(1.0, QColor(40, 0, 30));
    painter.setBrush(face);
    painter.setPen(QPen(QColor(255, 196, 40), 3.0));
    painter.drawRoundedRect(board, 12, 12);

    // A chain of small bulbs round the edge, alternately gold and white.
    const QRectF chain = board.adjusted(7, 7, -7, -7);
    // The chain measures 382 x 66, so 24 steps across and 4 down give nearly equal spacing, 15.9
    // and 16.5 pixels.
    const int across = 24;
    const int down = 4;
    int n = 0;
    auto bulbAt = [&](QPointF p) {
        const bool gold = (n++ % 2) == 0;
        paintBulb(painter, p, 1.9, gold ? QColor(255, 200, 40) : QColor(255, 250, 220),
                  gold ? QColor(200, 100, 0) : QColor(200, 180, 150));
    };
    // Both ends are included, which places the four corner bulbs here; the loop for the sides
    // skips its first and last step so as not to paint them twice.
    for (int i = 0; i <= across; ++i) {
        const double x = chain.left() + chain.width() * i / across;
        bulbAt(QPointF(x, chain.top()));
        bulbAt(QPointF(x, chain.bottom()));
    }
    for (int i = 1; i < down; ++i) {
        const double y = chain.top() + chain.height() * i / down;
        bulbAt(QPointF(chain.left(), y));
        bulbAt(QPointF(chain.right(), y));
    }
    paintDotText(painter, "GRY GRATIS", board.center(), 6.0);
}

void paintStarWithHalo(QPainter& painter, QPointF centre, double radius, double rotation) {
    QRadialGradient halo(centre, radius * 1.6);
    halo.setColorAt(0.0, QColor(255, 240, 150, 170));
    halo.setColorAt(1.0, QColor(255, 200, 60, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, radius * 1.6, radius * 1.6);
    // The rim grows with the star: radius 38 gives a line of about 2.7 pixels, radius 14 gives 1.
    paintGoldStar(painter, centre, radius, rotation, radius / 14);
}

// Puffs that grow and fade away below the origin.
void paintSmokeTrail(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // From the first puff to the last the radius goes from 9 to 28.2, the height from 64 to
        // 118 and the alpha from 150 to 42. The alpha would turn negative at i = 9, which limits
        // the number of puffs.
        const double r = 9 + i * 3.2;
        painter.setBrush(QColor(255, 255, 255, 150 - i * 18));
        painter.drawEllipse(QPointF((i % 2 ? -1 : 1) * i * 1.5, 64 + i * 9), r, r * 0.7);
    }
}

void paintExhaustFlame(QPainter& painter) {
    QPainterPath flame;
    // The flame starts at y = 30, inside the shuttle's box that ends at 36, so the shuttle painted
    // afterwards hides the flat upper edge.
    flame.moveTo(-11, 30);
    flame.cubicTo(-12, 48, -4, 60, 0, 76);
    flame.cubicTo(4, 60, 12, 48, 11, 30);
    flame.closeSubpath();
    QLinearGradient fire(0, 30, 0, 76);
    fire.setColorAt(0.0, QColor(255, 252, 210));
    fire.setColorAt(0.3, QColor(255, 214, 50));
    fire.setColorAt(0.7, QColor(255, 120, 10, 200));
    fire.setColorAt(1.0, QColor(255, 80, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fire);
    painter.drawPath(flame);
}

// The shuttle climbs to the upper right on a flame and a trail of smoke.
void paintClimbingShuttle(QPainter& painter, QSvgRenderer& shuttle) {
    painter.save();
    // Shifting before rotating makes the turn happen round the shuttle's own origin. Smoke and
    // flame point straight down in these coordinates and so trail to the lower left once turned by
    // 18 degrees clockwise.
    painter.translate(398, 182);
    painter.rotate(18);
    paintSmokeTrail(painter);
    paintExhaustFlame(painter);
    shuttle.render(&painter, QRectF(-41, -46, 82, 82));
    painter.restore();
}

// The advert window's link buttons stand on this darker strip.
void paintBottomBand(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(10, 0, 40, 150));
    painter.drawRect(QRectF(0, 229, advertWidth, advertHeight - 229));
    painter.setPen(QPen(QColor(255, 200, 60, 200), 1.5));
    painter.drawLine(QPointF(0, 229), QPointF(advertWidth, 229));
}

}  // namespace

QImage drawAdvert(QSvgRenderer& shuttle) {
    // A new QImage has undefined pixels; the background must come first because it fills the whole
    // area.
    QImage advert(advertWidth, advertHeight, QImage::Format_RGB32);
    QPainter painter(&advert);
    painter.setRenderHint(QPainter::Antialiasing);
    paintAdvertBackground(painter);
    paintAdvertSparkles(painter);
    paintSignBoard(painter);
    paintStarWithHalo(painter, QPointF(236, 178), 38, 0);
    paintStarWithHalo(painter, QPointF(182, 200), 14, 12);
    paintStarWithHalo(painter, QPointF(292, 198), 12, -10);
    paintGrinningFace(painter, QRectF(50, 134, 88, 88), QColor(110, 110, 110));
    paintClimbingShuttle(painter, shuttle);
    paintBottomBand(painter);
    return advert;
}
