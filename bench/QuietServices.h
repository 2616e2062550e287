#pragma once

#include "platform/RandomDraw.h"
#include "platform/Services.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/sound/SoundOutput.h"

// Services that do nothing, so a benchmark measures the game's own work and
// never waits for a sound device, a message box or a browser.

class SilentSound final : public SoundOutput {
public:
    bool open(const QString&) override { return true; }
    void play() override {}
};

// Always the middle of the range: the star and the smiley land at the same
// places every run.
class MiddleRandom final : public RandomDraw {
public:
    void reseed() override {}
    int draw(int n) override { return n / 2; }
};

class ClosedBoxes final : public MessageBoxes {
public:
    void show(QWidget*, const QString&, const QString&, Icon) override {}
};

class IdleDesktop final : public Desktop {
public:
    void open(const QUrl&) override {}
};

struct QuietServices {
    SilentSound sound;
    MiddleRandom random;
    ClosedBoxes boxes;
    IdleDesktop desktop;

    Services services() { return Services{random, boxes, sound, desktop}; }
};
