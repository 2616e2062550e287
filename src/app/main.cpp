/*
 * Builds the application object, the services and the windows, then runs the event loop; its exit
 * status becomes the program's.
 */
#include "app/Lumilap.h"
#include "platform/RandomDraw.h"
#include "platform/Services.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/sound/SdlSoundOutput.h"
#include "windows/Unit1.h"

int main(int argc, char** argv) {
    QtMessageBoxes boxes;
    TApplication application(argc, argv, boxes);

    ClockSeededRandom random;
    SdlSoundOutput sound;
    QtDesktop desktop;
    CreateForms(Services{random, boxes, sound, desktop});
    Form1->show();
    const int result = application.exec();
    // Widgets must be deleted while the QApplication still exists, so this cannot wait for the
    // locals to go.
    DestroyForms();
    return result;
}
