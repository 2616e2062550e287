#!/usr/bin/env bash
# The game started where there is no graphical session to show it: with no
# display named, with one named where no X server listens, and on Wayland
# with no compositor. Each time it says so in one line of its own and ends
# with a failure status, without an abort or a core dump.
source "$(dirname "$0")/lib.sh"

LINE="Lumilap: nie znaleziono sesji graficznej (zmienne DISPLAY i WAYLAND_DISPLAY nie wskazują działającego serwera X ani Waylanda)."

# A display number no X server listens on.
nowhere=65000
while [[ -e /tmp/.X11-unix/X$nowhere ]]; do nowhere=$((nowhere - 1)); done
mkdir -m 0700 "$E2E_TMP/runtime"

# Runs the game with the environment given; sets STATUS and keeps its
# output in $E2E_TMP/out and $E2E_TMP/err.
run_game() {
  STATUS=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$LUMILAP_BIN" \
    >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null || STATUS=$?
}
says_only_the_line() { [[ ! -s $E2E_TMP/out && $(cat "$E2E_TMP/err") == "$LINE" ]]; }

for session in "no display" "a display nowhere" "Wayland with no compositor"; do
  case $session in
    "no display") run_game ;;
    "a display nowhere") run_game DISPLAY=":$nowhere" ;;
    *) run_game QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nowhere XDG_RUNTIME_DIR="$E2E_TMP/runtime" ;;
  esac
  e2e_check "$session: the game ends with status 1, not by a signal (status $STATUS)" test "$STATUS" -eq 1
  e2e_check "$session: it says only that no graphical session was found ($(head -c 300 "$E2E_TMP/err"))" \
    says_only_the_line
done
e2e_finish
