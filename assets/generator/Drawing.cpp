/*
 * Provides shared drawing tools: star outlines, colour mixing, a gold star, a face, and a way to
 * turn antialiased painting into hard-edged pictures keyed on pure white. For the latter,
 * drawOnWhiteKey lets a callback paint on a transparent canvas eight times finer each way, and
 * keyedPixel reduces every 8 x 8 block to one opaque colour or the key. The star and face painters
 * accept any QPainter; the star leaves pen and brush changed, while the face restores the
 * painter's state.
 */
#include "Drawing.h"

#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

// Walks round the centre through 2 * points corners, alternating between the outer and inner
// radius. With 6 points the corners are 30 degrees apart.
QPainterPath starPath(QPointF centre, int points, double outer, double inner,
                      double rotationDegrees) {
    QPainterPath path;
    const double step = std::numbers::pi / points;
    // Angle 0 points right and y grows downwards, so -90 degrees is straight up.
    const double start = (rotationDegrees - 90.0) * std::numbers::pi / 180.0;
    for (int i = 0; i < 2 * points; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        const double angle = start + i * step;
        const QPointF corner = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(corner);
        } else {
            path.lineTo(corner);
        }
    }
    path.closeSubpath();
    return path;
}

QImage transparentCanvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined memory, so without the fill stray pixels would count as
    // covered.
    image.fill(Qt::transparent);
    return image;
}

namespace {

constexpr int fineGrid = 8;

// Mean of the covered fine pixels under one picture pixel, or pure white
// when less than half of them are covered.
QRgb keyedPixel(const QImage& fine, int x, int y) {
    std::array<long, 4> sum{};  // premultiplied red, green, blue and alpha
    for (int fy = 0; fy < fineGrid; ++fy) {
        const auto* line = reinterpret_cast<const QRgb*>(fine.constScanLine(y * fineGrid + fy));
        for (int fx = 0; fx < fineGrid; ++fx) {
            const QRgb p = line[x * fineGrid + fx];
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
            sum[3] += qAlpha(p);
        }
    }
    // A fully covered block sums to 64 * 255 = 16320, so 8160 is exactly half and still counts as
    // covered. The early return also keeps the division below from meeting a zero alpha.
    if (sum[3] * 2 < 255L * fineGrid * fineGrid) {
        return transparentWhite;
    }
    auto channel = [&](long premultiplied) {
        // Dividing by the alpha sum averages over the covered part only: 32 opaque pixels of red
        // 200 give 255 * 6400 / 8160 = 200, undimmed by the empty half.
        return static_cast<int>(std::lround(255.0 * premultiplied / sum[3]));
    };
    const QRgb colour = qRgb(channel(sum[0]), channel(sum[1]), channel(sum[2]));
    // White inside the drawing would be taken for the key, so it becomes the nearest shade beside
    // it.
    return colour == transparentWhite ? qRgb(255, 255, 254) : colour;
}

}  // namespace

QImage drawOnWhiteKey(QSize size, const std::function<void(QPainter&)>& paint) {
    QImage fine = transparentCanvas(size * fineGrid);
    {
        // The inner block ends the painter before the fine pixels are read.
        QPainter painter(&fine);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(fineGrid, fineGrid);
        paint(painter);
    }
    QImage keyed(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            line[x] = keyedPixel(fine, x, y);
        }
    }
    return keyed;
}

void paintGoldStar(QPainter& painter, QPointF centre, double radius, double rotationDegrees,
                   double rimWidth) {
    QRadialGradient fill(centre - QPointF(radius * 0.2, radius * 0.25), radius * 1.1);
    fill.setColorAt(0.0, QColor(255, 250, 190));
    fill.setColorAt(0.45, QColor(255, 214, 40));
    fill.setColorAt(1.0, QColor(222, 150, 0));
    painter.setBrush(fill);
    // The pen is centred on the outline, so the rim reaches about half its width beyond it.
    painter.setPen(QPen(QColor(140, 85, 0), rimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(starPath(centre, 6, radius, radius * 0.56, rotationDegrees));
}

// Mixes alpha too. t = 0 gives a and t = 1 gives b; t is not clamped, so callers keep it within 0
// to 1.
QColor mixColours(QColor a, QColor b, double t) {
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

namespace {

// Face geometry is written for a 32 x 32 box and scaled to the bounds.
void paintFaceDisc(QPainter& painter, QColor rim) {
    QRadialGradient skin(QPointF(12, 10), 19);
    skin.setColorAt(0.0, QColor(255, 248, 150));
    skin.setColorAt(0.5, QColor(255, 214, 0));
    skin.setColorAt(1.0, QColor(232, 160, 0));
    painter.setBrush(skin);
    painter.setPen(QPen(rim, 1.8));
    // Radius 14.8 plus half the 1.8 pen makes 15.7, just inside the box's 16.
    painter.drawEllipse(QPointF(16, 16), 14.8, 14.8);
}

void paintEyes(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 20, 10));
    painter.drawEllipse(QPointF(11.3, 11.8), 2.0, 3.0);
    painter.drawEllipse(QPointF(20.7, 11.8), 2.0, 3.0);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawEllipse(QPointF(10.7, 10.6), 0.8, 0.9);
    painter.drawEllipse(QPointF(20.1, 10.6), 0.8, 0.9);
}

void paintGrinAndTongue(QPainter& painter) {
    QPainterPath mouth;
    mouth.moveTo(7.5, 17.8);
    mouth.quadTo(16, 20.2, 24.5, 17.8);
    mouth.cubicTo(23, 26.5, 9, 26.5, 7.5, 17.8);
    painter.setBrush(QColor(125, 25, 20));
    painter.setPen(Qt::NoPen);
    painter.drawPath(mouth);

    // The clip trims the teeth to the mouth's curve. It must be lifted before the tongue, which
    // hangs out below the lower lip.
    painter.save();
    painter.setClipPath(mouth);
    painter.setBrush(QColor(252, 250, 240));
    painter.drawRect(QRectF(6, 16, 20, 4.6));
    painter.restore();

    QPainterPath tongue;
    tongue.moveTo(14.2, 21.5);
    tongue.lineTo(14.2, 25.5);
    tongue.cubicTo(14.2, 30, 21.6, 30, 21.6, 25.5);
    tongue.lineTo(21.6, 21.5);
    tongue.closeSubpath();
    painter.setBrush(QColor(240, 96, 118));
    painter.setPen(QPen(QColor(160, 30, 55), 1.0));
    painter.drawPath(tongue);
    painter.drawLine(QPointF(17.9, 23), QPointF(17.9, 26.5));

    // Without NoBrush this last stroke would fill the mouth again and hide teeth and tongue.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(80, 30, 0), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mouth);
}

}  // namespace

void paintGrinningFace(QPainter& painter, const QRectF& bounds, QColor rim) {
    painter.save();
    painter.translate(bounds.topLeft());
    // Pen widths scale as well: in an 88 x 88 box the factor is 2.75 and the 1.8 rim becomes 4.95.
    painter.scale(bounds.width() / 32.0, bounds.height() / 32.0);
    paintFaceDisc(painter, rim);
    paintEyes(painter);
    paintGrinAndTongue(painter);
    painter.restore();
}
