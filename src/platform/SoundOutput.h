#pragma once

#include "RegularFile.h"
#include "WorkerThread.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class SdlLibrary;
struct SdlFunctions;

// A cue's sound as read from its WAV file: the format SDL describes it with
// and the decoded samples.
struct WavSound {
    int frequency = 0;
    quint16 format = 0;  // an SDL_AudioFormat
    quint8 channels = 0;
    QByteArray samples;
};

// The sample rates of sound cues, from half the telephone's 8000 Hz up to
// what sound cards play. Outside them a file counts as damaged: at a rate of
// a few Hz a device buffer lasts minutes, and closing the device waits for
// two of them.
constexpr int lowestCueRate = 4000;
constexpr int highestCueRate = 192000;

// Checks and decodes a whole WAV file held in memory with SdlLibrary::system();
// needs no sound device. False when the file is empty, truncated, damaged,
// not a WAV, holds no sound or has a sample rate no cue has (a damaged cue
// fails like a missing one), or when SDL cannot be loaded.
bool readWav(const QByteArray& file, WavSound& sound);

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
};

// Plays through the desktop's sound server with SDL2's audio subsystem (no
// SDL video). After a failed open the subsystem is shut down, so the next
// cue connects afresh and sound comes back once the server does. SDL is
// loaded at the first cue; without it every cue fails like one without a
// device.
//
// Whatever reaches the sound server (connecting, opening and closing a
// device) runs on a thread of its own, waited for a short time only: a
// server that does not answer fails the cue instead of freezing the game,
// and the cues after it fail at once until that server answers again. A cue
// file is read and decoded again only once it has changed.
class SdlSoundOutput final : public SoundOutput {
public:
    // The longest the game waits for the sound server at a cue.
    static constexpr std::chrono::milliseconds serverWait{400};

    SdlSoundOutput();  // through SdlLibrary::system(), waiting serverWait
    explicit SdlSoundOutput(SdlLibrary& library,
                            std::chrono::milliseconds longestWait = serverWait);
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    bool open(const QString& wavPath) override;
    void play() override;

    struct Server;  // what the server's thread works with

private:
    struct DecodedCue {
        QString path;
        MadeFromFile<WavSound> sound;  // no samples when the file is no cue
    };

    // Only once open() has loaded the library.
    const SdlFunctions& sdl() const;
    bool readCue(const QString& path, WavSound& sound);
    bool reuseDeviceFor(WavSound& next);
    void closeDevice();

    SdlLibrary& library_;
    std::chrono::milliseconds longestWait_;
    std::shared_ptr<Server> server_;
    WorkerThread serverThread_;
    unsigned device_ = 0;  // SDL_AudioDeviceID; 0 while none is open
    WavSound sound_;
    QList<DecodedCue> cues_;  // the last few cue files, newest first
};

// The media player of the main window: one file name, one open device.
class TMediaPlayer {
public:
    explicit TMediaPlayer(SoundOutput& output) : output_(output) {}

    void setFileName(const QString& fileName) { fileName_ = fileName; }

    bool open() { return output_.open(fileName_); }
    void play() { output_.play(); }

private:
    SoundOutput& output_;
    QString fileName_;
};
