#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SDL.h>

#include "Fixture.h"
#include "platform/sound/SdlLibrary.h"
#include "platform/sound/SdlSoundOutput.h"
#include "platform/sound/WorkerThread.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

// The WAV reader is tested on its own and needs no device. Whether a cue can
// be heard depends on the machine: without a sound server (as in CI) a valid
// cue cannot open and the tests of the device skip. Where a server is known
// to run, LUMILAP_EXPECT_SOUND=1 turns the skip into a failure.

namespace {

struct PcmFormat {
    quint16 channels;
    quint32 rate;
    quint16 bitsPerSample;
};

constexpr PcmFormat mono16{1, 22050, 16};
constexpr PcmFormat stereo8{2, 11025, 8};

// 300 ms of a 440 Hz sine.
QByteArray sine(const PcmFormat& format) {
    const int frames = static_cast<int>(format.rate * 3 / 10);
    QByteArray pcm;
    for (int i = 0; i < frames; ++i) {
        const double value = 0.5 * std::sin(2 * M_PI * 440 * i / format.rate);
        for (int channel = 0; channel < format.channels; ++channel) {
            if (format.bitsPerSample == 8) {
                pcm.append(char(quint8(128 + 127 * value)));
            } else {
                const auto sample = qToLittleEndian(qint16(32767 * value));
                pcm.append(reinterpret_cast<const char*>(&sample), 2);
            }
        }
    }
    return pcm;
}

template <typename T>
void appendLittleEndian(QByteArray& out, T value) {
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// The canonical 44-byte header of a PCM WAV whose data chunk claims
// dataBytes, whether or not that many follow.
QByteArray wavHeader(const PcmFormat& format, quint32 dataBytes) {
    const quint16 blockAlign = format.channels * format.bitsPerSample / 8;
    QByteArray header("RIFF");
    appendLittleEndian<quint32>(header, 36 + dataBytes);
    header.append("WAVEfmt ");
    appendLittleEndian<quint32>(header, 16);
    appendLittleEndian<quint16>(header, 1);  // PCM
    appendLittleEndian<quint16>(header, format.channels);
    appendLittleEndian<quint32>(header, format.rate);
    appendLittleEndian<quint32>(header, format.rate * blockAlign);
    appendLittleEndian<quint16>(header, blockAlign);
    appendLittleEndian<quint16>(header, format.bitsPerSample);
    header.append("data");
    appendLittleEndian<quint32>(header, dataBytes);
    return header;
}

// A valid file with a "fact" chunk (sample frames) between the format and
// the data, as some editors write even for PCM.
QByteArray withFactChunk(const QByteArray& wav, quint32 frames) {
    QByteArray fact("fact");
    appendLittleEndian<quint32>(fact, 4);
    appendLittleEndian<quint32>(fact, frames);
    QByteArray result = QByteArray(wav).insert(36, fact);
    const quint32 riffSize = qFromLittleEndian<quint32>(wav.constData() + 4) + quint32(fact.size());
    const auto riffSizeLe = qToLittleEndian(riffSize);
    return result.replace(4, 4, reinterpret_cast<const char*>(&riffSizeLe), 4);
}

QByteArray wavFile(const PcmFormat& format) {
    const QByteArray pcm = sine(format);
    return wavHeader(format, quint32(pcm.size())) + pcm;
}

QByteArray pngFile() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return buffer.data();
}

QByteArray garbage(int bytes) {
    QRandomGenerator generator(20240611);
    QByteArray data(bytes, Qt::Uninitialized);
    for (char& byte : data)
        byte = char(generator.bounded(256));
    return data;
}

// The largest block SDL was asked for since the counter was cleared, and
// how many of SDL's blocks are live. The tests hand SDL these wrappers of
// its own allocator; blocks beyond 256 MB are refused rather than made.
size_t largestAllocation = 0;
std::atomic<long> liveBlocks = 0;
SDL_malloc_func sdlMalloc = nullptr;
SDL_calloc_func sdlCalloc = nullptr;
SDL_realloc_func sdlRealloc = nullptr;
SDL_free_func sdlFree = nullptr;
constexpr size_t refusedAllocation = size_t(256) << 20;

bool noteAllocation(size_t bytes) {
    largestAllocation = std::max(largestAllocation, bytes);
    return bytes <= refusedAllocation;
}

void* counted(void* block) {
    if (block)
        ++liveBlocks;
    return block;
}

void* watchedMalloc(size_t bytes) {
    return noteAllocation(bytes) ? counted(sdlMalloc(bytes)) : nullptr;
}

void* watchedCalloc(size_t count, size_t bytes) {
    const size_t total = bytes != 0 && count > SIZE_MAX / bytes ? SIZE_MAX : count * bytes;
    return noteAllocation(total) ? counted(sdlCalloc(count, bytes)) : nullptr;
}

// SDL never shrinks a block to nothing through realloc.
void* watchedRealloc(void* block, size_t bytes) {
    if (!noteAllocation(bytes))
        return nullptr;
    void* moved = sdlRealloc(block, bytes);
    return block ? moved : counted(moved);
}

void watchedFree(void* block) {
    if (block)
        --liveBlocks;
    sdlFree(block);
}

// SDL keeps a few blocks for good from the first read of a kind on (the
// reader's settings, the message of an error): SDL's live blocks once the
// file has been read one time.
long blocksAfterFirstRead(const QByteArray& file) {
    WavSound sound;
    readWav(file, sound);
    return liveBlocks;
}

// Gives the answer a call on a worker waits for, from another thread, a
// moment after the test has gone on to wait itself.
std::future<void> answerSoon(std::promise<void>& answer) {
    return std::async(std::launch::async, [&answer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        answer.set_value();
    });
}

bool soundIsExpected() {
    return qEnvironmentVariable("LUMILAP_EXPECT_SOUND") == "1";
}

}  // namespace

// Opens a valid cue, or leaves the test (skipped or failed) when the machine
// has no sound device.
#define OPEN_OR_SKIP(output, path)                                                           \
    do {                                                                                     \
        if (!(output).open(path)) {                                                          \
            QVERIFY2(!soundIsExpected(), "LUMILAP_EXPECT_SOUND=1 but the cue did not open"); \
            QSKIP("no sound device here");                                                   \
        }                                                                                    \
    } while (false)

class TestSoundOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        validPath_ = write("valid.wav", wavFile(mono16));
        SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
        QCOMPARE(SDL_SetMemoryFunctions(watchedMalloc, watchedCalloc, watchedRealloc, watchedFree),
                 0);
    }

    void cleanupTestCase() { SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree); }

    // The reader alone, without a sound device: what it refuses here, no
    // cue plays, wherever the game runs.
    void readerRefusesBadFiles_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray valid = wavFile(mono16);
        const QByteArray pcm = valid.mid(44);
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("half the data") << valid.left(valid.size() / 2);
        QTest::newRow("odd byte cut off") << valid.chopped(1);
        QTest::newRow("header only") << valid.left(44);
        QTest::newRow("no data in the data chunk") << wavHeader(mono16, 0);
        QTest::newRow("data chunk claims 4 GB") << wavHeader(mono16, 0xFFFFFF00u) + pcm.left(1000);
        QTest::newRow("data chunk claims 1 MB more than the file")
            << wavHeader(mono16, quint32(pcm.size()) + 1024 * 1024) + pcm;
        QTest::newRow("RIFF chunk claims more than the file")
            << QByteArray(valid).replace(4, 4, QByteArray("\x00\x00\x10\x00", 4));
        QTest::newRow("RIFF but not WAVE") << QByteArray(valid).replace(8, 4, "AVI ");
        QTest::newRow("fmt chunk cut off") << valid.left(30);
        QTest::newRow("fact chunk claims more frames than there are")
            << withFactChunk(valid, quint32(pcm.size()));
        QTest::newRow("garbage") << garbage(8192);
        QTest::newRow("PNG picture") << pngFile();
        QTest::newRow("text") << QByteArray("Star.wav\n");
    }

    void readerRefusesBadFiles() {
        QFETCH(QByteArray, file);
        WavSound sound;
        sound.frequency = 1;  // refusing leaves nothing of an earlier read behind
        largestAllocation = 0;
        const long blocksBefore = blocksAfterFirstRead(file);
        QVERIFY(!readWav(file, sound));
        QCOMPARE(liveBlocks.load(), blocksBefore);  // all SDL made for it is freed
        QCOMPARE(sound.frequency, 0);
        QVERIFY(sound.samples.isEmpty());
        // What a chunk declares is never asked for beyond what the file holds.
        QVERIFY2(largestAllocation <= size_t(file.size()) + 64 * 1024,
                 qPrintable(QString::number(largestAllocation)));
    }

    void readerAcceptsValidFiles_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        const QByteArray mono = wavFile(mono16);
        QTest::newRow("16-bit mono 22050 Hz") << mono << 22050 << int(AUDIO_S16LSB) << 1;
        QTest::newRow("8-bit stereo 11025 Hz") << wavFile(stereo8) << 11025 << int(AUDIO_U8) << 2;
        QTest::newRow("with a fact chunk") << withFactChunk(mono, quint32(mono.size() - 44) / 2)
                                           << 22050 << int(AUDIO_S16LSB) << 1;
    }

    void readerAcceptsValidFiles() {
        QFETCH(QByteArray, file);
        QFETCH(int, frequency);
        QFETCH(int, format);
        QFETCH(int, channels);
        WavSound sound;
        const long blocksBefore = blocksAfterFirstRead(file);
        QVERIFY(readWav(file, sound));
        QCOMPARE(liveBlocks.load(), blocksBefore);  // the samples are the reader's own copy
        QCOMPARE(sound.frequency, frequency);
        QCOMPARE(int(sound.format), format);
        QCOMPARE(int(sound.channels), channels);
        // 300 ms of sound, every sample of it.
        const int frameBytes = channels * SDL_AUDIO_BITSIZE(format) / 8;
        QCOMPARE(sound.samples.size(), qsizetype(frequency * 3 / 10 * frameBytes));
        QCOMPARE(sound.samples, file.right(sound.samples.size()));
    }

    // A file far longer than any cue is refused unread, as a damaged one:
    // reading and decoding it would hold the window up.
    void readerTakesOnlyFilesOfACuesLength_data() {
        QTest::addColumn<quint32>("seconds");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("half a minute of CD sound") << 30u << true;
        QTest::newRow("a minute of CD sound") << 60u << false;
    }

    void readerTakesOnlyFilesOfACuesLength() {
        QFETCH(quint32, seconds);
        QFETCH(bool, accepted);
        constexpr PcmFormat cd{2, 44100, 16};
        const quint32 dataBytes = seconds * cd.rate * cd.channels * 2;
        const QByteArray file = wavHeader(cd, dataBytes) + QByteArray(dataBytes, '\0');
        WavSound sound;
        QCOMPARE(readWav(file, sound), accepted);
        QCOMPARE(sound.samples.size(), accepted ? qsizetype(dataBytes) : 0);
    }

    // Where a device opens, a file that cannot be read as a cue closes it.
    void refusesUnreadableFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << dir_.filePath("missing.wav");
        QTest::newRow("a folder") << dir_.path();
        QTest::newRow("zero bytes") << write("zero.wav", {});
        QTest::newRow("garbage") << write("garbage.wav", garbage(8192));
    }

    void refusesUnreadableFiles() {
        QFETCH(QString, path);
        SdlSoundOutput output(SdlLibrary::system(), patientSoundWait);
        OPEN_OR_SKIP(output, validPath_);
        QVERIFY(!output.open(path));
        QCOMPARE(openDevices(), 0);
        output.play();  // must be harmless without an open device
    }

    // At a rate of a few Hz a device buffer lasts minutes, and closing the
    // device waits for two of them: no cue has such a rate, so such a file
    // counts as damaged. Decoding needs no device.
    void acceptsOnlyTheRatesOfSoundCues_data() {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1 Hz") << 1u << false;
        QTest::newRow("8 Hz") << 8u << false;
        QTest::newRow("100 Hz") << 100u << false;
        QTest::newRow("3999 Hz") << 3999u << false;
        QTest::newRow("4000 Hz") << 4000u << true;
        QTest::newRow("8000 Hz") << 8000u << true;
        QTest::newRow("192000 Hz") << 192000u << true;
        QTest::newRow("192001 Hz") << 192001u << false;
        QTest::newRow("2^31 Hz") << 0x80000000u << false;
    }

    void acceptsOnlyTheRatesOfSoundCues() {
        QFETCH(quint32, rate);
        QFETCH(bool, accepted);
        // Two frames of 16-bit mono: 48 bytes in all.
        const QByteArray file = wavHeader({1, rate, 16}, 4) + QByteArray("\x00\x10\x00\xf0", 4);
        QCOMPARE(file.size(), 48);
        WavSound sound;
        QCOMPARE(readWav(file, sound), accepted);
        QCOMPARE(sound.frequency, accepted ? int(rate) : 0);
    }

    void opensValidFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("16-bit mono 22050 Hz") << validPath_;
        QTest::newRow("8-bit stereo 11025 Hz") << write("stereo8.wav", wavFile(stereo8));
        QTest::newRow("name with diacritics") << write("dźwięk ż.wav", wavFile(mono16));
    }

    void opensValidFiles() {
        QFETCH(QString, path);
        SdlSoundOutput output(SdlLibrary::system(), patientSoundWait);
        OPEN_OR_SKIP(output, path);
        output.play();
    }

    // A new cue cuts off the one still playing, a failed one too, and
    // nothing stays open after the output is gone.
    void keepsOneDeviceOpenAtMost() {
        {
            SdlSoundOutput output(SdlLibrary::system(), patientSoundWait);
            OPEN_OR_SKIP(output, validPath_);
            output.play();
            QCOMPARE(openDevices(), 1);
            QVERIFY(output.open(validPath_));
            output.play();
            QCOMPARE(openDevices(), 1);
            QVERIFY(!output.open(dir_.filePath("missing.wav")));
            QCOMPARE(openDevices(), 0);
            QVERIFY(output.open(validPath_));
        }
        QCOMPARE(openDevices(), 0);
        QVERIFY(!SDL_WasInit(SDL_INIT_AUDIO));
    }

    // SDL's stand-in drivers report success and play nothing: count them as
    // no device, and let the next cue start SDL afresh with the real one.
    void refusesSilentDriversThenRecovers_data() {
        QTest::addColumn<QByteArray>("driver");
        QTest::newRow("dummy") << QByteArray("dummy");
        QTest::newRow("disk") << QByteArray("disk");
    }

    void refusesSilentDriversThenRecovers() {
        QFETCH(QByteArray, driver);
        SdlSoundOutput output(SdlLibrary::system(), patientSoundWait);
        bool opened = false;
        bool stillInitialised = false;
        {
            const EnvironmentSetting silentDriver("SDL_AUDIODRIVER", driver);
            opened = output.open(validPath_);
            stillInitialised = SDL_WasInit(SDL_INIT_AUDIO);
        }
        QVERIFY(!opened);
        QVERIFY(!stillInitialised);
        OPEN_OR_SKIP(output, validPath_);
        QCOMPARE(openDevices(), 1);
    }

    void recoversAfterFailedCues() {
        SdlSoundOutput output(SdlLibrary::system(), patientSoundWait);
        OPEN_OR_SKIP(output, validPath_);
        output.play();
        QVERIFY(!output.open(dir_.filePath("missing.wav")));
        QVERIFY(output.open(validPath_));
        QVERIFY(!output.open(write("garbage2.wav", garbage(100))));
        QVERIFY(output.open(validPath_));
        output.play();
    }

    // SDL is loaded at the first cue: a machine without it, or with a library
    // of that name that is not SDL, has the cues fail like ones without a
    // device, and the next cue too.
    void failsWithoutTheLibrary_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("version");
        QTest::newRow("no such library") << QString("lumilap-no-such-library") << -1;
        QTest::newRow("a library without SDL's functions") << QString("jpeg") << 62;
    }

    void failsWithoutTheLibrary() {
        QFETCH(QString, name);
        QFETCH(int, version);
        SdlLibrary notSdl({{name, version}});
        {
            SdlSoundOutput output(notSdl);
            QVERIFY(!output.open(validPath_));
            output.play();
            QVERIFY(!output.open(validPath_));
        }
        QVERIFY(!notSdl.functions());
    }

    // What the sound server's calls run on. A call that hangs is late for
    // its caller, costs the next caller its bound too (it might yet answer),
    // and from then on the calls after it nothing at all: the thread is
    // stuck, with no second thread started. Once it returns, its late part
    // runs and calls run again.
    void workerThreadWaitsABoundedTimeOnly() {
        using namespace std::chrono_literals;
        using Outcome = WorkerThread::Outcome;
        WorkerThread worker;
        std::promise<void> answer;
        std::shared_future<void> answered = answer.get_future().share();
        std::atomic<int> ran{0};
        std::atomic<bool> lateRan{false};

        QCOMPARE(worker.run([&] { ++ran; }, {}, 1000ms), Outcome::finished);
        QCOMPARE(ran.load(), 1);
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(worker.run([answered] { answered.wait(); }, [&] { lateRan = true; }, 100ms),
                 Outcome::late);
        QVERIFY(waited.elapsed() >= 100);
        waited.restart();
        QCOMPARE(worker.run([&] { ++ran; }, {}, 100ms), Outcome::stuck);
        QVERIFY(waited.elapsed() >= 100);
        waited.restart();
        QCOMPARE(worker.run([&] { ++ran; }, {}, 1000ms), Outcome::stuck);
        QVERIFY(waited.elapsed() < 500);  // far less than the bound of 1000 ms
        QCOMPARE(ran.load(), 1);
        QVERIFY(!lateRan);

        answer.set_value();
        QVERIFY(QTest::qWaitFor(
            [&] { return worker.run([&] { ++ran; }, {}, 1000ms) == Outcome::finished; }));
        QVERIFY(lateRan);
        QCOMPARE(ran.load(), 2);
    }

    // A late call that returns within the next caller's bound is no hang:
    // its late part runs, then the next call, which finishes in time.
    void workerThreadRunsTheNextCallAfterALateOne() {
        using namespace std::chrono_literals;
        using Outcome = WorkerThread::Outcome;
        WorkerThread worker;
        std::promise<void> answer;
        std::shared_future<void> answered = answer.get_future().share();
        std::vector<int> order;  // touched on the worker's thread only
        QCOMPARE(worker.run(
                     [&, answered] {
                         answered.wait();
                         order.push_back(1);
                     },
                     [&] { order.push_back(2); }, 10ms),
                 Outcome::late);
        auto answering = answerSoon(answer);  // while the next caller waits
        QCOMPARE(worker.run([&] { order.push_back(3); }, {}, 30s), Outcome::finished);
        answering.get();
        QCOMPARE(order, (std::vector<int>{1, 2, 3}));
    }

    // A call handed over without waiting: the caller goes on at once, a
    // second one is refused while it runs, and a call made meanwhile runs
    // after it, never beside it.
    void workerThreadTakesPostedCalls() {
        using namespace std::chrono_literals;
        WorkerThread worker;
        std::promise<void> answer;
        std::shared_future<void> answered = answer.get_future().share();
        std::vector<int> order;  // touched on the worker's thread only
        QVERIFY(worker.post(
            [&, answered] {
                answered.wait();
                order.push_back(1);
            },
            {}));
        QVERIFY(!worker.post([&] { order.push_back(3); }, {}));
        auto waited = std::async(std::launch::async,
                                 [&] { return worker.run([&] { order.push_back(2); }, {}, 30s); });
        answer.set_value();
        QCOMPARE(waited.get(), WorkerThread::Outcome::finished);
        QCOMPARE(order, (std::vector<int>{1, 2}));
    }

    // At its end the thread waits for a posted call that ends by itself (as
    // a load does), so that what the call uses may go right after; a call
    // that may hang on another process is left behind instead.
    void workerThreadEndsAfterACallThatEndsByItself() {
        using namespace std::chrono_literals;
        std::promise<void> answer;
        std::shared_future<void> answered = answer.get_future().share();
        auto finished = std::make_shared<std::atomic<bool>>(false);
        std::future<void> answering;
        {
            WorkerThread worker;
            QVERIFY(worker.post(
                [answered, finished] {
                    answered.wait();
                    *finished = true;
                },
                {}, true));
            answering = answerSoon(answer);  // while the worker ends
        }
        QVERIFY(*finished);
        answering.get();
    }

private:
    // Devices SDL has open in this process (ids start at 1; SDL keeps 16).
    static int openDevices() {
        int count = 0;
        for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
            count += SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
        return count;
    }

    QString write(const QString& name, const QByteArray& contents) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QTemporaryDir dir_;
    QString validPath_;
};

QTEST_GUILESS_MAIN(TestSoundOutput)
#include "tst_soundoutput.moc"
