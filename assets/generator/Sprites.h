#pragma once

#include <QImage>

// Small pictures of the game; the strips use pure white as transparency.
QImage drawStarStrip();    // 51 x 17: large star, smaller tilted star, sparkle
QImage drawSmileyStrip();  // 34 x 17: straight mouth with a nose, then smiling
QImage drawSack();         // 32 x 43 on an opaque grey ground
QImage drawFaceIcon();     // 32 x 32 with alpha
QImage drawAdvertGlyph();  // 16 x 16 with alpha
QImage drawOkGlyph();      // 16 x 16 with alpha
