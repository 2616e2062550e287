#pragma once

#include <cstdint>

// SplitMix64 with a fixed seed: the standard library's distributions differ
// between implementations, and every build must draw the same pictures and
// sounds.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    // Uniform integer from 0 to n - 1.
    int below(int n) { return static_cast<int>(unit() * n); }

private:
    std::uint64_t state_;
};
