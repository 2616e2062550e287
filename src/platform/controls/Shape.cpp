#include "Shape.h"

#include <algorithm>

#include <QPainter>

TShape::TShape(QWidget* parent, Kind kind, const QColor& fill)
    : QWidget(parent), kind_(kind), fill_(fill) {}

void TShape::setKind(Kind kind) {
    if (kind_ == kind)
        return;
    kind_ = kind;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    // The figure is centred in the control; the outline is one pixel wide
    // and lies inside the figure's side.
    const int side = std::min(width(), height());
    const QRect figure((width() - side) / 2, (height() - side) / 2, side - 1, side - 1);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(fill_);
    if (kind_ == Kind::Circle)
        painter.drawEllipse(figure);
    else
        painter.drawRect(figure);
}
