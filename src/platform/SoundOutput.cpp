#include "SoundOutput.h"

#include <SDL.h>

#include <QFile>

namespace {

// The cues last a few seconds; a file far bigger than that is not one of
// them and is not worth reading.
constexpr qint64 kMaxWavFileBytes = 64 * 1024 * 1024;

// Sample frames per device buffer: small, so a cue starts without a
// noticeable delay after the key press. Closing a device also waits two
// buffers (about 46 ms at 22050 Hz) for the sound to drain.
constexpr Uint16 kDeviceBufferFrames = 512;

void setHints() {
    // Otherwise SDL takes over SIGINT and SIGTERM, and the program could no
    // longer be stopped the usual way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // By default SDL plays whatever it can of a damaged WAV; a damaged cue
    // should fail like a missing one.
    // The size fields must agree with the file: no chunk beyond the RIFF
    // chunk's end, no data beyond the file's, no fewer frames than "fact" says.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    SDL_SetHint(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "force");
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "strict");
}

// Reads the whole WAV file; null when it is missing, damaged, not a WAV or
// holds no sound. The result is freed with SDL_FreeWAV.
Uint8* loadWav(const QString& path, SDL_AudioSpec& spec, Uint32& length) {
    const qint64 fileSize = QFile(path).size();
    if (fileSize <= 0 || fileSize > kMaxWavFileBytes)
        return nullptr;
    Uint8* samples = nullptr;
    length = 0;
    if (!SDL_LoadWAV(QFile::encodeName(path).constData(), &spec, &samples, &length))
        return nullptr;
    if (length == 0) {
        SDL_FreeWAV(samples);
        return nullptr;
    }
    return samples;
}

// "dummy" and "disk" report success and play nothing (or write a file), so
// for the player they are as good as no device at all.
bool isRealAudioDriver(const char* name) {
    return name && SDL_strcmp(name, "dummy") != 0 && SDL_strcmp(name, "disk") != 0;
}

SDL_AudioDeviceID openDeviceFor(const SDL_AudioSpec& wavSpec) {
    SDL_AudioSpec wanted = wavSpec;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = nullptr;  // fed with SDL_QueueAudio
    // No allowed changes: SDL converts the cue to whatever the device takes.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

}  // namespace

SdlSoundOutput::SdlSoundOutput() {
    setHints();
}

SdlSoundOutput::~SdlSoundOutput() {
    shutDown();
}

bool SdlSoundOutput::open(const QString& wavPath) {
    closeDevice();
    SDL_AudioSpec spec{};
    Uint32 length = 0;
    samples_ = loadWav(wavPath, spec, length);
    if (!samples_)
        return false;
    sampleBytes_ = length;
    if (startAudio())
        device_ = openDeviceFor(spec);
    if (device_ != 0)
        return true;
    // The sound server may be gone: connect afresh at the next cue, so sound
    // comes back once the server does.
    shutDown();
    return false;
}

void SdlSoundOutput::play() {
    if (device_ == 0)
        return;
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples_, sampleBytes_);
    SDL_PauseAudioDevice(device_, 0);
}

bool SdlSoundOutput::startAudio() {
    if (!initialised_)
        initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return initialised_ && isRealAudioDriver(SDL_GetCurrentAudioDriver());
}

void SdlSoundOutput::closeDevice() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);  // cuts the sound off at once
    device_ = 0;
    SDL_FreeWAV(samples_);
    samples_ = nullptr;
    sampleBytes_ = 0;
}

void SdlSoundOutput::shutDown() {
    closeDevice();
    if (initialised_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialised_ = false;
}
