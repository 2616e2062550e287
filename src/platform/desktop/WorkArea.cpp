#include "WorkArea.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

QMargins frameMarginsOf(const QWindow* window) {
    if (!window)
        return {};
    const QMargins margins = window->frameMargins();
    const bool framed =
        margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    return framed ? margins : QMargins();
}

void fitFrame(QWidget& window, const QRect& frame) {
    const QMargins margins = frameMarginsOf(window.windowHandle());
    // The client's place, not the frame's: window managers agree on where a
    // client goes, less so on where a frame of a size yet unknown goes.
    window.setGeometry(frame.marginsRemoved(margins));
}

bool desktopHasWorkArea() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
