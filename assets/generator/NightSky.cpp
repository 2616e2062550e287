#include "Scenery.h"

#include "Random.h"

#include <QColor>
#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int skySide = 512;

// Adds light to a pixel of the sky, keeping the brighter of what is there.
void lightPixel(QImage& sky, int x, int y, QColor colour, double strength) {
    if (x < 0 || y < 0 || x >= sky.width() || y >= sky.height()) {
        return;
    }
    const QColor old = sky.pixelColor(x, y);
    auto channel = [strength](int lit, int was) {
        return std::max(was, static_cast<int>(std::lround(lit * strength)));
    };
    sky.setPixelColor(x, y,
                      QColor(channel(colour.red(), old.red()), channel(colour.green(), old.green()),
                             channel(colour.blue(), old.blue())));
}

// A round star: one bright pixel with a faint cross of light around it.
void placeRoundStar(QImage& sky, QPoint at, QColor colour, double glow) {
    lightPixel(sky, at.x(), at.y(), colour, 1.0);
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        lightPixel(sky, at.x() + step.x(), at.y() + step.y(), colour, glow);
    }
}

// A coloured star: a bright core of four pixels with a dimmer rim.
void placeColouredStar(QImage& sky, QPoint at, QColor colour) {
    for (int dy = -1; dy <= 2; ++dy) {
        for (int dx = -1; dx <= 2; ++dx) {
            const bool core = dx >= 0 && dx <= 1 && dy >= 0 && dy <= 1;
            const bool corner = (dx == -1 || dx == 2) && (dy == -1 || dy == 2);
            if (!corner) {
                lightPixel(sky, at.x() + dx, at.y() + dy, colour, core ? 1.0 : 0.3);
            }
        }
    }
}

// A yellow four-pointed sparkle whose arms fade out over `arm` pixels.
void placeSparkle(QImage& sky, QPoint at, int arm) {
    const QColor yellow(255, 226, 70);
    lightPixel(sky, at.x(), at.y(), QColor(255, 255, 215), 1.0);
    for (int i = 1; i <= arm; ++i) {
        const double fade = 1.0 - 0.75 * (i - 1) / arm;
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            lightPixel(sky, at.x() + step.x() * i, at.y() + step.y() * i, yellow, fade);
        }
    }
    for (const QPoint step : {QPoint(1, 1), QPoint(-1, 1), QPoint(1, -1), QPoint(-1, -1)}) {
        lightPixel(sky, at.x() + step.x(), at.y() + step.y(), yellow, 0.3);
    }
}

// Picks places that keep a distance from each other, so that the bigger
// stars spread over the whole sky. Should the sky ever be too crowded for
// the spacing, a place is taken anyway after many tries.
class SkyPlaces {
public:
    explicit SkyPlaces(SeededRandom& random) : random_(random) {}

    QPoint take(int margin, int spacing) {
        for (int attempt = 0;; ++attempt) {
            const QPoint p(margin + random_.below(skySide - 2 * margin),
                           margin + random_.below(skySide - 2 * margin));
            const bool free = std::none_of(taken_.begin(), taken_.end(), [&](QPoint q) {
                return (p - q).manhattanLength() < spacing;
            });
            if (free || attempt == maxAttempts) {
                taken_.push_back(p);
                return p;
            }
        }
    }

private:
    static constexpr int maxAttempts = 10000;
    SeededRandom& random_;
    std::vector<QPoint> taken_;
};

}  // namespace

QImage drawNightSky() {
    QImage sky(skySide, skySide, QImage::Format_RGB32);
    sky.fill(Qt::black);
    SeededRandom random(0x5EED'0001);
    SkyPlaces places(random);
    for (int i = 0; i < 9; ++i) {
        placeSparkle(sky, places.take(6, 110), 2 + random.below(3));
    }
    const std::array<QColor, 6> tints{QColor(255, 110, 90),  QColor(130, 175, 255),
                                      QColor(255, 175, 70),  QColor(140, 240, 225),
                                      QColor(255, 140, 215), QColor(170, 255, 140)};
    for (int i = 0; i < 14; ++i) {
        placeColouredStar(sky, places.take(3, 30), tints[i % tints.size()]);
    }
    for (int i = 0; i < 40; ++i) {
        const int grey = 200 + random.below(56);
        placeRoundStar(sky, places.take(2, 12), QColor(grey, grey, grey), 0.3);
    }
    for (int i = 0; i < 300; ++i) {
        const int grey = 60 + random.below(150);
        const QPoint p = places.take(1, 4);
        lightPixel(sky, p.x(), p.y(), QColor(grey, grey, grey), 1.0);
    }
    return sky;
}
