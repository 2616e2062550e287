/*
 * Implements the SDL audio functions over one in-process Server, which the standIn controls set up
 * and read. One mutex guards its state, and one condition variable wakes both the calls held by a
 * freeze and the tests waiting for a state. Functions that would talk to a sound server go through
 * ServerCall, which counts them and holds them while frozen. Queueing, pausing and status queries
 * take just the mutex, so they still answer during a freeze.
 */
#include "StandInSdl.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Device {
    // Not cleared when the server comes up again: a lost device has to be closed and a new one
    // opened.
    bool lost = false;  // its server went away
    bool paused = true;
    long queuedBytes = 0;
};

struct Server {
    std::mutex mutex;
    std::condition_variable changed;
    bool up = true;
    bool devicesRefused = false;
    bool frozen = false;
    // Kept outside seen, which a reset replaces: a call in flight across the reset still lowers
    // this count when it ends.
    int runningCalls = 0;
    StandInSdlState seen;
    std::map<std::string, std::string> hints;
    std::thread::id hintThread;
    std::thread::id testThread;  // the one that last reset the stand-in
    std::map<SDL_AudioDeviceID, Device> devices;
    // Raised before use, so ids start at 1 and 0 can mean failure. A reset leaves it alone, so an
    // id from before the reset does not match a later device.
    SDL_AudioDeviceID lastDevice = 0;
};

Server& server() {
    // Created on first use, and by one thread only, whichever exported function is called first.
    static Server instance;
    return instance;
}

// A limit on the test's waits for what it caused itself: never reached
// unless the sound layer is at fault.
constexpr std::chrono::seconds waitLimit{60};

// The caller must hold the server's mutex through lock. The wait releases it, so the thaw and the
// other functions can run meanwhile.
void holdWhileFrozen(std::unique_lock<std::mutex>& lock) {
    Server& s = server();
    if (!s.frozen)
        return;
    ++s.seen.stuckCalls;
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return !s.frozen; });
    --s.seen.stuckCalls;
}

// One server call: counted, and held while the server is frozen.
class ServerCall {
public:
    // The lock lasts as long as the object, so the rest of the calling function sees and changes
    // the state undisturbed. The call counts as running before it is held, so standInWaitUntilIdle
    // also waits for frozen calls.
    ServerCall() : lock_(server().mutex) {
        Server& s = server();
        ++s.seen.serverCalls;
        ++s.runningCalls;
        holdWhileFrozen(lock_);
    }
    // Runs while lock_ is still held, as members are destroyed after this body. The notification
    // also announces what the call itself changed, such as connected or devices.
    ~ServerCall() {
        --server().runningCalls;
        server().changed.notify_all();
    }
    ServerCall(const ServerCall&) = delete;
    ServerCall& operator=(const ServerCall&) = delete;

    Server& operator*() { return server(); }
    Server* operator->() { return &server(); }

private:
    std::unique_lock<std::mutex> lock_;
};

// The condition is evaluated with the mutex held, so done must not lock it again.
bool waitFor(const std::function<bool(const Server&)>& done) {
    Server& s = server();
    std::unique_lock lock(s.mutex);
    return s.changed.wait_for(lock, waitLimit, [&] { return done(s); });
}

// Starts at the last, most significant byte: the two bytes 0x44 0xAC give 0xAC, then 0xAC44, which
// is 44100.
Uint32 littleEndian(const Uint8* bytes, int count) {
    Uint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

}  // namespace

extern "C" {

void standInReset() {
    Server& s = server();
    const std::lock_guard lock(s.mutex);
    s.up = true;
    s.devicesRefused = false;
    s.frozen = false;
    s.seen = {};
    s.hintThread = {};
    s.testThread = std::this_thread::get_id();
    s.devices.clear();
    s.changed.notify_all();
}

// Lost devices stay in the map and connected stays set, so they must still be closed and the
// subsystem shut down before standInWaitUntilIdle can succeed.
void standInSetServerUp(bool up) {
    const std::lock_guard lock(server().mutex);
    server().up = up;
    if (!up) {
        for (auto& [id, device] : server().devices)
            device.lost = true;
    }
}

void standInSetDevicesRefused(bool refused) {
    const std::lock_guard lock(server().mutex);
    server().devicesRefused = refused;
}

void standInFreeze() {
    const std::lock_guard lock(server().mutex);
    server().frozen = true;
}

void standInThaw() {
    const std::lock_guard lock(server().mutex);
    server().frozen = false;
    server().changed.notify_all();
}

bool standInWaitUntilStuck() {
    return waitFor([](const Server& s) { return s.seen.stuckCalls > 0; });
}

bool standInWaitUntilIdle() {
    return waitFor([](const Server& s) {
        return s.runningCalls == 0 && !s.seen.connected && s.devices.empty();
    });
}

void standInState(StandInSdlState* state) {
    const std::lock_guard lock(server().mutex);
    *state = server().seen;
    // Counted from the map at the moment of the copy; seen's own field is not kept up to date.
    state->openDevices = static_cast<int>(server().devices.size());
}

// The pointer leads into the stored string, so it must not be used after the same hint is set
// again.
const char* standInHint(const char* name) {
    const std::lock_guard lock(server().mutex);
    const auto hint = server().hints.find(name);
    return hint == server().hints.end() ? nullptr : hint->second.c_str();
}

// SDL's functions, as far as the sound layer calls them.

// Hints are set as the library loads: a freeze holds them too, as a disk
// or a machine too busy to load a library in time would.
SDL_bool SDL_SetHint(const char* name, const char* value) {
    Server& s = server();
    std::unique_lock lock(s.mutex);
    holdWhileFrozen(lock);
    ++s.seen.hintsSet;
    if (std::this_thread::get_id() == s.testThread)
        ++s.seen.hintsOnTheTestThread;
    if (s.hintThread == std::thread::id{})
        s.hintThread = std::this_thread::get_id();
    // Once false, this stays false until a reset; the first hint after the reset fixes the thread
    // that later ones are compared with.
    s.seen.hintsFromOneThread =
        s.seen.hintsFromOneThread && s.hintThread == std::this_thread::get_id();
    s.hints[name] = value;
    return SDL_TRUE;
}

// Only points at the caller's bytes, which must live until the WAV is loaded. The source itself is
// freed by SDL_LoadWAV_RW when freesrc is set.
SDL_RWops* SDL_RWFromConstMem(const void* mem, int size) {
    auto* source = new SDL_RWops{};
    source->type = SDL_RWOPS_MEMORY_RO;
    source->hidden.mem.base = static_cast<Uint8*>(const_cast<void*>(mem));
    source->hidden.mem.here = source->hidden.mem.base;
    source->hidden.mem.stop = source->hidden.mem.base + size;
    return source;
}

SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* format, Uint8** audio_buf,
                              Uint32* audio_len) {
    const Uint8* file = src->hidden.mem.base;
    const long size = src->hidden.mem.stop - file;
    // Freed before the checks, so a refused file does not leak its source; file stays valid
    // because the bytes belong to the caller.
    if (freesrc)
        delete src;
    constexpr long headerBytes = 44;
    if (size < headerBytes || std::memcmp(file, "RIFF", 4) != 0 ||
        std::memcmp(file + 8, "WAVEfmt ", 8) != 0 || std::memcmp(file + 36, "data", 4) != 0)
        return nullptr;
    const Uint32 dataBytes = littleEndian(file + 40, 4);
    // A file of 100 bytes may declare at most 56 bytes of data; with fewer, the bytes after them
    // are ignored.
    if (dataBytes > size - headerBytes)
        return nullptr;
    *format = {};
    format->channels = static_cast<Uint8>(littleEndian(file + 22, 2));
    format->freq = static_cast<int>(littleEndian(file + 24, 4));
    format->format = littleEndian(file + 34, 2) == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    *audio_buf = static_cast<Uint8*>(std::malloc(dataBytes == 0 ? 1 : dataBytes));
    std::memcpy(*audio_buf, file + headerBytes, dataBytes);
    *audio_len = dataBytes;
    return format;
}

void SDL_FreeWAV(Uint8* audio_buf) {
    std::free(audio_buf);
}

// A refused attempt counts in serverCalls but not in connections.
int SDL_InitSubSystem(Uint32) {
    ServerCall call;
    if (!call->up)
        return -1;
    const auto noSignals = call->hints.find(SDL_HINT_NO_SIGNAL_HANDLERS);
    call->seen.signalsLeftAlone =
        call->seen.signalsLeftAlone && noSignals != call->hints.end() && noSignals->second == "1";
    call->seen.connected = true;
    ++call->seen.connections;
    return 0;
}

void SDL_QuitSubSystem(Uint32) {
    ServerCall call;
    call->seen.connected = false;
}

const char* SDL_GetCurrentAudioDriver() {
    const std::lock_guard lock(server().mutex);
    return server().seen.connected ? "standin" : nullptr;
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int) {
    ServerCall call;
    if (!call->seen.connected || !call->up || call->devicesRefused)
        return 0;
    const SDL_AudioDeviceID device = ++call->lastDevice;
    call->devices[device] = {};
    return device;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    ServerCall call;
    call->devices.erase(dev);
    if (call->seen.playingDevice == dev)
        call->seen.playingDevice = 0;
}

SDL_AudioStatus SDL_GetAudioDeviceStatus(SDL_AudioDeviceID dev) {
    const std::lock_guard lock(server().mutex);
    const auto device = server().devices.find(dev);
    if (device == server().devices.end() || device->second.lost)
        return SDL_AUDIO_STOPPED;
    return device->second.paused ? SDL_AUDIO_PAUSED : SDL_AUDIO_PLAYING;
}

// Only the length is kept, and nothing drains it: queueing 100 bytes twice gives 200 until the
// queue is cleared.
int SDL_QueueAudio(SDL_AudioDeviceID dev, const void*, Uint32 len) {
    const std::lock_guard lock(server().mutex);
    const auto device = server().devices.find(dev);
    if (device == server().devices.end())
        return -1;
    device->second.queuedBytes += len;
    return 0;
}

void SDL_ClearQueuedAudio(SDL_AudioDeviceID dev) {
    const std::lock_guard lock(server().mutex);
    const auto device = server().devices.find(dev);
    if (device != server().devices.end())
        device->second.queuedBytes = 0;
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    Server& s = server();
    const std::lock_guard lock(s.mutex);
    const auto device = s.devices.find(dev);
    if (device == s.devices.end())
        return;
    device->second.paused = pause_on != 0;
    if (!device->second.paused) {
        s.seen.playingDevice = dev;
        // A snapshot at the moment of unpausing, so audio queued afterwards does not show here.
        // Unpausing a device that already plays counts as another start.
        s.seen.queuedBytes = device->second.queuedBytes;
        ++s.seen.playsStarted;
    }
}

void SDL_TLSCleanup() {}

}  // extern "C"
