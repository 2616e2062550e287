/*
 * Paints a panel's bevels and reports the room they take, both measured through widthOf(), so that
 * a bevel of None takes no room in either.
 */
#include "Panel.h"

#include <qdrawutil.h>
#include <QPainter>

namespace {
constexpr int bevelWidth = 1;

int widthOf(TPanel::Bevel bevel) {
    return bevel == TPanel::Bevel::None ? 0 : bevelWidth;
}

void drawBevel(QPainter& painter, const QRect& area, TPanel::Bevel bevel, const QPalette& colours) {
    if (bevel == TPanel::Bevel::None)
        return;
    qDrawShadePanel(&painter, area, colours, bevel == TPanel::Bevel::Lowered, bevelWidth);
}
}  // namespace

TPanel::TPanel(QWidget* parent, Bevel outer, Bevel inner, int borderWidth)
    : QWidget(parent), outer_(outer), inner_(inner), borderWidth_(borderWidth) {
    setAutoFillBackground(true);
}

int TPanel::frameWidth() const {
    return widthOf(outer_) + borderWidth_ + widthOf(inner_);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawBevel(painter, rect(), outer_, palette());
    // A raised outer bevel and a border of 4 put the inner bevel 1 + 4 = 5 pixels in; with it,
    // frameWidth() gives 6.
    const int inset = widthOf(outer_) + borderWidth_;
    drawBevel(painter, rect().adjusted(inset, inset, -inset, -inset), inner_, palette());
}
