/*
 * Paints the bar itself in place of the widget style, while QProgressBar keeps the range and the
 * value.
 */
#include "ProgressBar.h"

#include <algorithm>

#include <qdrawutil.h>
#include <QPainter>

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
}

void TProgressBar::setPosition(int position) {
    // QProgressBar ignores a value outside its range: unclamped, it would leave the bar where it
    // was.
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
    // An empty range would divide by zero below.
    if (span <= 0 || inside.width() <= 0)
        return;
    const int filled = inside.width() * (value() - minimum()) / span;
    // With 50 pixels filled, blocks start at 0, 8 and so on to 48, the last cut to 2 wide.
    for (int x = 0; x < filled; x += blockWidth + gap) {
        const int width = std::min(blockWidth, filled - x);
        painter.fillRect(inside.x() + x, inside.y(), width, inside.height(),
                         palette().color(QPalette::Highlight));
    }
}
