#include "NormalState.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <QWindow>

NormalState::Raising NormalState::platformRaising() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
               ? Raising::ByRemapOnly
               : Raising::ByTheWindowManager;
}

NormalState::NormalState(QWidget& window, Raising raising)
    : QObject(&window), window_(window), raisesByRemapOnly_(raising == Raising::ByRemapOnly) {
    window.installEventFilter(this);
    if (raisesByRemapOnly_)
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &NormalState::focusMoved);
}

bool NormalState::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
            case QEvent::Show:
                watchStates();
                break;
            case QEvent::Hide:
                minimised_ = false;
                break;
            case QEvent::WindowActivate:
                minimised_ = false;
                remappedSinceActive_ = false;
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
        // A window the program waits on is never put aside where nothing but
        // the program could bring it back. Mapped afresh and not yet given
        // the focus, it hears of the minimise it was mapped for once more.
        if (holdsTheProgram() && raisesByRemapOnly_ && !remappedSinceActive_)
            queueRemap();
    } else if ((state == Qt::WindowMaximized || state == Qt::WindowFullScreen) && hasFixedSize()) {
        queueRemap();
    }
}

void NormalState::focusMoved(QWindow* focused) {
    // The focus left the window the program waits on for another of its
    // windows: the player clicked a window it blocks, or the compositor
    // minimised it without telling the program (kwin does). Either way it
    // belongs in front, and on Wayland only a fresh map puts it there. A
    // window mapped afresh and not yet given the focus is in front already:
    // the change comes from before its map.
    if (focused && focused != window_.windowHandle() && holdsTheProgram() && !remappedSinceActive_)
        queueRemap();
}

bool NormalState::holdsTheProgram() const {
    return window_.isVisible() && QApplication::activeModalWidget() == &window_;
}

void NormalState::queueRemap() {
    // Told while a title bar's click or a focus change is still being
    // handled: the window is remapped once that is over, and only once.
    if (remapQueued_)
        return;
    remapQueued_ = true;
    QMetaObject::invokeMethod(this, &NormalState::remap, Qt::QueuedConnection);
}

bool NormalState::remapToShow() const {
    return minimised_ || raisesByRemapOnly_;
}

bool NormalState::hasFixedSize() const {
    const QWindow* handle = window_.windowHandle();
    return handle && handle->minimumSize() == handle->maximumSize();
}

void NormalState::remap() {
    remapQueued_ = false;
    if (!window_.isVisible())
        return;
    window_.windowHandle()->setWindowStates(Qt::WindowNoState);
    window_.setWindowState(Qt::WindowNoState);
    window_.hide();
    window_.show();
    remappedSinceActive_ = true;
}

void execUntilClosed(QDialog& dialog) {
    // Still showing when exec() returns, the dialog was mapped afresh.
    do
        dialog.exec();
    while (dialog.isVisible());
}
