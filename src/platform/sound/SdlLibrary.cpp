#include "SdlLibrary.h"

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
        tried_ = true;
        loaded_ = load();
    }
    return loaded_ ? &functions_ : nullptr;
}

bool SdlLibrary::load() {
    for (const FileName& candidate : std::as_const(candidates_)) {
        library_.setFileNameAndVersion(candidate.name, candidate.version);
        if (library_.load())
            return resolveAll(library_, functions_);
    }
    return false;
}
