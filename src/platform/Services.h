#pragma once

class RandomDraw;
class MessageBoxes;
class SoundOutput;
class Desktop;

// The platform services the windows use, chosen once at start-up (tests pass
// their own doubles).
struct Services {
    RandomDraw& random;
    MessageBoxes& boxes;
    SoundOutput& sound;
    Desktop& desktop;
};
