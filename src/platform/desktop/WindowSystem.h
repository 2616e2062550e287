#pragma once

// Where the session runs both an X server and a Wayland compositor (XWayland),
// and the user has not chosen Qt's platform, the program runs on X11: there
// the window manager tells it the work area and lets it centre its dialogs
// and place the advert, which a Wayland compositor keeps to itself. Call
// before Qt starts.
void preferX11WhereBothRun();

// Once Qt has started: undoes that choice, if it was made, so that the
// programs this one starts (a browser, a mail program) choose their own.
void forgetPlatformChoice();
