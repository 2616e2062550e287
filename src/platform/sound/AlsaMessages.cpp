#include "AlsaMessages.h"

#include <QLibrary>

namespace {

// ALSA's snd_lib_error_handler_t and snd_lib_error_set_handler, which the
// game resolves rather than links: a machine without ALSA plays without it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaMessages() {
    // Never unloaded: the handler stays in force as long as ALSA is loaded.
    static QLibrary alsa(QStringLiteral("asound"), 2);
    if (!alsa.load())
        return;
    const auto setHandler =
        reinterpret_cast<SetAlsaErrorHandler>(alsa.resolve("snd_lib_error_set_handler"));
    if (setHandler)
        setHandler(ignoreAlsaMessage);
}
