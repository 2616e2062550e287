#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <functional>

// The game's strips leave out pure white as their transparent colour.
inline constexpr QRgb transparentWhite = 0xFFFFFFFF;

// A star of `points` points; rotation 0 puts one point straight up.
QPainterPath starPath(QPointF centre, int points, double outer, double inner,
                      double rotationDegrees = 0);

// Paints with antialiasing in the picture's own pixel units on a finer grid,
// then gives every pixel that is at least half covered the mean colour of its
// covered part and all others pure white. Edges against the background get
// no whitish fringe, and pure white never occurs inside the drawing.
QImage drawOnWhiteKey(QSize size, const std::function<void(QPainter&)>& paint);

// A premultiplied image of the given size, fully transparent.
QImage transparentCanvas(QSize size);

// The gold six-pointed star of the game, with a light centre and a dark rim.
void paintGoldStar(QPainter& painter, QPointF centre, double radius, double rotationDegrees,
                   double rimWidth);

// A grinning face with its tongue out, filling `bounds`.
void paintGrinningFace(QPainter& painter, const QRectF& bounds, QColor rim);

QColor mixColours(QColor a, QColor b, double t);
