#pragma once

#include <QByteArray>
#include <QString>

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

// Checks and decodes a whole WAV file held in memory with SdlLibrary::system();
// needs no sound device. False when the file is empty, truncated, damaged,
// not a WAV or holds no sound (a damaged cue fails like a missing one), or
// when SDL cannot be loaded.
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
class SdlSoundOutput final : public SoundOutput {
public:
    SdlSoundOutput();  // through SdlLibrary::system()
    explicit SdlSoundOutput(SdlLibrary& library);
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    bool open(const QString& wavPath) override;
    void play() override;

private:
    // Only once open() has loaded the library.
    const SdlFunctions& sdl() const;
    bool startAudio();
    bool reuseDeviceFor(WavSound& next);
    void closeDevice();
    void shutDown();

    SdlLibrary& library_;
    unsigned device_ = 0;  // SDL_AudioDeviceID; 0 while none is open
    bool initialised_ = false;
    WavSound sound_;
};

// The media player of the main window: one file name, one open device.
class TMediaPlayer {
public:
    explicit TMediaPlayer(SoundOutput& output) : output_(output) {}

    QString FileName;

    bool Open() { return output_.open(FileName); }
    void Play() { output_.play(); }

private:
    SoundOutput& output_;
};
