// Times the game's cues from the play call to their first sound at the
// sound server: the server's sink is recorded through its monitor (parec),
// and a cue counts as arrived with the first block holding a sample well
// above silence. Reports, on one line of "key=value" pairs (milliseconds):
//   first_ms    the first cue: SDL loaded, the server connected, a device opened;
//   silence_ms  the median of the cues played after SILENCE seconds without one;
//   busy_ms     the median of the cues played right after the previous one ended.
// With --prepared, only the first cue, played as the game plays it: the
// output prepared (as at the window's first paint) and the cue 0.4 s later
// (the first clock tick comes some 0.6 s after the start), as prepared_ms.
//
//   cue_delay SINK CUE.wav ROUNDS SILENCE [--prepared]
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "SinkRecording.h"
#include "platform/sound/SdlSoundOutput.h"

namespace {

constexpr int recordRate = 22050;
// Far above the null sink's silence (0) and below any cue's first block.
constexpr int loudSample = 300;
constexpr int longestCueDelayMs = 5000;

// Records the sink's monitor as 16-bit mono and notes when sound arrives.
class SinkListener {
public:
    explicit SinkListener(const QString& sink) {
        QObject::connect(&parec_, &QProcess::readyReadStandardOutput, [this] { take(); });
        startRecordingSink(parec_, sink, recordRate, 5);
    }
    ~SinkListener() {
        parec_.kill();
        parec_.waitForFinished(5000);
    }
    SinkListener(const SinkListener&) = delete;
    SinkListener& operator=(const SinkListener&) = delete;

    // Waits until the recording runs.
    bool started() {
        return waitUntil([this] { return bytes_ > 0; }, longestCueDelayMs);
    }

    // From now on, the time of the next loud block.
    void listen(const QElapsedTimer& clock) {
        clock_ = &clock;
        heardAt_.reset();
    }
    std::optional<qint64> heardAt() const { return heardAt_; }

    template <typename Done>
    static bool waitUntil(Done done, int ms) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return done();
    }

private:
    void take() {
        const QByteArray block = pending_ + parec_.readAllStandardOutput();
        bytes_ += block.size();
        const qsizetype whole = block.size() & ~qsizetype(1);
        pending_ = block.mid(whole);
        if (!clock_ || heardAt_)
            return;
        for (qsizetype at = 0; at < whole; at += 2) {
            const int sample = qFromLittleEndian<qint16>(block.constData() + at);
            if (std::abs(sample) >= loudSample) {
                heardAt_ = clock_->elapsed();
                return;
            }
        }
    }

    QProcess parec_;
    QByteArray pending_;
    qint64 bytes_ = 0;
    const QElapsedTimer* clock_ = nullptr;
    std::optional<qint64> heardAt_;
};

// Waits the seconds with the event loop running, as the game idles.
void idle(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// Plays the cue and waits for it at the sink: the delay in ms, or -1.
double playAndHear(SdlSoundOutput& output, SinkListener& sink, const QString& cue) {
    QElapsedTimer clock;
    clock.start();
    sink.listen(clock);
    if (!output.open(cue))
        return -1;
    output.play();
    if (!SinkListener::waitUntil([&] { return sink.heardAt().has_value(); }, longestCueDelayMs))
        return -1;
    return static_cast<double>(*sink.heardAt());
}

double median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bool prepared = argc == 6 && QByteArray(argv[5]) == "--prepared";
    if (argc != 5 && !prepared) {
        std::fprintf(stderr, "usage: %s SINK CUE.wav ROUNDS SILENCE [--prepared]\n", argv[0]);
        return 2;
    }
    const QString cue = QString::fromLocal8Bit(argv[2]);
    const int rounds = std::atoi(argv[3]);
    const double silence = std::atof(argv[4]);
    SinkListener sink(QString::fromLocal8Bit(argv[1]));
    if (!sink.started()) {
        std::fprintf(stderr, "no recording of the sink\n");
        return 1;
    }
    SdlSoundOutput output;
    if (prepared) {
        output.prepare();
        idle(0.4);
        std::printf("prepared_ms=%.0f\n", playAndHear(output, sink, cue));
        return 0;
    }
    const double first = playAndHear(output, sink, cue);
    std::vector<double> afterSilence;
    std::vector<double> afterCue;
    for (int round = 0; round < rounds; ++round) {
        idle(silence);
        afterSilence.push_back(playAndHear(output, sink, cue));
        idle(1.0);  // the cue ends; its device is still open
        afterCue.push_back(playAndHear(output, sink, cue));
    }
    std::printf("first_ms=%.0f silence_ms=%.0f busy_ms=%.0f\n", first, median(afterSilence),
                median(afterCue));
    return 0;
}
