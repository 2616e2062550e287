/*
 * Loads SDL2 at run time and hands out a table of its functions. functions() runs load() once and
 * remembers the outcome; load() tries the candidate files in order, and resolveAll() fills the
 * table from the one that loads.
 */
#include "SdlLibrary.h"

#include <utility>

namespace {

// The pointer type is deduced from the table field, so each symbol is cast to the signature SDL's
// header declares for it.
template <typename Function>
bool resolve(QLibrary& library, const char* symbol, Function& function) {
    function = reinterpret_cast<Function>(library.resolve(symbol));
    return function != nullptr;
}

// Stops at the first missing symbol and leaves the table partly filled; functions() then returns
// null, so callers do not see it.
bool resolveAll(QLibrary& library, SdlFunctions& sdl) {
    return resolve(library, "SDL_SetHint", sdl.SetHint) &&
           resolve(library, "SDL_RWFromConstMem", sdl.RWFromConstMem) &&
           resolve(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW) &&
           resolve(library, "SDL_FreeWAV", sdl.FreeWAV) &&
           resolve(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
           resolve(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
           resolve(library, "SDL_GetCurrentAudioDriver", sdl.GetCurrentAudioDriver) &&
           resolve(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
           resolve(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
           resolve(library, "SDL_GetAudioDeviceStatus", sdl.GetAudioDeviceStatus) &&
           resolve(library, "SDL_QueueAudio", sdl.QueueAudio) &&
           resolve(library, "SDL_ClearQueuedAudio", sdl.ClearQueuedAudio) &&
           resolve(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice);
}

}  // namespace

SdlLibrary::SdlLibrary(QList<FileName> candidates) : candidates_(std::move(candidates)) {}

SdlLibrary& SdlLibrary::system() {
    // libSDL2-2.0.so.0 of the runtime package on Linux, libSDL2-2.0.0.dylib
    // on macOS; then SDL2.dll on Windows, libSDL2.so or libSDL2.dylib.
    static SdlLibrary library({{QStringLiteral("SDL2-2.0"), 0}, {QStringLiteral("SDL2")}});
    return library;
}

const SdlFunctions* SdlLibrary::functions() {
    if (!tried_) {
        // Set before the attempt, so a failure counts as tried too.
        tried_ = true;
        loaded_ = load();
    }
    return loaded_ ? &functions_ : nullptr;
}

bool SdlLibrary::load() {
    for (const FileName& candidate : std::as_const(candidates_)) {
        library_.setFileNameAndVersion(candidate.name, candidate.version);
        // The first file that loads decides the result: if it lacks a symbol, the later candidates
        // are not tried.
        if (library_.load())
            return resolveAll(library_, functions_);
    }
    return false;
}
