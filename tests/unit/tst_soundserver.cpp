#include "Fixture.h"
#include "StandInSdl.h"
#include "platform/sound/SdlLibrary.h"
#include "platform/sound/SdlSoundOutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <thread>

// The SDL output against a sound server the test drives: the stand-in SDL
// library, loaded through SdlLibrary in place of the real one. No real
// server is needed, and the server freezes and thaws when the test says so.

namespace {

// The stand-in's controls, resolved from its file.
#define STAND_IN_CONTROLS(X) \
    X(Reset)                 \
    X(SetServerUp)           \
    X(SetDevicesRefused)     \
    X(Freeze)                \
    X(Thaw)                  \
    X(WaitUntilStuck)        \
    X(WaitUntilIdle)         \
    X(State)                 \
    X(Hint)

struct StandInControls {
#define STAND_IN_MEMBER(name) decltype(&standIn##name) name = nullptr;
    STAND_IN_CONTROLS(STAND_IN_MEMBER)
#undef STAND_IN_MEMBER

    bool resolve(QLibrary& library) {
        bool all = true;
#define STAND_IN_RESOLVE(name)                                                           \
    name = reinterpret_cast<decltype(&standIn##name)>(library.resolve("standIn" #name)); \
    all = all && name;
        STAND_IN_CONTROLS(STAND_IN_RESOLVE)
#undef STAND_IN_RESOLVE
        return all;
    }

    StandInSdlState state() const {
        StandInSdlState seen;
        State(&seen);
        return seen;
    }
};

SdlLibrary::FileName standInFile() {
    return {QStringLiteral(LUMILAP_TEST_SDL_STANDIN)};
}

// The library the outputs play through. It outlives every call an output
// left behind on its thread.
SdlLibrary& standIn() {
    static SdlLibrary library({standInFile()});
    return library;
}

// An output that gives up on the server: short, for the tests' sake, yet
// well beyond the time a cue takes when nothing waits on the server.
constexpr std::chrono::milliseconds givingUpWait{1000};

// 10 ms of sound in the canonical 44-byte-header PCM WAV.
QByteArray cueFile(quint16 channels, quint32 rate, quint16 bitsPerSample) {
    const quint16 frameBytes = channels * bitsPerSample / 8;
    const quint32 dataBytes = rate / 100 * frameBytes;
    QByteArray file(44 + dataBytes, '\x10');
    const auto put = [&](int at, auto value) { qToLittleEndian(value, file.data() + at); };
    file.replace(0, 4, "RIFF");
    put(4, quint32(36 + dataBytes));
    file.replace(8, 8, "WAVEfmt ");
    put(16, quint32(16));
    put(20, quint16(1));  // PCM
    put(22, channels);
    put(24, rate);
    put(28, quint32(rate * frameBytes));
    put(32, frameBytes);
    put(34, bitsPerSample);
    file.replace(36, 4, "data");
    put(40, dataBytes);
    return file;
}

}  // namespace

class TestSoundServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(controlFile_.load(), qPrintable(controlFile_.errorString()));
        QVERIFY(server_.resolve(controlFile_));
        QVERIFY(standIn().functions());
        QVERIFY(dir_.isValid());
        cue_ = write("Star.wav", cueFile(1, 22050, 16));
        otherCue_ = write("Star8.wav", cueFile(2, 11025, 8));
    }

    void init() { server_.Reset(); }

    // Whatever a test left on the server has ended.
    void cleanup() {
        server_.Thaw();
        QVERIFY(server_.WaitUntilIdle());
    }

    // SDL keeps its hints in a list without a lock: all of them are set on
    // the thread that loads the library, and never again, however often cues
    // are decoded and the server is connected to. Prepared, the output loads
    // it on the server's thread, not the game's.
    void hintsAreSetOnceWhereTheLibraryLoads() {
        SdlLibrary library({standInFile()});
        {
            SdlSoundOutput output(library, patientSoundWait);
            output.prepare();
            QTRY_COMPARE(server_.state().hintsSet, 4);
            QVERIFY(output.open(cue_));
            QCOMPARE(server_.Hint(SDL_HINT_NO_SIGNAL_HANDLERS), "1");
            QCOMPARE(server_.Hint(SDL_HINT_WAVE_TRUNCATION), "verystrict");
            QCOMPARE(server_.Hint(SDL_HINT_WAVE_RIFF_CHUNK_SIZE), "force");
            QCOMPARE(server_.Hint(SDL_HINT_WAVE_FACT_CHUNK), "strict");
            server_.SetServerUp(false);
            QVERIFY(!output.open(otherCue_));
            server_.SetServerUp(true);
            QVERIFY(output.open(otherCue_));
            WavSound decoded;
            QVERIFY(decodeWav(*library.functions(), cueFile(1, 8000, 16), decoded));
        }
        const StandInSdlState seen = server_.state();
        QCOMPARE(seen.connections, 2);
        QCOMPARE(seen.hintsSet, 4);
        QVERIFY(seen.hintsFromOneThread);
        QCOMPARE(seen.hintsOnTheTestThread, 0);
        QVERIFY(seen.signalsLeftAlone);
    }

    // Prepared once the window is on the screen, the output loads SDL on its
    // server's thread with nobody waiting, and connects to nothing yet.
    void prepareLoadsTheLibraryAheadOfTheFirstCue() {
        SdlLibrary library({standInFile()});
        SdlSoundOutput output(library, patientSoundWait);
        output.prepare();
        QTRY_COMPARE(server_.state().hintsSet, 4);
        QCOMPARE(server_.state().hintsOnTheTestThread, 0);
        QCOMPARE(server_.state().serverCalls, 0);
        QVERIFY(output.open(cue_));
        QCOMPARE(server_.state().hintsSet, 4);
    }

    // A cue that comes while the library still loads (a busy machine, a
    // slow disk), even for longer than the output waits for a server, waits
    // for the load and plays: a load ends, and a cue failed for it would
    // tell the player that sound is off.
    void aCueWaitsForASlowLoad() {
        SdlLibrary library({standInFile()});
        SdlSoundOutput output(library, givingUpWait);
        server_.Freeze();
        output.prepare();
        QVERIFY(server_.WaitUntilStuck());
        std::thread slowDisk([&] {
            std::this_thread::sleep_for(givingUpWait * 3 / 2);
            server_.Thaw();
        });
        const bool opened = output.open(cue_);
        slowDisk.join();
        QVERIFY(opened);
        output.play();
        expectPlaying(cueFile(1, 22050, 16).size() - 44);
    }

    // The game may end while SDL still loads (a quit in the first moments,
    // a slow disk): the output's end waits for the load, which ends by
    // itself, so the library the load works on can go right after.
    void destroyedWhileLoadingWaitsForTheLoad() {
        server_.Freeze();
        std::thread slowDisk;
        {
            SdlLibrary library({standInFile()});
            {
                SdlSoundOutput output(library, shortWait);
                output.prepare();
                QVERIFY(server_.WaitUntilStuck());
                slowDisk = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    server_.Thaw();
                });
            }
            QCOMPARE(server_.state().hintsSet, 4);
        }
        slowDisk.join();
        QCOMPARE(server_.state().serverCalls, 0);
    }

    // A server that fails the cue is left shut down, so each cue after it
    // connects afresh, and the first one after the server is back plays.
    void aFailingServerFailsTheCuesUntilItIsBack_data() {
        QTest::addColumn<bool>("playingFirst");
        QTest::addColumn<bool>("serverUp");
        QTest::newRow("down from the start") << false << false;
        QTest::newRow("lost while a cue plays") << true << false;
        QTest::newRow("up but opening no device") << false << true;
    }

    void aFailingServerFailsTheCuesUntilItIsBack() {
        QFETCH(bool, playingFirst);
        QFETCH(bool, serverUp);
        SdlSoundOutput output(standIn(), patientSoundWait);
        if (playingFirst) {
            QVERIFY(output.open(cue_));
            output.play();
        }
        server_.SetServerUp(serverUp);
        server_.SetDevicesRefused(true);
        for (int cue = 0; cue < 2; ++cue) {
            QVERIFY(!output.open(cue_));
            output.play();
            const StandInSdlState seen = server_.state();
            QVERIFY(!seen.connected);
            QCOMPARE(seen.openDevices, 0);
            QCOMPARE(seen.playingDevice, 0u);
        }
        server_.SetServerUp(true);
        server_.SetDevicesRefused(false);
        QVERIFY(output.open(cue_));
        output.play();
        expectPlaying(cueFile(1, 22050, 16).size() - 44);
    }

    // A server that answers late, yet within the output's bound, is waited for.
    void aSlowServerIsWaitedFor() {
        SdlSoundOutput output(standIn(), patientSoundWait);
        server_.Freeze();
        bool wasStuck = false;
        std::thread slowServer([&] {
            wasStuck = server_.WaitUntilStuck();
            server_.Thaw();
        });
        const bool opened = output.open(cue_);
        slowServer.join();
        QVERIFY(wasStuck);
        QVERIFY(opened);
        output.play();
        expectPlaying(cueFile(1, 22050, 16).size() - 44);
    }

    // The game's own output gives up on a server that has not answered
    // within its bound of 400 ms: here, before a thaw that comes a second
    // after the cue (a longer bound would see it and wait it out), and the
    // cue then plays late with no notice of lost sound.
    void theGamesOutputWaitsItsBoundOnly() {
        SdlSoundOutput output(standIn());
        server_.Freeze();
        std::atomic<bool> thawed{false};
        std::thread server([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            thawed = true;
            server_.Thaw();
        });
        const bool opened = output.open(cue_);
        const bool gaveUpFirst = !thawed;
        server.join();
        QVERIFY(gaveUpFirst);
        QVERIFY(opened);
        QTRY_VERIFY_WITH_TIMEOUT(server_.state().playingDevice != 0, eventWait);
        expectPlaying(cueFile(1, 22050, 16).size() - 44);
    }

    // A busy server that answers after the output's bound is not a lost
    // one: the cue goes with no notice of lost sound and plays once its
    // device opens; the next cue opens its own on the same connection.
    void aLateServerPlaysTheCueLate() {
        SdlSoundOutput output(standIn(), shortWait);
        server_.Freeze();
        QVERIFY(output.open(cue_));
        output.play();
        QVERIFY(server_.WaitUntilStuck());
        QCOMPARE(server_.state().playingDevice, 0u);
        server_.Thaw();
        QTRY_VERIFY_WITH_TIMEOUT(server_.state().playingDevice != 0, eventWait);
        expectPlaying(cueFile(1, 22050, 16).size() - 44);
        QVERIFY(output.open(cue_));
        output.play();
        expectPlaying(cueFile(1, 22050, 16).size() - 44);
        QCOMPARE(server_.state().connections, 1);
    }

    // A server that is down but slow to say so is no busy one: once a late
    // answer was a failure, the next cue that runs over the bound fails too.
    void aLateFailureFailsTheNextLateCue() {
        SdlSoundOutput output(standIn(), shortWait);
        server_.SetServerUp(false);
        server_.Freeze();
        QVERIFY(output.open(cue_));  // late: no answer yet
        QVERIFY(server_.WaitUntilStuck());
        server_.Thaw();
        QVERIFY(server_.WaitUntilIdle());
        server_.Freeze();
        QVERIFY(!output.open(cue_));  // late again, after a late failure
        server_.Thaw();
        QVERIFY(server_.WaitUntilIdle());
        server_.SetServerUp(true);
        QVERIFY(output.open(cue_));
        output.play();
        expectPlaying(cueFile(1, 22050, 16).size() - 44);
    }

    // A frozen server costs the game the output's bound at two cues: the
    // first goes without a notice (a busy server might yet answer), the
    // second fails, and the cues after it fail at once, none reaching the
    // server, until the stuck call returns. The first cue's late device then
    // stays silent, as later cues were asked for, and the next cue plays.
    void aFrozenServerCostsTwoBoundsThenSoundComesBack() {
        SdlSoundOutput output(standIn(), givingUpWait);
        QVERIFY(output.open(cue_));
        output.play();
        server_.Freeze();
        QElapsedTimer waited;
        waited.start();
        QVERIFY(output.open(otherCue_));  // its format needs a device of its own
        QVERIFY(waited.elapsed() >= givingUpWait.count());
        QVERIFY(server_.WaitUntilStuck());
        const int callsMade = server_.state().serverCalls;
        waited.restart();
        QVERIFY(!output.open(otherCue_));
        QVERIFY(waited.elapsed() >= givingUpWait.count());
        waited.restart();
        QVERIFY(!output.open(otherCue_));
        QVERIFY(!output.open(cue_));
        QVERIFY(waited.elapsed() < givingUpWait.count());  // two cues, not even one bound
        output.play();
        QCOMPARE(server_.state().serverCalls, callsMade);
        QCOMPARE(server_.state().stuckCalls, 1);

        const int playsStarted = server_.state().playsStarted;
        server_.Thaw();
        QTRY_VERIFY(output.open(otherCue_));  // fails at once until the thread is free
        output.play();
        expectPlaying(cueFile(2, 11025, 8).size() - 44);
        QCOMPARE(server_.state().playsStarted, playsStarted + 1);
    }

    // An output destroyed while its call is stuck does not wait for it, and
    // once the call returns nothing of it stays: no device, no connection.
    void destroyedWhileStuckLeavesNothingBehind_data() {
        QTest::addColumn<QString>("stuckCue");
        QTest::addColumn<bool>("closedAfterSilence");
        QTest::newRow("stuck opening a device") << otherCue_ << false;
        QTest::newRow("stuck closing the device") << dir_.filePath("missing.wav") << false;
        QTest::newRow("stuck closing after a silence") << QString() << true;
    }

    void destroyedWhileStuckLeavesNothingBehind() {
        QFETCH(QString, stuckCue);
        QFETCH(bool, closedAfterSilence);
        {
            SdlSoundOutput output(standIn(), shortWait, shortSilence);
            QVERIFY(output.open(cue_));
            output.play();
            server_.Freeze();
            if (closedAfterSilence)
                QVERIFY(
                    QTest::qWaitFor([&] { return server_.state().stuckCalls == 1; }, eventWait));
            else
                output.open(stuckCue);
            QVERIFY(server_.WaitUntilStuck());
        }
        server_.Thaw();
        QVERIFY(server_.WaitUntilIdle());
        QCOMPARE(server_.state().openDevices, 0);
        QVERIFY(!server_.state().connected);
    }

    // A device left open after its cue would have the server play silence
    // for good: once the cue and a silence have passed it is closed, and the
    // next cue opens one afresh on the same connection.
    void aSilenceClosesTheDeviceTillTheNextCue() {
        SdlSoundOutput output(standIn(), patientSoundWait, shortSilence);
        QVERIFY(output.open(cue_));
        output.play();
        expectPlaying(cueFile(1, 22050, 16).size() - 44);
        QTRY_COMPARE_WITH_TIMEOUT(server_.state().openDevices, 0, eventWait);
        QVERIFY(server_.state().connected);
        QCOMPARE(server_.state().playingDevice, 0u);

        QVERIFY(output.open(cue_));
        output.play();
        expectPlaying(cueFile(1, 22050, 16).size() - 44);
        QCOMPARE(server_.state().connections, 1);
    }

    // The close after a silence runs without the game waiting for it. A
    // server that freezes in it costs the next two cues the output's bound,
    // and the cues after them nothing, until it answers; one that went away
    // while no device was open fails the cues at once. Either way the cue after the server
    // is back connects afresh and plays.
    void aServerLostWhileTheDeviceIsClosedFailsTheCueOnly_data() {
        QTest::addColumn<bool>("frozenInTheClose");
        QTest::newRow("frozen while the device closes") << true;
        QTest::newRow("gone once the device is closed") << false;
    }

    void aServerLostWhileTheDeviceIsClosedFailsTheCueOnly() {
        QFETCH(bool, frozenInTheClose);
        SdlSoundOutput output(standIn(), givingUpWait, shortSilence);
        QVERIFY(output.open(cue_));
        output.play();
        if (frozenInTheClose) {
            server_.Freeze();
            // The event loop runs on while the close waits in the freeze.
            QVERIFY(QTest::qWaitFor([&] { return server_.state().stuckCalls == 1; }, eventWait));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(server_.state().openDevices, 0, eventWait);
            server_.SetServerUp(false);
        }
        // Frozen, the server might yet answer at the first cue; lost, it
        // fails it.
        QCOMPARE(output.open(cue_), frozenInTheClose);
        QVERIFY(!output.open(cue_));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!output.open(otherCue_));
        QVERIFY(waited.elapsed() < givingUpWait.count());  // not even one bound
        if (frozenInTheClose)
            server_.Thaw();
        else
            server_.SetServerUp(true);
        QVERIFY(server_.WaitUntilIdle());
        QTRY_VERIFY(output.open(otherCue_));  // fails at once until the thread is free
        output.play();
        expectPlaying(cueFile(2, 11025, 8).size() - 44);
        QCOMPARE(server_.state().connections, 2);
    }

private:
    // The silence after a cue before its device closes, here: the cue
    // lasts 10 ms.
    static constexpr std::chrono::milliseconds shortSilence{20};
    // A bound on waiting for an event the test caused: never reached unless
    // the output is at fault.
    static constexpr int eventWait = 30000;
    // An output's bound where the test only needs it to run out.
    static constexpr std::chrono::milliseconds shortWait{50};

    void expectPlaying(qsizetype sampleBytes) const {
        const StandInSdlState seen = server_.state();
        QCOMPARE(seen.openDevices, 1);
        QVERIFY(seen.playingDevice != 0);
        QCOMPARE(seen.queuedBytes, long(sampleBytes));
    }

    QString write(const QString& name, const QByteArray& contents) const {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QLibrary controlFile_{QStringLiteral(LUMILAP_TEST_SDL_STANDIN)};
    StandInControls server_;
    QTemporaryDir dir_;
    QString cue_;
    QString otherCue_;
};

QTEST_GUILESS_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
