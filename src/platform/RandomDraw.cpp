/*
 * Draws integers from a Mersenne Twister engine, which repeats one fixed sequence until reseed()
 * mixes in the clock.
 */
#include "RandomDraw.h"

#include <chrono>

void ClockSeededRandom::reseed() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
    engine_.seed(seed);
}

int ClockSeededRandom::draw(int n) {
    // The distribution needs its lower bound not above its upper one, which n - 1 breaks for n
    // below 1.
    if (n <= 0)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}
