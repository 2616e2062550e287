#pragma once

#include <QLibrary>
#include <QList>
#include <QString>

#include <mutex>

// For SDL's types and macros only: its functions are called through
// SdlFunctions.
#include <SDL.h>

// The SDL functions the sound layer calls, named once: each becomes a member
// of SdlFunctions below and is resolved from the library under its SDL_ name.
#define LUMILAP_SDL_FUNCTIONS(X) \
    X(SetHint)                   \
    X(RWFromConstMem)            \
    X(LoadWAV_RW)                \
    X(FreeWAV)                   \
    X(InitSubSystem)             \
    X(QuitSubSystem)             \
    X(GetCurrentAudioDriver)     \
    X(OpenAudioDevice)           \
    X(CloseAudioDevice)          \
    X(GetAudioDeviceStatus)      \
    X(QueueAudio)                \
    X(ClearQueuedAudio)          \
    X(PauseAudioDevice)          \
    X(TLSCleanup)

// The functions, resolved from the loaded library.
struct SdlFunctions {
#define LUMILAP_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    LUMILAP_SDL_FUNCTIONS(LUMILAP_SDL_MEMBER)
#undef LUMILAP_SDL_MEMBER
};

// SDL2, loaded when the first cue needs it rather than linked to the game:
// linking would have every start load and relocate SDL and the thirty-odd
// libraries it pulls in (sound servers, X, Wayland, codecs) long before the
// first star sounds, if one ever does.
class SdlLibrary {
public:
    // A file as QLibrary takes it, which adds the platform's prefix and
    // suffix; version -1 for none.
    struct FileName {
        QString name;
        int version = -1;
    };

    // Tries the files in turn.
    explicit SdlLibrary(QList<FileName> candidates);
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // The library the game plays through, under SDL2's usual names; it
    // lasts until the process ends.
    static SdlLibrary& system();

    // Loads the library at the first call and sets all the hints the sound
    // layer gives SDL, before any of its threads starts. Null when it cannot
    // be loaded or lacks one of the functions; a missing library is not
    // looked for again. Thread-safe: a call made while another thread loads
    // the library waits for it.
    const SdlFunctions* functions();

private:
    bool load();

    QList<FileName> candidates_;
    std::mutex loading_;
    QLibrary library_;
    SdlFunctions functions_;
    bool tried_ = false;
    bool loaded_ = false;
};
