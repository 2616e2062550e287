#!/usr/bin/env bash
# The game under metacity, the window manager of GNOME's family on X11.
source "$(dirname "$0")/desktop_family.sh" metacity
