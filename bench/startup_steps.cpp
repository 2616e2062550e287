// Where the start-up time goes: the steps of the game's main(), timed one by
// one, up to the main window's first paint. Prints "step=wall_ms/cpu_ms"
// lines: wall time since main() began and the process's CPU time so far
// (CPU time at "main" is what loading the libraries cost).
#include "app/Lumilap.h"
#include "platform/RandomDraw.h"
#include "platform/Services.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/sound/SdlSoundOutput.h"
#include "windows/Unit1.h"

#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

double milliseconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

const double mainBegan = milliseconds(CLOCK_MONOTONIC);

void step(const char* name) {
    std::printf("%s=%.2f/%.2f\n", name, milliseconds(CLOCK_MONOTONIC) - mainBegan,
                milliseconds(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stdout);
}

// Notes the first paint of the main window, once.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After the whole window has been painted.
            QTimer::singleShot(0, [] { step("first_paint"); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    step("main");
    QtMessageBoxes boxes;
    TApplication application(argc, argv, boxes);
    step("application");
    ClockSeededRandom random;
    SdlSoundOutput sound;
    QtDesktop desktop;
    CreateForms(Services{random, boxes, sound, desktop}, step);

    FirstPaint firstPaint;
    Form1->installEventFilter(&firstPaint);
    Form1->show();
    step("shown");
    QTimer::singleShot(2000, &application, &QCoreApplication::quit);
    const int result = application.exec();
    DestroyForms();
    return result;
}
