#include "SdlSoundOutput.h"

#include "SdlLibrary.h"
#include "WavReader.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>

namespace {

// Sample frames per device buffer: small, so a cue starts without a
// noticeable delay after the key press. Closing a device also waits two
// buffers for the sound to drain: at lower rates fewer frames keep each
// buffer within some 25 ms.
constexpr Uint16 mostDeviceBufferFrames = 512;
constexpr int buffersPerSecond = 40;

Uint16 deviceBufferFrames(int rate) {
    Uint16 frames = mostDeviceBufferFrames;
    while (frames > 16 && frames > rate / buffersPerSecond)
        frames /= 2;
    return frames;
}

// The decoded cue files kept, enough for the game's three.
constexpr qsizetype decodedCuesKept = 3;

// "dummy" and "disk" report success and play nothing (or write a file), so
// for the player they are as good as no device at all.
bool isRealAudioDriver(const char* name) {
    return name && qstrcmp(name, "dummy") != 0 && qstrcmp(name, "disk") != 0;
}

std::chrono::milliseconds duration(const WavSound& sound) {
    const qint64 bytesPerSecond =
        qint64(sound.frequency) * sound.channels * SDL_AUDIO_BITSIZE(sound.format) / 8;
    return std::chrono::milliseconds(
        bytesPerSecond > 0 ? sound.samples.size() * 1000 / bytesPerSecond : 0);
}

SDL_AudioSpec deviceSpecFor(const WavSound& sound) {
    SDL_AudioSpec wanted{};
    wanted.freq = sound.frequency;
    wanted.format = sound.format;
    wanted.channels = sound.channels;
    wanted.samples = deviceBufferFrames(sound.frequency);
    wanted.callback = nullptr;  // fed with SDL_QueueAudio
    return wanted;
}

}  // namespace

// The audio subsystem as the server's thread sees it. Only that thread
// touches it, one call at a time, but for the library itself, which the
// game's thread sets at the first cue, before any call that reads it, and
// the count of cues asked for.
struct SdlSoundOutput::Server {
    const SdlFunctions* sdl = nullptr;
    bool initialised = false;
    // A device that opened after the game had stopped waiting for it, and
    // plays its cue; closed at the next cue, or after the silence.
    SDL_AudioDeviceID lateDevice = 0;
    std::atomic<unsigned> cuesAsked{0};
    std::atomic<bool> outputGone{false};
    // The last open that answered late failed: a server that is down but
    // slow to say so is not a busy one.
    std::atomic<bool> lateOpenFailed{false};

    // Connects to the server at the first device; 0 when no device opens,
    // and then the next one connects afresh.
    SDL_AudioDeviceID openDevice(const SDL_AudioSpec& wanted) {
        closeDevice(std::exchange(lateDevice, 0));
        if (!initialised)
            initialised = sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_AudioDeviceID device = 0;
        // No allowed changes: SDL converts the cue to whatever the device takes.
        if (initialised && isRealAudioDriver(sdl->GetCurrentAudioDriver()))
            device = sdl->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device == 0)
            shutDown();
        return device;
    }

    void closeDevice(SDL_AudioDeviceID device) {
        if (device != 0)
            sdl->CloseAudioDevice(device);  // cuts the sound off at once
    }

    // The cue's device and one that opened late.
    void closeDevices(SDL_AudioDeviceID device) {
        closeDevice(device);
        closeDevice(std::exchange(lateDevice, 0));
    }

    void shutDown() {
        closeDevice(std::exchange(lateDevice, 0));
        if (initialised)
            sdl->QuitSubSystem(SDL_INIT_AUDIO);
        initialised = false;
    }

    // Follows an open the game went on without, once it has returned: a
    // busy server answers late, and its device plays the cue unless another
    // cue has been asked for meanwhile, or the output has ended. After a
    // failed open the next cue connects afresh.
    void openedLate(SDL_AudioDeviceID opened, const QByteArray& samples, unsigned cue) {
        lateOpenFailed = opened == 0;
        if (opened == 0 || outputGone) {
            closeDevice(opened);
            shutDown();
            return;
        }
        if (cue != cuesAsked) {
            closeDevice(opened);
            return;
        }
        closeDevice(std::exchange(lateDevice, opened));
        sdl->QueueAudio(opened, samples.constData(), static_cast<Uint32>(samples.size()));
        sdl->PauseAudioDevice(opened, 0);
    }
};

namespace {
// A call for the server's thread. SDL keeps an error message for each thread
// that meets an error, and frees it only for the threads it starts itself:
// freed here after each call.
std::function<void()> onServer(const std::shared_ptr<SdlSoundOutput::Server>& server,
                               std::function<void(SdlSoundOutput::Server&)> call) {
    return [server, call = std::move(call)] {
        call(*server);
        server->sdl->TLSCleanup();
    };
}
}  // namespace

SdlSoundOutput::SdlSoundOutput() : SdlSoundOutput(SdlLibrary::system()) {}

SdlSoundOutput::SdlSoundOutput(SdlLibrary& library, std::chrono::milliseconds longestWait,
                               std::chrono::milliseconds silence)
    : library_(library),
      longestWait_(longestWait),
      silence_(silence),
      server_(std::make_shared<Server>()) {
    silenceTimer_.setSingleShot(true);
    QObject::connect(&silenceTimer_, &QTimer::timeout, &silenceTimer_,
                     [this] { closeDeviceAfterSilence(); });
}

SdlSoundOutput::~SdlSoundOutput() {
    server_->outputGone = true;
    // Without the library no call has reached the server; its load, if it
    // still runs, is waited for by the thread's end.
    if (!server_->sdl)
        return;
    const SDL_AudioDeviceID device = std::exchange(device_, 0);
    serverThread_.run(onServer(server_,
                               [device](Server& server) {
                                   server.closeDevice(device);
                                   server.shutDown();
                               }),
                      onServer(server_, [](Server& server) { server.shutDown(); }), longestWait_);
}

bool SdlSoundOutput::open(const QString& wavPath) {
    const unsigned cue = ++server_->cuesAsked;
    WavSound next;
    if (!loadedLibrary() || !readCue(wavPath, next)) {
        closeDevice();
        return false;
    }
    if (reuseDeviceFor(next))
        return true;
    // The previous cue's device is closed and the new one opened in one go:
    // the game waits once for both.
    const SDL_AudioDeviceID previous = std::exchange(device_, 0);
    sound_ = {};
    const auto opened = std::make_shared<SDL_AudioDeviceID>(0);
    const SDL_AudioSpec wanted = deviceSpecFor(next);
    const WorkerThread::Outcome answer = serverThread_.run(
        onServer(server_,
                 [previous, wanted, opened](Server& server) {
                     server.closeDevice(previous);
                     *opened = server.openDevice(wanted);
                 }),
        onServer(server_, [opened, samples = next.samples,
                           cue](Server& server) { server.openedLate(*opened, samples, cue); }),
        longestWait_);
    switch (answer) {
        case WorkerThread::Outcome::stuck:
            return false;  // the server has stopped answering
        case WorkerThread::Outcome::late:
            // Not a failure yet, unless the last late answer was one: the
            // cue plays when its device opens, and the silence after it
            // closes that device.
            if (server_->lateOpenFailed)
                return false;
            lateCue_ = true;
            silenceTimer_.start(duration(next) + silence_);
            return true;
        case WorkerThread::Outcome::finished:
            lateCue_ = false;  // a device that opened late has been closed
            server_->lateOpenFailed = false;
            break;
    }
    if (*opened == 0)
        return false;
    device_ = *opened;
    sound_ = std::move(next);
    silenceTimer_.start(silence_);  // in case no cue plays through it
    return true;
}

bool SdlSoundOutput::readCue(const QString& path, WavSound& sound) {
    RegularFile file(path);
    if (!file.isOpen())
        return false;
    // The cue used last goes first in line; the one used longest ago makes room.
    const auto known = std::find_if(cues_.begin(), cues_.end(),
                                    [&](const DecodedCue& cue) { return cue.path == path; });
    DecodedCue cue = known != cues_.end() ? std::move(*known) : DecodedCue{path, {}};
    if (known != cues_.end())
        cues_.erase(known);
    // A damaged file decodes to no sound, and stays refused until it changes.
    sound = cue.sound.refresh(file, maxWavFileBytes, [this](const QByteArray& bytes) {
        WavSound decoded;
        decodeWav(sdl(), bytes, decoded);
        return decoded;
    });
    cues_.prepend(std::move(cue));
    if (cues_.size() > decodedCuesKept)
        cues_.removeLast();
    return !sound.samples.isEmpty();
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
    silenceTimer_.start(duration(sound_) + silence_);
}

void SdlSoundOutput::prepare() {
    // A load waits on no other process: should the game end meanwhile, the
    // load is waited for, so that nothing it touches is gone under it.
    if (!server_->sdl)
        serverThread_.post([&library = library_] { library.functions(); }, {}, true);
}

const SdlFunctions* SdlSoundOutput::loadedLibrary() {
    // Normally loaded by then, since prepare(). A cue that comes first waits
    // for that load to end, or loads the library itself: loading is the
    // machine's own work and ends, unlike a call to a server, and a cue
    // failed for a slow disk would tell the player that sound is off. A
    // library that is missing is not looked for again (SdlLibrary).
    // Set here, on the game's thread, before any call that reads it is
    // handed to the server's thread.
    if (!server_->sdl)
        server_->sdl = library_.functions();
    return server_->sdl;
}

const SdlFunctions& SdlSoundOutput::sdl() const {
    return *server_->sdl;
}

void SdlSoundOutput::closeDevice() {
    silenceTimer_.stop();
    sound_ = {};
    const SDL_AudioDeviceID device = std::exchange(device_, 0);
    if (device != 0 || std::exchange(lateCue_, false))
        serverThread_.run(
            onServer(server_, [device](Server& server) { server.closeDevices(device); }),
            onServer(server_, [](Server& server) { server.shutDown(); }), longestWait_);
}

void SdlSoundOutput::closeDeviceAfterSilence() {
    const SDL_AudioDeviceID device = device_;
    if (device == 0 && !lateCue_)
        return;
    // Should the server not answer, the next cue waits for it as for any
    // late call, and connects afresh once the close has returned.
    const bool handedOver = serverThread_.post(
        onServer(server_, [device](Server& server) { server.closeDevices(device); }),
        onServer(server_, [](Server& server) { server.shutDown(); }));
    if (!handedOver) {
        // A late open still runs: its device, once there, closes after the
        // next silence.
        silenceTimer_.start(silence_);
        return;
    }
    device_ = 0;
    lateCue_ = false;
    sound_ = {};
}
