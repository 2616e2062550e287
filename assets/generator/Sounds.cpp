#include "Sounds.h"

#include "Output.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

int sampleCount(double seconds) {
    return static_cast<int>(std::lround(seconds * soundSampleRate));
}

double timeOf(int sample) {
    return static_cast<double>(sample) / soundSampleRate;
}

double peakOf(const Samples& samples) {
    double peak = 0;
    for (double s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// Short ramps at both ends keep the speaker from clicking; the peak is then
// set 3 dB below full scale.
void finish(Samples& samples, double fadeInSeconds, double fadeOutSeconds) {
    const int n = static_cast<int>(samples.size());
    const int fadeIn = std::min(n, sampleCount(fadeInSeconds));
    const int fadeOut = std::min(n, sampleCount(fadeOutSeconds));
    for (int i = 0; i < fadeIn; ++i) {
        samples[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fadeIn);
    }
    for (int i = 0; i < fadeOut; ++i) {
        samples[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fadeOut);
    }
    const double peak = peakOf(samples);
    if (peak > 0) {
        const double gain = std::pow(10.0, -3.0 / 20.0) / peak;
        for (double& s : samples) {
            s *= gain;
        }
    }
}

// A struck bell-like note: a few partials, the higher ones dying faster.
void addBellNote(Samples& out, double start, double frequency, double decay, double level) {
    struct Partial {
        double ratio;
        double level;
        double decayFactor;
    };
    constexpr Partial partials[] = {
        {1.0, 1.0, 1.0}, {2.0, 0.3, 0.6}, {3.0, 0.1, 0.45}, {4.16, 0.08, 0.35}};
    const int first = sampleCount(start);
    for (int i = first; i < static_cast<int>(out.size()); ++i) {
        const double t = timeOf(i - first);
        const double attack = std::min(1.0, t / 0.002);
        double v = 0;
        for (const Partial& p : partials) {
            v += p.level * std::sin(twoPi * frequency * p.ratio * t) *
                 std::exp(-t / (decay * p.decayFactor));
        }
        out[i] += level * attack * v;
    }
}

// Band-pass filter (constant peak gain) for the claps.
class BandPass {
public:
    BandPass(double centre, double q) {
        const double w = twoPi * centre / soundSampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }

    double step(double x) {
        const double y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One clapper: claps at a steady personal pace with a little jitter, from
// joining the applause until tiring of it; each clap is a short noise burst
// coloured by the clapper's own hands.
void addClapper(Samples& out, SeededRandom& random) {
    const double period = random.between(0.17, 0.27);
    const double joins = random.between(0.0, 0.35);
    const double stops = random.between(1.7, 2.5);
    const double loudness = random.between(0.45, 1.0);
    const double ring = random.between(0.003, 0.008);
    BandPass hands(random.between(700, 2600), random.between(1.2, 2.8));

    Samples excitation(out.size(), 0.0);
    for (double clap = joins + random.between(0, period); clap < stops;
         clap += period * random.between(0.9, 1.1)) {
        const double level = loudness * random.between(0.6, 1.0);
        const int first = sampleCount(clap);
        const int last = std::min(static_cast<int>(out.size()), first + sampleCount(0.04));
        for (int i = first; i < last; ++i) {
            const double t = timeOf(i - first);
            excitation[i] += level * std::exp(-t / ring) * random.between(-1, 1);
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += hands.step(excitation[i]);
    }
}

// A little room around the crowd: parallel feedback echoes that fill the
// gaps between the claps.
Samples withRoom(const Samples& dry) {
    constexpr double delays[] = {0.0231, 0.0297, 0.0371, 0.0437};
    Samples wet(dry.size(), 0.0);
    for (double delay : delays) {
        const auto lag = static_cast<std::size_t>(sampleCount(delay));
        Samples comb(dry.size(), 0.0);
        for (std::size_t i = 0; i < dry.size(); ++i) {
            comb[i] = dry[i] + (i >= lag ? 0.55 * comb[i - lag] : 0.0);
            wet[i] += comb[i] / std::size(delays);
        }
    }
    Samples mixed(dry.size());
    for (std::size_t i = 0; i < dry.size(); ++i) {
        mixed[i] = dry[i] + 0.6 * wet[i];
    }
    return mixed;
}

// Rounds off the sharpest clap peaks so that the crowd is not much quieter
// than the other cues at the same peak level.
void softenPeaks(Samples& samples, double drive) {
    const double peak = peakOf(samples);
    if (peak == 0) {
        return;
    }
    for (double& s : samples) {
        s = std::tanh(drive * s / peak);
    }
}

void writeWave(const Samples& samples, const QString& folder, const char* name) {
    saveBytes(waveFile(samples), outputPath(folder, QString::fromLatin1(name)));
}

void appendLittleEndian(QByteArray& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

Samples synthesiseStarChime() {
    Samples out(sampleCount(0.32), 0.0);
    // C6, E6, G6 and C7 struck in quick succession, the last ringing longest.
    addBellNote(out, 0.00, 1046.5, 0.05, 0.55);
    addBellNote(out, 0.04, 1318.5, 0.05, 0.6);
    addBellNote(out, 0.08, 1568.0, 0.06, 0.65);
    addBellNote(out, 0.12, 2093.0, 0.09, 0.8);
    finish(out, 0.002, 0.04);
    return out;
}

Samples synthesiseBoing() {
    Samples out(sampleCount(0.42), 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        // A glide upwards with a spring's wobble that settles down.
        const double wobble = 0.22 * std::sin(twoPi * 13 * t) * std::exp(-t / 0.2);
        const double frequency = (190 + 420 * t) * (1 + wobble);
        phase += twoPi * frequency / soundSampleRate;
        const double tone = std::sin(phase) + 0.45 * std::sin(2 * phase) +
                            0.2 * std::sin(3 * phase) + 0.08 * std::sin(4 * phase);
        const double envelope = std::min(1.0, t / 0.006) * std::exp(-t / 0.22);
        out[i] = tone * envelope;
    }
    finish(out, 0.003, 0.05);
    return out;
}

Samples synthesiseApplause() {
    Samples out(sampleCount(2.6), 0.0);
    SeededRandom random(0x5EED'0010);
    for (int clapper = 0; clapper < 32; ++clapper) {
        addClapper(out, random);
    }
    out = withRoom(out);
    softenPeaks(out, 2.5);
    finish(out, 0.05, 0.4);
    return out;
}

QByteArray waveFile(const Samples& samples) {
    constexpr int bytesPerSample = 2;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    QByteArray bytes;
    bytes.reserve(44 + static_cast<qsizetype>(dataSize));
    bytes.append("RIFF");
    appendLittleEndian(bytes, 36 + dataSize, 4);
    bytes.append("WAVEfmt ");
    appendLittleEndian(bytes, 16, 4);  // size of the format chunk
    appendLittleEndian(bytes, 1, 2);   // PCM
    appendLittleEndian(bytes, 1, 2);   // mono
    appendLittleEndian(bytes, soundSampleRate, 4);
    appendLittleEndian(bytes, soundSampleRate * bytesPerSample, 4);  // bytes per second
    appendLittleEndian(bytes, bytesPerSample, 2);                    // block align
    appendLittleEndian(bytes, 16, 2);                                // bits per sample
    bytes.append("data");
    appendLittleEndian(bytes, dataSize, 4);
    for (double s : samples) {
        const long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        appendLittleEndian(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
    }
    return bytes;
}

void writeSounds(const QString& folder) {
    writeWave(synthesiseStarChime(), folder, "Star.wav");
    writeWave(synthesiseBoing(), folder, "Buzka.wav");
    writeWave(synthesiseApplause(), folder, "Oklaski.wav");
}
