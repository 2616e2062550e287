#!/usr/bin/env bash
# The game under kwin, KDE's window manager, on X11.
source "$(dirname "$0")/desktop_family.sh" kwin
