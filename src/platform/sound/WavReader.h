#pragma once

#include <QByteArray>
#include <QtGlobal>

struct SdlFunctions;

// A cue's sound as read from its WAV file: the format SDL describes it with
// and the decoded samples.
struct WavSound {
    int frequency = 0;
    quint16 format = 0;  // an SDL_AudioFormat
    quint8 channels = 0;
    QByteArray samples;
};

// The sample rates of sound cues, from half the telephone's 8000 Hz up to
// what sound cards play. Outside them a file counts as damaged: at a rate of
// a few Hz a device buffer lasts minutes, and closing the device waits for
// two of them.
constexpr int lowestCueRate = 4000;
constexpr int highestCueRate = 192000;

// The cues last a few seconds. A file far bigger than that is no cue and is
// refused like a damaged one, unread: 8 MB hold 47 s of CD sound, and the
// game reads and decodes a cue while the player waits for the window, which
// a file of tens of megabytes would hold for seconds.
constexpr qint64 maxWavFileBytes = 8 * 1024 * 1024;

// Checks and decodes a whole WAV file held in memory with `sdl`, as
// SdlLibrary loaded it with its strict WAV hints; needs no sound device.
// False when the file is empty, truncated, damaged, not a WAV, holds no
// sound or has a sample rate no cue has (a damaged cue fails like a missing
// one).
bool decodeWav(const SdlFunctions& sdl, const QByteArray& file, WavSound& sound);

// The same with SdlLibrary::system(); false also when SDL cannot be loaded.
bool readWav(const QByteArray& file, WavSound& sound);
