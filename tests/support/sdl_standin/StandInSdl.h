#pragma once

// The stand-in for SDL2 that the sound tests load through SdlLibrary: a
// small shared library exporting the SDL functions the sound layer calls,
// with a sound server the test drives instead of a real one. It decodes only
// the canonical 44-byte-header PCM WAV. The test resolves the controls below
// from the same file.
//
// A server call is one that would talk to a sound server: starting or
// shutting down the audio subsystem, opening or closing a device.

// What the stand-in has seen since its last reset.
struct StandInSdlState {
    int serverCalls = 0;  // begun
    int stuckCalls = 0;   // waiting in a freeze now
    bool connected = false;
    int connections = 0;  // made
    int openDevices = 0;
    int hintsSet = 0;
    bool hintsFromOneThread = true;
    int hintsOnTheTestThread = 0;  // the thread that last reset the stand-in
    // Every start of the audio subsystem had SDL's signal handlers off.
    bool signalsLeftAlone = true;
    unsigned playingDevice = 0;  // the device last unpaused, 0 for none
    long queuedBytes = 0;        // what that device was last given to play
    int playsStarted = 0;        // devices unpaused
};

extern "C" {
// Forgets everything seen but the hints' values, as SDL keeps them; the
// server is up, opens devices and is not frozen.
void standInReset();
// A server that is down refuses connections and devices, and the devices
// open on it stop.
void standInSetServerUp(bool up);
// A server that is up but opens no device.
void standInSetDevicesRefused(bool refused);
// While frozen, every server call waits until the thaw, and so does loading
// the library (setting its hints).
void standInFreeze();
void standInThaw();
// Waits until a server call waits in the freeze; false only when none does
// after a limit far beyond any test's need.
bool standInWaitUntilStuck();
// Waits, as the one above, until no server call runs, no device is open and
// the audio subsystem is shut down.
bool standInWaitUntilIdle();
void standInState(StandInSdlState* state);
// The value a hint was last set to; null when it was never set.
const char* standInHint(const char* name);
}
