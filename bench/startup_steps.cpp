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

#include "StartupSteps.h"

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
