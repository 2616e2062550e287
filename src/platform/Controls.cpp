/*
 * Implements the picture, drawing surface, label and progress bar controls, plus helpers that
 * build and style plain Qt widgets. TPaintBox has the most state: its drawing calls write into an
 * off-screen canvas, record the touched rectangle and request a repaint, and its paintEvent copies
 * that part to the screen. The canvas, the drawn rectangle and the size they were made for must
 * change together, so the calls that use them go through fitCanvas() first or follow one that did.
 */
#include "Controls.h"

#include <algorithm>
#include <cstring>

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget* parent, Fit fit) : QWidget(parent), fit_(fit) {
    // The attribute stops Qt from erasing the background before paintEvent. It is set just for
    // Stretch, where the picture fills the control; an AutoSize control can be larger than its
    // picture.
    setAttribute(Qt::WA_OpaquePaintEvent, fit == Fit::Stretch);
}

void TImage::setPicture(const QImage& picture) {
    // The same cacheKey means the same pixels: the control shows them already.
    const bool same = picture.cacheKey() == picture_.cacheKey();
    picture_ = picture;
    if (!same) {
        // A null picture leaves the control at its last size.
        if (fit_ == Fit::AutoSize && !picture.isNull())
            resize(picture.size());
        update();
    }
    emit pictureSet();
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    if (fit_ == Fit::AutoSize) {
        painter.drawImage(0, 0, picture_);
        return;
    }
    // Stretched straight from the picture, pixel for pixel (no smoothing),
    // and only where the painter's clip lets it: a small repaint costs its
    // own rectangle, and no board-sized copy of the picture is kept.
    painter.drawImage(QRectF(rect()), picture_, QRectF(picture_.rect()));
}

namespace {
// The canvas grows in steps of this many pixels, so a vehicle moving away
// from the corner does not make it grow at every step.
constexpr int canvasStep = 256;

// Rounds up to a multiple of step: with step 256, 256 stays 256 and 257 becomes (257 + 255) / 256
// * 256 = 512.
int roundedUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// Zero bytes are transparent pixels in the canvas's premultiplied format. Clipping to the image
// first keeps memset within each scan line.
void clear(QImage& image, const QRect& area) {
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

// Grows the canvas when the area reaches past it and never shrinks it here. In a control 300 wide,
// an area whose right edge is pixel 259 needs 260 columns, which round up to 512 and are then cut
// to 300.
QImage& TPaintBox::canvasFor(const QRect& area) {
    fitCanvas();
    const QRect inside = area & rect();
    // right() is the last column inside, hence the + 1. An area outside the control still asks for
    // one pixel, so the canvas is not null unless the control itself is empty.
    const int width = std::max(inside.isEmpty() ? 1 : inside.right() + 1, canvas_.width());
    const int height = std::max(inside.isEmpty() ? 1 : inside.bottom() + 1, canvas_.height());
    if (!canvas_.isNull() && width <= canvas_.width() && height <= canvas_.height())
        return canvas_;
    QImage grown(
        QSize(roundedUp(width, canvasStep), roundedUp(height, canvasStep)).boundedTo(size()),
        QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    // Just the drawn part is carried over; the rest of the old canvas is transparent, as the new
    // one already is.
    if (!drawnArea_.isEmpty()) {
        QPainter painter(&grown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(drawnArea_.topLeft(), canvas_, drawnArea_);
    }
    canvas_ = std::move(grown);
    return canvas_;
}

// The recorded area is clipped to the canvas because wipes and repaints later use it as a
// rectangle of canvas pixels.
void TPaintBox::drawn(const QRect& area) {
    drawnArea_ |= area & canvas_.rect();
    update(area);
}

void TPaintBox::stamp(const QImage& picture, QPoint at) {
    const QRect area(at, picture.size());
    // This may replace the canvas, so the clipping below has to come after it.
    QImage& canvas = canvasFor(area);
    const QRect inside = area & canvas.rect();
    if (inside.isEmpty())
        return;
    // Both images then hold 32-bit pixels of the same layout, which the QRgb copies below rely on.
    const QImage source = picture.convertToFormat(canvas.format());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // Canvas coordinates minus `at` give picture coordinates: with at.y() = -3, canvas row 0
        // takes picture row 3.
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y - at.y()));
        auto* to = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qAlpha(from[x - at.x()]) != 0)
                to[x] = from[x - at.x()];
    }
    drawn(area);
}

// drawnArea_ keeps its size, since one rectangle cannot describe a hole; it stays a bound that may
// include cleared pixels.
void TPaintBox::wipe(const QRect& area) {
    fitCanvas();
    const QRect inside = area & drawnArea_;
    if (inside.isEmpty())
        return;
    clear(canvas_, inside);
    update(inside);
}

void TPaintBox::wipeAll() {
    fitCanvas();
    if (drawnArea_.isEmpty())
        return;
    clear(canvas_, drawnArea_);
    update(drawnArea_);
    // Reset last, because the clearing and the repaint request above still need the old area.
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

TLabel::TLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the label and released outside it is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
}

void TProgressBar::setPosition(int position) {
    // QProgressBar ignores a value outside its range, so without the clamp an overshoot would
    // leave the old position showing.
    setValue(std::clamp(position, minimum(), maximum()));
}

void TProgressBar::paintEvent(QPaintEvent*) {
    // A sunken frame with blocks of the highlight colour, as many as the
    // position fills; no text.
    constexpr int frame = 1, gap = 2, blockWidth = 6;
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, frame);
    const QRect inside = rect().adjusted(frame + 1, frame + 1, -frame - 1, -frame - 1);
    const int span = maximum() - minimum();
    // Also keeps the division below from dividing by zero when the range is empty.
    if (span <= 0 || inside.width() <= 0)
        return;
    // With 100 pixels inside, a range of 0 to 100 and value 50, filled is 50: blocks start at 0, 8
    // and so on to 48, and the last is cut to 2 pixels. A value below the minimum, as before the
    // first one is set, draws no block.
    const int filled = inside.width() * (value() - minimum()) / span;
    for (int x = 0; x < filled; x += blockWidth + gap) {
        const int width = std::min(blockWidth, filled - x);
        painter.fillRect(inside.x() + x, inside.y(), width, inside.height(),
                         palette().color(QPalette::Highlight));
    }
}

QLabel* makeLabel(const QString& text, QWidget* parent, QPoint place, int fontPixels) {
    auto* label = new QLabel(text, parent);
    if (fontPixels > 0)
        label->setFont(fontOfPixelHeight(fontPixels));
    label->move(place);
    // Comes after setFont, so that the size is measured with the final font.
    label->adjustSize();
    return label;
}

void styleAsLink(QWidget* control, QPalette::ColorRole text, const QString& hint) {
    QPalette colours = control->palette();
    // Without a colour group, setColor changes the active, inactive and disabled colours alike.
    colours.setColor(text, Qt::blue);
    control->setPalette(colours);
    QFont font = control->font();
    font.setUnderline(true);
    control->setFont(font);
    control->setCursor(Qt::PointingHandCursor);
    control->setToolTip(hint);
}

QFrame* makeBevel(QWidget* parent, const QRect& place, QFrame::Shadow shadow) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Panel | shadow);
    bevel->setLineWidth(1);
    bevel->setGeometry(place);
    return bevel;
}

QFont fontOfPixelHeight(int pixels, const QFont& base) {
    QFont font(base);
    font.setPixelSize(pixels);
    return font;
}
