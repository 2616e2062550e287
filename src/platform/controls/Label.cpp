/*
 * Reports a click when the left button is released inside the label; dragging off it before the
 * release cancels the click.
 */
#include "Label.h"

#include <QMouseEvent>

TLabel::TLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
