#include "WavReader.h"

#include "SdlLibrary.h"

#include <QtEndian>

namespace {

// SDL allocates what a chunk declares before it reads the chunk, so a file
// of a few bytes that declares gigabytes would have the game ask for them.
// Every chunk after the RIFF header must lie within the file.
bool chunksLieWithinFile(const QByteArray& file) {
    constexpr qsizetype riffHeaderBytes = 12;
    constexpr qsizetype chunkHeaderBytes = 8;
    if (file.size() < riffHeaderBytes)
        return false;
    qsizetype at = riffHeaderBytes;
    while (file.size() - at >= chunkHeaderBytes) {
        const qsizetype declared = qFromLittleEndian<quint32>(file.constData() + at + 4);
        if (declared > file.size() - at - chunkHeaderBytes)
            return false;
        at += chunkHeaderBytes + declared + (declared & 1);  // chunks start at even offsets
    }
    return true;
}

// SDL counts the frames of plain PCM by the file's block alignment, which a
// damaged header can set apart from its channels and sample size: such
// samples do not split into whole frames.
bool holdsWholeFrames(const WavSound& sound) {
    const qsizetype frameBytes = SDL_AUDIO_BITSIZE(sound.format) / 8 * sound.channels;
    return frameBytes > 0 && sound.samples.size() % frameBytes == 0;
}

}  // namespace

bool decodeWav(const SdlFunctions& sdl, const QByteArray& file, WavSound& sound) {
    sound = {};
    if (file.size() > maxWavFileBytes || !chunksLieWithinFile(file))
        return false;
    SDL_RWops* source = sdl.RWFromConstMem(file.constData(), static_cast<int>(file.size()));
    SDL_AudioSpec described{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // Closes the source, whether the file is read or not.
    if (!source || !sdl.LoadWAV_RW(source, 1, &described, &samples, &length))
        return false;
    if (length > 0) {
        sound.frequency = described.freq;
        sound.format = described.format;
        sound.channels = described.channels;
        sound.samples = QByteArray(reinterpret_cast<const char*>(samples), length);
    }
    sdl.FreeWAV(samples);
    if (sound.samples.isEmpty() || !holdsWholeFrames(sound) || sound.frequency < lowestCueRate ||
        sound.frequency > highestCueRate) {
        sound = {};
        return false;
    }
    return true;
}

bool readWav(const QByteArray& file, WavSound& sound) {
    sound = {};
    const SdlFunctions* sdl = SdlLibrary::system().functions();
    return sdl && decodeWav(*sdl, file, sound);
}
