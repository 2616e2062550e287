#include "app/Lumilap.h"
#include "platform/Desktop.h"
#include "platform/MessageBoxes.h"
#include "platform/RandomDraw.h"
#include "platform/Services.h"
#include "platform/SoundOutput.h"
#include "windows/Unit1.h"

int main(int argc, char** argv) {
    QtMessageBoxes boxes;
    TApplication application(argc, argv, boxes);
    // The drawn sizes of the shuttle: rendering its SVG would cost start-up time.
    QIcon shuttle;
    for (int size : {16, 32, 48, 64, 128, 256})
        shuttle.addFile(QStringLiteral(":/pictures/prom-%1.png").arg(size), QSize(size, size));
    application.setWindowIcon(shuttle);
    // Lets the desktop match the window to its menu entry and icon.
    application.setDesktopFileName(QStringLiteral("org.example.Lumilap"));

    ClockSeededRandom random;
    SdlSoundOutput sound;
    QtDesktop desktop;
    CreateForms(Services{random, boxes, sound, desktop});
    Form1->show();
    const int result = application.exec();
    DestroyForms();
    return result;
}
