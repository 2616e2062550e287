#pragma once

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>

// Helpers for laying controls out by designed pixel places. A label sizes
// itself to its text; fontPixels 0 keeps the window's font.
QLabel* makeLabel(const QString& text, QWidget* parent, QPoint place, int fontPixels = 0);
QFrame* makeBevel(QWidget* parent, const QRect& place, QFrame::Shadow shadow);
// Blue, underlined text with the hand cursor and a hint: how links look.
// `text` is the palette role the control draws its text with.
void styleAsLink(QWidget* control, QPalette::ColorRole text, const QString& hint);
QFont fontOfPixelHeight(int pixels);
