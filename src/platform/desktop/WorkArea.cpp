#include "WorkArea.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void fitFrame(QWidget& window, const QRect& frame) {
    const QWindow* handle = window.windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    // The client's place, not the frame's: window managers agree on where a
    // client goes, less so on where a frame of a size yet unknown goes.
    window.setGeometry(frame.marginsRemoved(margins));
}

bool desktopHasWorkArea() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
