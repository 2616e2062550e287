#include "Controls.h"

#include <algorithm>

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget* parent, Fit fit) : QWidget(parent), fit_(fit) {
    setAttribute(Qt::WA_OpaquePaintEvent, fit == Fit::Stretch);
}

void TImage::setPicture(const QImage& picture) {
    picture_ = picture;
    if (fit_ == Fit::AutoSize && !picture.isNull())
        resize(picture.size());
    update();
    emit pictureChanged();
}

const QPixmap& TImage::scaledPicture() {
    if (scaledFrom_ != picture_.cacheKey() || scaled_.size() != size()) {
        scaled_ = QPixmap::fromImage(
            picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        scaledFrom_ = picture_.cacheKey();
    }
    return scaled_;
}

void TImage::paintEvent(QPaintEvent* event) {
    if (picture_.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    if (fit_ == Fit::AutoSize) {
        painter.drawImage(0, 0, picture_);
        return;
    }
    const QRect area = event->rect();
    painter.drawPixmap(area, scaledPicture(), area);
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::fitCanvas() {
    // A resized board is repainted whole, which takes the drawing with it.
    if (canvas_.size() == size())
        return;
    canvas_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    canvas_.fill(Qt::transparent);
    clean_ = true;
}

QImage& TPaintBox::canvas() {
    fitCanvas();
    clean_ = false;
    return canvas_;
}

void TPaintBox::drawn(const QRect& area) {
    update(area);
}

void TPaintBox::wipe(const QRect& area) {
    const QRect inside = area & canvas_.rect();
    if (clean_ || inside.isEmpty())
        return;
    QPainter painter(&canvas_);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(inside, Qt::transparent);
    update(inside);
}

void TPaintBox::wipeAll() {
    if (clean_)
        return;
    canvas_.fill(Qt::transparent);
    clean_ = true;
    update();
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    fitCanvas();
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area, canvas_, area);
}

TLabel::TLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
}

void TProgressBar::setPosition(int position) {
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
    if (span <= 0 || inside.width() <= 0)
        return;
    const int filled = inside.width() * (value() - minimum()) / span;
    for (int x = 0; x < filled; x += blockWidth + gap) {
        const int width = std::min(blockWidth, filled - x);
        painter.fillRect(inside.x() + x, inside.y(), width, inside.height(),
                         palette().color(QPalette::Highlight));
    }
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
