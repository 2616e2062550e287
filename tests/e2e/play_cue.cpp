// Plays cues through the game's sound layer, for the end-to-end sound test.
//
//   lumilap-play-cue FILE.wav [HOLD_MS]
//       Opens and plays one cue, then stays HOLD_MS (default 0) so it is
//       heard. Exit 0 when it played, 3 when the open failed.
//   lumilap-play-cue --stdin
//       Reads one WAV path per line and plays each on the same output, so a
//       test can stop and restart the sound server between two cues of one
//       process. Answers each line with "opened MS" or "failed MS" (the time
//       the open took). Exit 0 at the end of the input.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include "platform/sound/SdlSoundOutput.h"

namespace {

constexpr int exitUsage = 2;
constexpr int exitOpenFailed = 3;

struct Attempt {
    bool opened;
    double milliseconds;
};

Attempt playCue(SoundOutput& output, const QString& path) {
    const auto start = std::chrono::steady_clock::now();
    const bool opened = output.open(path);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (opened)
        output.play();
    return {opened, took.count()};
}

int playOne(const QString& path, int holdMs) {
    SdlSoundOutput output;
    const Attempt attempt = playCue(output, path);
    std::printf("%s %.1f\n", attempt.opened ? "opened" : "failed", attempt.milliseconds);
    std::fflush(stdout);
    if (!attempt.opened)
        return exitOpenFailed;
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    return 0;
}

int playFromInput() {
    SdlSoundOutput output;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty())
            continue;
        const Attempt attempt = playCue(output, QString::fromStdString(line));
        std::cout << (attempt.opened ? "opened " : "failed ") << attempt.milliseconds << std::endl;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The output's timers need an application; without its event loop
    // running, a cue's device stays open until the next cue or the end.
    QCoreApplication application(argc, argv);
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && first == "--stdin")
        return playFromInput();
    bool holdIsNumber = true;
    const int holdMs = argc == 3 ? QByteArray(argv[2]).toInt(&holdIsNumber) : 0;
    if ((argc == 2 || argc == 3) && holdIsNumber && holdMs >= 0)
        return playOne(QString::fromLocal8Bit(argv[1]), holdMs);
    std::fprintf(stderr, "usage: %s FILE.wav [HOLD_MS] | --stdin\n", argv[0]);
    return exitUsage;
}
