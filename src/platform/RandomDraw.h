#pragma once

#include <random>

// R(n) of the game rules: a uniform integer from 0 to n - 1.
class RandomDraw {
public:
    virtual ~RandomDraw() = default;
    virtual void reseed() = 0;  // from the system clock, before each relocation
    virtual int draw(int n) = 0;
};

class ClockSeededRandom final : public RandomDraw {
public:
    void reseed() override;
    int draw(int n) override;

private:
    std::mt19937 engine_;
};
