// Plays a cue COUNT times through the game's own sound output, each time as
// the first cue of a game (a process of its own: SDL loaded, its audio
// started, the server connected, a device opened), and records the server's
// sink through its monitor (parec). Meant to run beside busy loops. Reports,
// on one line of "key=value" pairs:
//   notices   cues whose open failed: the game would show its notice;
//   missing   cues never heard at the sink before the next one;
//   holes     silent stretches of 5 ms or more inside the cues heard;
//   hole_pct  their share of the time those cues last.
//
//   cue_load SINK CUE.wav COUNT
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "SinkRecording.h"
#include "platform/sound/SdlSoundOutput.h"

namespace {

constexpr int recordRate = 22050;
constexpr int quietSample = 300;              // as in the cue files' own quiet
constexpr int holeFrames = recordRate / 200;  // 5 ms
// The cue files end in some 10 ms of quiet: not counted as a hole.
constexpr int tailFrames = recordRate * 15 / 1000;
constexpr int gapMs = 700;  // after a cue's play, before the next

// The sink's monitor as 16-bit mono, every sample kept.
class SinkRecording {
public:
    explicit SinkRecording(const QString& sink) {
        QObject::connect(&parec_, &QProcess::readyReadStandardOutput,
                         [this] { bytes_ += parec_.readAllStandardOutput(); });
        startRecordingSink(parec_, sink, recordRate, 20);
    }
    ~SinkRecording() {
        parec_.kill();
        parec_.waitForFinished(5000);
    }
    SinkRecording(const SinkRecording&) = delete;
    SinkRecording& operator=(const SinkRecording&) = delete;

    qsizetype frames() const { return bytes_.size() / 2; }
    int sample(qsizetype frame) const {
        return qFromLittleEndian<qint16>(bytes_.constData() + 2 * frame);
    }

private:
    QProcess parec_;
    QByteArray bytes_;
};

void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One cue as a game plays its first: the output prepared, the cue opened
// and played, and the game going on until the cue has ended. Exits with 3
// where the game would have shown its notice.
int playOneCue(const QString& cue) {
    SdlSoundOutput output;
    output.prepare();
    const bool opened = output.open(cue);
    if (opened)
        output.play();
    runEvents(gapMs);
    return opened ? 0 : 3;
}

struct Heard {
    bool heard = false;
    int holes = 0;
    qsizetype holeFrames = 0;
};

// The cue between two marks of the recording: its first loud sample, then
// the quiet stretches within its length.
Heard listen(const SinkRecording& sink, qsizetype from, qsizetype to, qsizetype cueFrames) {
    Heard result;
    qsizetype start = from;
    while (start < to && std::abs(sink.sample(start)) < quietSample)
        ++start;
    if (start >= to)
        return result;
    result.heard = true;
    const qsizetype end = std::min(to, start + cueFrames - tailFrames);
    qsizetype quiet = 0;
    for (qsizetype frame = start; frame <= end; ++frame) {
        if (frame < end && std::abs(sink.sample(frame)) < quietSample) {
            ++quiet;
            continue;
        }
        if (quiet >= holeFrames) {
            ++result.holes;
            result.holeFrames += quiet;
        }
        quiet = 0;
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--one")
        return playOneCue(QString::fromLocal8Bit(argv[2]));
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SINK CUE.wav COUNT\n", argv[0]);
        return 2;
    }
    const QString cue = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    QFile file(cue);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const qsizetype cueFrames = (file.size() - 44) / 2;  // the game's cues: 16-bit mono
    SinkRecording sink(QString::fromLocal8Bit(argv[1]));
    // The recording runs once its first block comes, however long a busy
    // machine takes to start parec.
    for (int waited = 0; sink.frames() == 0 && waited < 60000; waited += 50)
        runEvents(50);
    if (sink.frames() == 0) {
        std::fprintf(stderr, "no recording of the sink\n");
        return 1;
    }
    int notices = 0, missing = 0, holes = 0;
    qsizetype heardFrames = 0, silentFrames = 0;
    for (int round = 0; round < count; ++round) {
        const qsizetype mark = sink.frames();
        QProcess game;
        game.setProcessChannelMode(QProcess::ForwardedChannels);
        QEventLoop untilEnded;  // the recording goes on meanwhile
        QObject::connect(&game, &QProcess::finished, &untilEnded, &QEventLoop::quit);
        QObject::connect(&game, &QProcess::errorOccurred, &untilEnded, &QEventLoop::quit);
        game.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), cue});
        untilEnded.exec();
        if (game.exitStatus() != QProcess::NormalExit ||
            (game.exitCode() != 0 && game.exitCode() != 3)) {
            std::fprintf(stderr, "cue %d: the game's process failed\n", round);
            return 1;
        }
        notices += game.exitCode() == 3;
        runEvents(100);  // the recording catches up
        const Heard heard = listen(sink, mark, sink.frames(), cueFrames);
        missing += !heard.heard;
        if (heard.heard) {
            heardFrames += cueFrames - tailFrames;
            holes += heard.holes;
            silentFrames += heard.holeFrames;
        }
    }
    std::printf("cues=%d notices=%d missing=%d holes=%d hole_pct=%.2f\n", count, notices, missing,
                holes, heardFrames ? 100.0 * double(silentFrames) / double(heardFrames) : 0.0);
    return 0;
}
