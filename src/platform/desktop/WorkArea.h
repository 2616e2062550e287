#pragma once

#include <QMargins>

class QRect;
class QWidget;
class QWindow;

// The frame the window manager draws around a window now, or none. Until the
// frame is sized, a window manager may report one that is smaller than the
// window (kwin: 1 x 1 pixel), which is no frame yet.
QMargins frameMarginsOf(const QWindow* window);

// Places and sizes a shown top-level window so that its frame, as the window
// manager draws it now, covers `frame`. Before the window manager has framed
// the window, and where nothing frames it, the window itself covers `frame`.
void fitFrame(QWidget& window, const QRect& frame);

// Whether the desktop tells its windows the work area (the screen less its
// panels) and lets them place themselves: not so on Wayland, where the
// compositor does both.
bool desktopHasWorkArea();
