#include "Image.h"

#include <QPainter>

TImage::TImage(QWidget* parent, Fit fit) : QWidget(parent), fit_(fit) {
    setAttribute(Qt::WA_OpaquePaintEvent, fit == Fit::Stretch);
}

void TImage::setPicture(const QImage& picture) {
    // The same cacheKey means the same pixels: the control shows them already.
    const bool same = picture.cacheKey() == picture_.cacheKey();
    picture_ = picture;
    if (!same) {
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
