#include "SdlLibrary.h"

#include "AlsaMessages.h"

#include <utility>

namespace {

template <typename Function>
bool resolve(QLibrary& library, const char* symbol, Function& function) {
    function = reinterpret_cast<Function>(library.resolve(symbol));
    return function != nullptr;
}

// True when every function is there.
bool resolveAll(QLibrary& library, SdlFunctions& sdl) {
    bool all = true;
#define LUMILAP_SDL_RESOLVE(name) all = resolve(library, "SDL_" #name, sdl.name) && all;
    LUMILAP_SDL_FUNCTIONS(LUMILAP_SDL_RESOLVE)
#undef LUMILAP_SDL_RESOLVE
    return all;
}

// SDL keeps its hints in a list without a lock: they are all set here, once,
// before any thread of the sound layer reads them.
void setHints(const SdlFunctions& sdl) {
    // Otherwise starting the audio subsystem has SDL take over SIGINT and
    // SIGTERM, and the program could no longer be stopped the usual way.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // By default SDL plays whatever it can of a damaged WAV; a damaged cue
    // should fail like a missing one. The size fields must agree with the
    // file: no chunk beyond the RIFF chunk's end, no data beyond the file's,
    // no fewer frames than "fact" says.
    sdl.SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    sdl.SetHint(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "force");
    sdl.SetHint(SDL_HINT_WAVE_FACT_CHUNK, "strict");
}

}  // namespace

SdlLibrary::SdlLibrary(QList<FileName> candidates) : candidates_(std::move(candidates)) {}

SdlLibrary& SdlLibrary::system() {
    // libSDL2-2.0.so.0 of the runtime package on Linux, libSDL2-2.0.0.dylib
    // on macOS; then SDL2.dll on Windows, libSDL2.so or libSDL2.dylib.
    // Never destroyed: a call to a sound server that never answers may
    // still run in SDL while the game ends, and the library stays loaded
    // under it.
    static SdlLibrary* const library =
        new SdlLibrary({{QStringLiteral("SDL2-2.0"), 0}, {QStringLiteral("SDL2")}});
    return *library;
}

const SdlFunctions* SdlLibrary::functions() {
    const std::lock_guard lock(loading_);
    if (!tried_) {
        tried_ = true;
        loaded_ = load();
    }
    return loaded_ ? &functions_ : nullptr;
}

bool SdlLibrary::load() {
    for (const FileName& candidate : std::as_const(candidates_)) {
        library_.setFileNameAndVersion(candidate.name, candidate.version);
        if (!library_.load())
            continue;
        if (!resolveAll(library_, functions_))
            return false;
        setHints(functions_);
        silenceAlsaMessages();
        return true;
    }
    return false;
}
