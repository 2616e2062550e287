/*
 * Cuts a picture strip into frames with transparent backgrounds and steps through them by timer.
 * The timer runs while the control is both active and visible, and its ticks go through
 * setGlyphNum(), which schedules the repaint. Frame changes, moves, resizes, showing and hiding
 * are also reported in the parent's coordinates, so that whoever listens can follow what changed
 * there.
 */
#include "AnimatedImage.h"

#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>

TAnimatedImage::TAnimatedImage(QWidget* parent) : QWidget(parent) {
    // Frames keep the strip's pace on average (a coarse timer drifts).
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TAnimatedImage::nextFrame);
}

void TAnimatedImage::setStrip(const QImage& strip, int frameCount) {
    frames_.clear();
    if (strip.isNull() || frameCount <= 0)
        return;
    // This format gives 32-bit pixels with alpha, which the QRgb access to the scan lines below
    // relies on.
    QImage transparent = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent.pixel(0, transparent.height() - 1);
    for (int y = 0; y < transparent.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(transparent.scanLine(y));
        for (int x = 0; x < transparent.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    // Whole pixels per frame: a strip 100 wide with 3 frames gives 33, and the last column is left
    // out.
    const int frameWidth = strip.width() / frameCount;
    for (int i = 0; i < frameCount; ++i)
        frames_.append(
            QPixmap::fromImage(transparent.copy(i * frameWidth, 0, frameWidth, strip.height())));
    // A shorter strip may end before the current frame: index 7 becomes 3 when there are 4 frames.
    glyphNum_ = std::min(glyphNum_, frameCount - 1);
    update();
}

void TAnimatedImage::setGlyphNum(int frame) {
    // An index out of range or already showing changes nothing, so it causes neither a repaint nor
    // a signal.
    if (frame < 0 || frame >= frames_.size() || frame == glyphNum_)
        return;
    glyphNum_ = frame;
    update();
    emit areaRepainted(geometry());
}

void TAnimatedImage::setActive(bool active) {
    active_ = active;
    followVisibility();
}

void TAnimatedImage::nextFrame() {
    if (frames_.size() > 1)
        setGlyphNum((glyphNum_ + 1) % frames_.size());
}

void TAnimatedImage::followVisibility() {
    const bool run = active_ && isVisible();
    // Starting a running QTimer begins its interval again, so a repeated setActive(true) must not
    // delay the next frame.
    if (run && !timer_.isActive())
        timer_.start();
    else if (!run)
        timer_.stop();
}

void TAnimatedImage::paintEvent(QPaintEvent*) {
    if (frames_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), frames_[glyphNum_]);
}

void TAnimatedImage::showEvent(QShowEvent*) {
    if (active_)
        timer_.start();
    emit areaRepainted(geometry());
}

void TAnimatedImage::hideEvent(QHideEvent*) {
    timer_.stop();
    emit areaRepainted(geometry());
}

void TAnimatedImage::moveEvent(QMoveEvent* event) {
    if (!isVisible())
        return;
    // The place left behind comes first, then the one now covered; both are in the parent's
    // coordinates.
    emit areaRepainted(QRect(event->oldPos(), size()));
    emit areaRepainted(geometry());
}

void TAnimatedImage::resizeEvent(QResizeEvent* event) {
    if (!isVisible())
        return;
    emit areaRepainted(QRect(pos(), event->oldSize()));
    emit areaRepainted(geometry());
}
