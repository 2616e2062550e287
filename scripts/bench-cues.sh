#!/usr/bin/env bash
# Cues on a busy machine: with BUSY_LOOPS (default 2) busy loops beside it,
# plays CUE_COUNT (default 200) star cues through the game's sound output,
# each as the first cue of a game, against each private sound server the
# tests start (tests/e2e/lib.sh) and its null sink (bench/cue_load.cpp).
# Prints, for each server, how many cues would have shown the no-sound
# notice, how many were never heard, and the silent holes inside the rest.
#
#   bash scripts/bench-cues.sh                 # both servers
#   SOUND_SERVERS=pipewire bash scripts/bench-cues.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BENCH_BUILD_DIR:-$ROOT/build-bench}
count=${CUE_COUNT:-200}
loops=${BUSY_LOOPS:-2}
read -r -a servers <<<"${SOUND_SERVERS:-pulseaudio pipewire}"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMILAP_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target cue_load lumilap_assets >/dev/null

source "$ROOT/tests/e2e/lib.sh"
busy=()
stop_busy() { ((${#busy[@]} == 0)) || kill "${busy[@]}" 2>/dev/null || true; }
trap 'stop_busy; e2e_cleanup' EXIT
for ((i = 0; i < loops; i++)); do
  (while :; do :; done) &
  busy+=($!)
done

for kind in "${servers[@]}"; do
  E2E_SOUND_SERVER=$kind
  e2e_start_sound
  result=$("$BUILD/bench/cue_load" "$E2E_SINK" "$BUILD/bin/Star.wav" "$count") ||
    e2e_fail "cue_load failed with $kind"
  printf '%-10s %s\n' "$kind" "$result"
  e2e_stop_sound || true
done
