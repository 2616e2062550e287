#include "SoundOutput.h"

#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "SdlLibrary.h"

namespace {

// The cues last a few seconds; a file far bigger than that is not one of
// them and is not worth reading.
constexpr qint64 kMaxWavFileBytes = 64 * 1024 * 1024;

// Sample frames per device buffer: small, so a cue starts without a
// noticeable delay after the key press. Closing a device also waits two
// buffers (about 46 ms at 22050 Hz) for the sound to drain.
constexpr Uint16 kDeviceBufferFrames = 512;

void setWavHints(const SdlFunctions& sdl) {
    // By default SDL plays whatever it can of a damaged WAV; a damaged cue
    // should fail like a missing one.
    // The size fields must agree with the file: no chunk beyond the RIFF
    // chunk's end, no data beyond the file's, no fewer frames than "fact" says.
    sdl.SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    sdl.SetHint(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "force");
    sdl.SetHint(SDL_HINT_WAVE_FACT_CHUNK, "strict");
}

// The whole file; empty when it is missing, not a regular file (a pipe or a
// device could block the game) or far too big for a cue.
QByteArray readCueFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxWavFileBytes)
        return {};
    return file.readAll();
}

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

// "dummy" and "disk" report success and play nothing (or write a file), so
// for the player they are as good as no device at all.
bool isRealAudioDriver(const char* name) {
    return name && qstrcmp(name, "dummy") != 0 && qstrcmp(name, "disk") != 0;
}

SDL_AudioDeviceID openDeviceFor(const SdlFunctions& sdl, const WavSound& sound) {
    SDL_AudioSpec wanted{};
    wanted.freq = sound.frequency;
    wanted.format = sound.format;
    wanted.channels = sound.channels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = nullptr;  // fed with SDL_QueueAudio
    // No allowed changes: SDL converts the cue to whatever the device takes.
    return sdl.OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

bool decodeWav(const SdlFunctions& sdl, const QByteArray& file, WavSound& sound) {
    sound = {};
    if (file.size() > kMaxWavFileBytes || !chunksLieWithinFile(file))
        return false;
    setWavHints(sdl);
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
    if (sound.samples.isEmpty() || !holdsWholeFrames(sound)) {
        sound = {};
        return false;
    }
    return true;
}

}  // namespace

bool readWav(const QByteArray& file, WavSound& sound) {
    sound = {};
    const SdlFunctions* sdl = SdlLibrary::system().functions();
    return sdl && decodeWav(*sdl, file, sound);
}

SdlSoundOutput::SdlSoundOutput() : SdlSoundOutput(SdlLibrary::system()) {}

SdlSoundOutput::SdlSoundOutput(SdlLibrary& library) : library_(library) {}

SdlSoundOutput::~SdlSoundOutput() {
    shutDown();
}

bool SdlSoundOutput::open(const QString& wavPath) {
    // The first cue loads SDL.
    const SdlFunctions* loaded = library_.functions();
    WavSound next;
    if (!loaded || !decodeWav(*loaded, readCueFile(wavPath), next)) {
        closeDevice();
        return false;
    }
    if (reuseDeviceFor(next))
        return true;
    closeDevice();
    sound_ = std::move(next);
    if (startAudio())
        device_ = openDeviceFor(sdl(), sound_);
    if (device_ != 0)
        return true;
    // The sound server may be gone: connect afresh at the next cue, so sound
    // comes back once the server does.
    shutDown();
    return false;
}

bool SdlSoundOutput::reuseDeviceFor(WavSound& next) {
    // Closing a device waits for its thread (two buffers, some 50 ms): a
    // device that still lives and takes the same format is emptied instead,
    // which cuts the previous cue off just as well. One that lost its sound
    // server reports itself stopped and is opened afresh.
    const bool fits = device_ != 0 && next.frequency == sound_.frequency &&
                      next.format == sound_.format && next.channels == sound_.channels &&
                      sdl().GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED;
    if (!fits)
        return false;
    sdl().ClearQueuedAudio(device_);
    sound_ = std::move(next);
    return true;
}

void SdlSoundOutput::play() {
    if (device_ == 0)
        return;
    sdl().ClearQueuedAudio(device_);
    sdl().QueueAudio(device_, sound_.samples.constData(),
                     static_cast<Uint32>(sound_.samples.size()));
    sdl().PauseAudioDevice(device_, 0);
}

const SdlFunctions& SdlSoundOutput::sdl() const {
    return *library_.functions();
}

bool SdlSoundOutput::startAudio() {
    if (!initialised_) {
        // Otherwise SDL takes over SIGINT and SIGTERM, and the program could
        // no longer be stopped the usual way.
        sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        initialised_ = sdl().InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return initialised_ && isRealAudioDriver(sdl().GetCurrentAudioDriver());
}

void SdlSoundOutput::closeDevice() {
    if (device_ != 0)
        sdl().CloseAudioDevice(device_);  // cuts the sound off at once
    device_ = 0;
    sound_ = {};
}

void SdlSoundOutput::shutDown() {
    closeDevice();
    if (initialised_)
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
    initialised_ = false;
}
