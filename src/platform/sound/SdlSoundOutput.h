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
// device) runs on a thread of its own, waited for a short time only: a server that does not answer
// fails the cue instead of freezing the game, and the cues after it fail at once until that server
// answers again; its late answer counts as a failed open. A cue file is
// read and decoded again only once it has changed.
//
// An open device costs the game and the server some 200 wake-ups a second
// even when it only plays silence (SDL2 feeds a paused one silence just the
// same), so a device is closed once its cue has played and a silence
// followed. That close runs on the server's thread without the game waiting
// for it, and needs the thread's event loop; the next cue opens a device
// afresh on the same connection.
class SdlSoundOutput final : public SoundOutput {
public:
    // The longest the game waits for the sound server at a cue.
    static constexpr std::chrono::milliseconds serverWait{400};
    // serverWait, or the milliseconds in LUMILAP_SOUND_SERVER_WAIT_MS where
    // that is set: the tests that are not about this bound wait as long as
    // their server needs on a busy machine.
    static std::chrono::milliseconds serverWaitFromEnvironment();
    // How long a device stays open after its cue has ended: cues in quick
    // succession (the smiley's, a run of stars) share one.
    static constexpr std::chrono::milliseconds silenceBeforeClose{5000};

    SdlSoundOutput();  // through SdlLibrary::system(), waiting serverWaitFromEnvironment()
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
    unsigned device_ = 0;  // SDL_AudioDeviceID; 0 while none is open
    WavSound sound_;
    QList<DecodedCue> cues_;  // the last few cue files, newest first
};
