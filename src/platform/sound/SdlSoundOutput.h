#pragma once

#include "SoundOutput.h"
#include "WavReader.h"
#include "WorkerThread.h"
#include "platform/files/RegularFile.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class SdlLibrary;
struct SdlFunctions;

// Plays through the desktop's sound server with SDL2's audio subsystem (no
// SDL video). After a failed open the subsystem is shut down, so the next
// cue connects afresh and sound comes back once the server does. SDL is
// loaded on the server's thread below once prepare() is called (it pulls in
// some thirty libraries, which a busy machine may take long to read), or at
// the first cue at the latest; without it every cue fails like one without
// a device.
//
// Whatever reaches the sound server (connecting, opening and closing a
// device) runs on a thread of its own, waited for a short time only, so a
// server never freezes the game. A busy server that answers after that
// wait is not a lost one: the cue plays once its device opens (unless
// another cue came meanwhile), with no notice. A cue that runs over the
// wait after such a late answer was a failure fails too. A server that has
// let two cues' waits run out without answering has stopped: that cue
// fails, and the cues after it fail at once until the server answers again. A cue file
// is read and decoded again only once it has changed.
//
// An open device costs the game and the server some 200 wake-ups a second
// even when it only plays silence (SDL2 feeds a paused one silence just the
// same), so a device is closed once its cue has played and a silence
// followed: a timer of the game's thread hands the close to the server's
// thread without waiting for it. The next cue opens a device afresh on the
// same connection.
class SdlSoundOutput final : public SoundOutput {
public:
    // The longest the game waits for the sound server at a cue.
    static constexpr std::chrono::milliseconds serverWait{400};
    // How long a device stays open after its cue has ended: cues in quick
    // succession (the smiley's, a run of stars) share one.
    static constexpr std::chrono::milliseconds silenceBeforeClose{5000};

    SdlSoundOutput();  // through SdlLibrary::system(), waiting serverWait
    explicit SdlSoundOutput(SdlLibrary& library, std::chrono::milliseconds longestWait = serverWait,
                            std::chrono::milliseconds silence = silenceBeforeClose);
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    bool open(const QString& wavPath) override;
    void play() override;
    // Loads SDL on the server's thread, so that the first cue finds it there.
    void prepare() override;

    struct Server;  // what the server's thread works with

private:
    struct DecodedCue {
        QString path;
        MadeFromFile<WavSound> sound;  // no samples when the file is no cue
    };

    // SDL once it has loaded; null while it loads or when it cannot.
    const SdlFunctions* loadedLibrary();
    // Only once loadedLibrary() has given the library.
    const SdlFunctions& sdl() const;
    bool readCue(const QString& path, WavSound& sound);
    bool reuseDeviceFor(WavSound& next);
    void closeDevice();
    void closeDeviceAfterSilence();

    SdlLibrary& library_;
    std::chrono::milliseconds longestWait_;
    std::chrono::milliseconds silence_;
    QTimer silenceTimer_;  // runs from a cue's start until its device closes
    std::shared_ptr<Server> server_;
    WorkerThread serverThread_;
    unsigned device_ = 0;   // SDL_AudioDeviceID; 0 while none is open
    bool lateCue_ = false;  // a cue's device may open late, or has
    WavSound sound_;
    QList<DecodedCue> cues_;  // the last few cue files, newest first
};
