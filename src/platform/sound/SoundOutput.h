#pragma once

#include <QString>

// The sound device the game plays its cues through. One cue at a time:
// opening a new one closes the device of the previous cue, cutting it off.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Cuts off the cue still playing, reads the WAV file and opens a sound
    // device for it. Synchronous; false when the file is
    // missing, unreadable, empty, truncated or not a WAV, or when no device
    // can be opened.
    virtual bool open(const QString& wavPath) = 0;

    // Starts the opened sound from its beginning and returns at once.
    virtual void play() = 0;

    // Called once the game's window has first been painted: an output may
    // get ready for its first cue now, with nobody waiting for it.
    virtual void prepare() {}
};
