#include "app/Lumilap.h"
#include "platform/Desktop.h"
#include "platform/MessageBoxes.h"
#include "platform/RandomDraw.h"
#include "platform/Services.h"
#include "platform/SoundOutput.h"
#include "platform/WindowSystem.h"
#include "windows/Unit1.h"

int main(int argc, char** argv) {
    QtMessageBoxes boxes;
    const bool platformChosen = preferX11WhereBothRun();
    TApplication application(argc, argv, boxes);
    if (platformChosen)
        forgetPlatformChoice();

    ClockSeededRandom random;
    SdlSoundOutput sound;
    QtDesktop desktop;
    CreateForms(Services{random, boxes, sound, desktop});
    Form1->show();
    const int result = application.exec();
    DestroyForms();
    return result;
}
