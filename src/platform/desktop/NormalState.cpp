#include "NormalState.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

NormalState::NormalState(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

bool NormalState::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
            case QEvent::Show:
                watchStates();
                break;
            case QEvent::Hide:
            case QEvent::WindowActivate:
                minimised_ = false;
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void NormalState::watchStates() {
    // The window's handle exists from its first showing on.
    if (watching_ || !window_.windowHandle())
        return;
    watching_ = true;
    connect(window_.windowHandle(), &QWindow::windowStateChanged, this, &NormalState::stateChanged);
}

void NormalState::stateChanged(Qt::WindowState state) {
    if (state == Qt::WindowMinimized) {
        minimised_ = true;
    } else if ((state == Qt::WindowMaximized || state == Qt::WindowFullScreen) && hasFixedSize()) {
        // Told while the title bar's click is still being handled: the window
        // is remapped once that is over.
        QMetaObject::invokeMethod(this, &NormalState::remap, Qt::QueuedConnection);
    }
}

bool NormalState::remapToShow() const {
    return minimised_ || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool NormalState::hasFixedSize() const {
    const QWindow* handle = window_.windowHandle();
    return handle && handle->minimumSize() == handle->maximumSize();
}

void NormalState::remap() {
    if (!window_.isVisible())
        return;
    window_.windowHandle()->setWindowStates(Qt::WindowNoState);
    window_.setWindowState(Qt::WindowNoState);
    window_.hide();
    window_.show();
}
