#pragma once

class QRect;
class QWidget;

// Places and sizes a shown top-level window so that its frame, as the window
// manager draws it now, covers `frame`. Before the window manager has framed
// the window, and where nothing frames it, the window itself covers `frame`.
void fitFrame(QWidget& window, const QRect& frame);

// Whether the desktop tells its windows the work area (the screen less its
// panels) and lets them place themselves: not so on Wayland, where the
// compositor does both.
bool desktopHasWorkArea();
