// Any bytes as a sound cue: readWav, the part of opening a cue that needs
// no device, refuses them or gives whole sample frames at a cue's rate that
// the device can take; never a crash, a hang or a leak.
#include "platform/sound/WavReader.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WavSound sound;
    const bool read = readWav(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
        sound);
    if (!read)
        return 0;
    const qsizetype frameBytes = SDL_AUDIO_BITSIZE(sound.format) / 8 * sound.channels;
    if (sound.frequency < lowestCueRate || sound.frequency > highestCueRate || frameBytes <= 0 ||
        sound.samples.isEmpty() || sound.samples.size() % frameBytes != 0)
        std::abort();
    return 0;
}
