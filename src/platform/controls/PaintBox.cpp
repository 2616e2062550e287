/*
 * Keeps a transparent canvas over the control, made when first drawn on and grown as drawing
 * reaches further right or down. Drawing goes through canvasFor() and then drawn(), which widens
 * the bounds of the drawn area and schedules a repaint; stamp() does both itself. Wiping and
 * painting are limited to those bounds. A change of the control's size discards canvas and bounds
 * at the next use.
 */
#include "PaintBox.h"

#include <algorithm>
#include <cstring>

#include <QPaintEvent>
#include <QPainter>

namespace {
// The canvas grows in steps of this many pixels, so a vehicle moving away
// from the corner does not make it grow at every step.
constexpr int canvasStep = 256;

int roundedUp(int value, int step) {
    // Rounds up to a multiple of step: with 256, 257 becomes 512 while 256 stays.
    return (value + step - 1) / step * step;
}

void clear(QImage& image, const QRect& area) {
    // Clipping keeps the raw writes below inside the image's memory.
    const QRect inside = area & image.rect();
    if (inside.isEmpty())
        return;
    const qsizetype pixelBytes = image.depth() / 8;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::memset(image.scanLine(y) + inside.left() * pixelBytes, 0,
                    static_cast<size_t>(inside.width() * pixelBytes));
}
}  // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::fitCanvas() {
    // A resized board is repainted whole, which takes the drawing with it.
    if (size() == canvasMadeFor_)
        return;
    canvas_ = QImage();
    drawnArea_ = QRect();
    canvasMadeFor_ = size();
}

QImage& TPaintBox::canvasFor(const QRect& area) {
    fitCanvas();
    const QRect inside = area & rect();
    // QRect's right() is the last column inside, hence the 1 added. Taking the larger of this and
    // the present width means growing in one direction never shrinks the other.
    const int width = std::max(inside.isEmpty() ? 1 : inside.right() + 1, canvas_.width());
    const int height = std::max(inside.isEmpty() ? 1 : inside.bottom() + 1, canvas_.height());
    if (!canvas_.isNull() && width <= canvas_.width() && height <= canvas_.height())
        return canvas_;
    QImage grown(
        QSize(roundedUp(width, canvasStep), roundedUp(height, canvasStep)).boundedTo(size()),
        QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!drawnArea_.isEmpty()) {
        QPainter painter(&grown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(drawnArea_.topLeft(), canvas_, drawnArea_);
    }
    canvas_ = std::move(grown);
    return canvas_;
}

void TPaintBox::drawn(const QRect& area) {
    // Reads the canvas size, so canvasFor() has to come first.
    drawnArea_ |= area & canvas_.rect();
    update(area);
}

void TPaintBox::stamp(const QImage& picture, QPoint at) {
    const QRect area(at, picture.size());
    QImage& canvas = canvasFor(area);
    const QRect inside = area & canvas.rect();
    if (inside.isEmpty())
        return;
    // In the canvas's own format, pixels can be copied as they are.
    const QImage source = picture.convertToFormat(canvas.format());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y - at.y()));
        auto* to = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qAlpha(from[x - at.x()]) != 0)
                to[x] = from[x - at.x()];
    }
    drawn(area);
}

void TPaintBox::wipe(const QRect& area) {
    fitCanvas();
    const QRect inside = area & drawnArea_;
    if (inside.isEmpty())
        return;
    // The drawn area keeps its bounds, as other drawing may remain inside them.
    clear(canvas_, inside);
    update(inside);
}

void TPaintBox::wipeAll() {
    fitCanvas();
    if (drawnArea_.isEmpty())
        return;
    clear(canvas_, drawnArea_);
    update(drawnArea_);
    drawnArea_ = QRect();
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    fitCanvas();
    // Outside what has been drawn the canvas is transparent: nothing to paint.
    const QRect area = event->rect() & drawnArea_;
    if (area.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(area, canvas_, area);
}
