#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture, from the real window: the
# game runs in a virtual X server with a window manager, a round is played
# by key presses (one star taken, a silver trail behind the vehicle) and the
# game window alone is captured. Needs a build (build/ unless LUMILAP_BIN and
# LUMILAP_GAME_DIR say otherwise) and the test tools of `deps.sh --test`.
#
#   bash scripts/screenshot.sh [OUTPUT.png]
root=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-$root/docs/screenshot.png}")
export LUMILAP_BIN=${LUMILAP_BIN:-$root/build/bin/lumilap}
export LUMILAP_GAME_DIR=${LUMILAP_GAME_DIR:-$root/build/bin}
export E2E_SCREEN=800x600x24
# The cues play nowhere: a picture needs no sound.
export SDL_AUDIODRIVER=dummy
source "$root/tests/e2e/lib.sh"

[[ -x $LUMILAP_BIN ]] || { echo "No game at $LUMILAP_BIN: build it first (see README.md)." >&2; exit 1; }

# Presses KEY COUNT times.
press() {
  local keys=()
  for ((i = 0; i < $2; i++)); do keys+=("$1"); done
  xdotool key --delay 40 "${keys[@]}"
}

e2e_start_display
e2e_start_game "$(dirname "$LUMILAP_BIN")"
# A new round: the clock full, the score 0.
e2e_keys alt+p s
sleep 0.5
# From 15,15 onto the star at 330,125: 31 steps right and 10 down; taking
# it wipes the trail, so the trail of the picture is driven afterwards.
press Right 31
press Down 10
sleep 0.5
press Down 8
press Left 12
press Down 6
press Right 20
sleep 1.5
mkdir -p "$(dirname "$output")"
import -display "$DISPLAY" -window "$E2E_WINDOW" "$E2E_TMP/window.png"
convert "$E2E_TMP/window.png" -strip -define png:compression-level=9 "$output"
e2e_log "wrote $output ($(identify -format '%w x %h' "$output"))"
e2e_keys alt+p z
e2e_wait_for 10 bash -c "! kill -0 $E2E_GAME_PID" || true
