#include "Scenery.h"

#include "Drawing.h"
#include "Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Smoothly interpolated random values on a repeating 64 x 64 lattice.
class ValueNoise {
public:
    explicit ValueNoise(std::uint64_t seed) {
        SeededRandom random(seed);
        for (double& v : lattice_) {
            v = random.unit();
        }
    }

    double at(double x, double y) const {
        const double fx = std::floor(x);
        const double fy = std::floor(y);
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const double sx = fade(x - fx);
        const double sy = fade(y - fy);
        const double top = std::lerp(node(ix, iy), node(ix + 1, iy), sx);
        const double bottom = std::lerp(node(ix, iy + 1), node(ix + 1, iy + 1), sx);
        return std::lerp(top, bottom, sy);
    }

    // Sum of octaves, each twice as fine and half as strong; 0 to 1.
    double fractal(double x, double y, int octaves) const {
        double sum = 0;
        double weight = 0.5;
        double total = 0;
        for (int i = 0; i < octaves; ++i) {
            sum += weight * at(x, y);
            total += weight;
            x = x * 2.03 + 17.1;
            y = y * 2.03 + 5.3;
            weight *= 0.5;
        }
        return sum / total;
    }

private:
    static constexpr int side = 64;
    static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    double node(int x, int y) const { return lattice_[(y & (side - 1)) * side + (x & (side - 1))]; }

    std::array<double, side * side> lattice_{};
};

double smoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The cloud field: low values are clear sky, high values thick cloud.
double cloudField(const ValueNoise& noise, double x, double y, int octaves) {
    return noise.fractal(x / 170.0, y / 90.0, octaves);
}

double coverage(double field) {
    return smoothStep(0.5, 0.68, field);
}

QColor skyColour(double y, double height) {
    return mixColours(QColor(52, 104, 196), QColor(160, 204, 242), y / height);
}

// Lit from above: where the field grows downwards we are near a cloud's
// sunlit top, where it shrinks we are under its greyer base.
QColor cloudColour(double field, double fieldAbove) {
    const double thickness = smoothStep(0.55, 0.85, field);
    const double light = std::clamp(0.8 + 6.0 * (field - fieldAbove) - 0.3 * thickness, 0.0, 1.0);
    return mixColours(QColor(148, 160, 186), QColor(255, 255, 255), light);
}

}  // namespace

QImage drawClouds() {
    const int width = 640;
    const int height = 384;
    const ValueNoise noise(0x5EED'0002);
    QImage clouds(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(clouds.scanLine(y));
        const QColor sky = skyColour(y, height);
        for (int x = 0; x < width; ++x) {
            // Fine detail shapes the edges; the light follows only the broad
            // shapes, so that the clouds stay soft.
            const double field = cloudField(noise, x, y, 6);
            const double broad = cloudField(noise, x, y, 3);
            const double broadAbove = cloudField(noise, x, y - 10, 3);
            line[x] = mixColours(sky, cloudColour(broad, broadAbove), coverage(field)).rgb();
        }
    }
    return clouds;
}
