#pragma once

#include <QLibrary>
#include <QList>
#include <QString>

// For SDL's types and macros only: its functions are called through
// SdlFunctions.
#include <SDL.h>

// The SDL functions the sound layer calls, resolved from the loaded library.
struct SdlFunctions {
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&SDL_FreeWAV) FreeWAV = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_GetCurrentAudioDriver) GetCurrentAudioDriver = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;
    decltype(&SDL_QueueAudio) QueueAudio = nullptr;
    decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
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

    // The library the game plays through, under SDL2's usual names.
    static SdlLibrary& system();

    // Loads the library at the first call. Null when it cannot be loaded or
    // lacks one of the functions; a missing library is not looked for again.
    // Not thread-safe: the sound layer runs on the GUI thread.
    const SdlFunctions* functions();

private:
    bool load();

    QList<FileName> candidates_;
    QLibrary library_;
    SdlFunctions functions_;
    bool tried_ = false;
    bool loaded_ = false;
};
