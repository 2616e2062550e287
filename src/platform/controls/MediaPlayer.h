#pragma once

#include "platform/sound/SoundOutput.h"

#include <QString>

// The media player of the main window: one file name, one open device.
class TMediaPlayer {
public:
    explicit TMediaPlayer(SoundOutput& output) : output_(output) {}

    void setFileName(const QString& fileName) { fileName_ = fileName; }

    bool open() { return output_.open(fileName_); }
    void play() { output_.play(); }
    void prepare() { output_.prepare(); }

private:
    SoundOutput& output_;
    QString fileName_;
};
