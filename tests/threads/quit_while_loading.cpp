// The game's own sequence at a quit in its first moments, with the real SDL:
// the output prepared (SDL loading on the sound server's thread), then
// destroyed, and main() returning while the load may still run. Run ROUNDS
// times as child processes; ThreadSanitizer reports any use of what the
// quit has destroyed.
//
//   quit_while_loading ROUNDS
#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

#include "platform/sound/SdlSoundOutput.h"

int main(int argc, char** argv) {
    if (argc == 2 && QByteArray(argv[1]) == "--once") {
        QCoreApplication application(argc, argv);
        SdlSoundOutput sound;
        sound.prepare();
        return 0;
    }
    const int rounds = argc == 2 ? std::atoi(argv[1]) : 10;
    QCoreApplication application(argc, argv);
    for (int round = 0; round < rounds; ++round) {
        QProcess once;
        once.setProcessChannelMode(QProcess::ForwardedChannels);
        once.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")});
        if (!once.waitForFinished(60000) || once.exitStatus() != QProcess::NormalExit ||
            once.exitCode() != 0) {
            std::fprintf(stderr, "round %d: the quit did not end cleanly\n", round);
            return 1;
        }
    }
    std::printf("%d quits while SDL loaded, all clean\n", rounds);
    return 0;
}
