#pragma once

// Where the session runs both an X server and a Wayland compositor (XWayland),
// and the user has not chosen Qt's platform, the program runs on X11: there
// the window manager tells it the work area and lets it centre its dialogs
// and place the advert, which a Wayland compositor keeps to itself. Call
// before the application object is made; returns whether it chose.
bool preferX11WhereBothRun();

// Leaves the programs that this one starts (a browser, a mail program) to
// choose their own platform again.
void forgetPlatformChoice();
