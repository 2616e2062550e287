#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

inline constexpr int soundSampleRate = 22050;

// Mono samples in -1 .. 1 at soundSampleRate.
using Samples = std::vector<double>;

Samples synthesiseStarChime();  // a bright rising chime, about 0.3 s
Samples synthesiseBoing();      // the smiley's springy boing, about 0.4 s
Samples synthesiseApplause();   // a small crowd clapping, about 2.6 s

// A 16-bit PCM mono RIFF/WAVE file with the canonical 44-byte header.
QByteArray waveFile(const Samples& samples);

// Writes Star.wav, Buzka.wav and Oklaski.wav into the folder.
void writeSounds(const QString& folder);
