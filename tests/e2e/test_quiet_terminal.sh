#!/usr/bin/env bash
# With no sound anywhere (no server, and ALSA finding no device) a cue fails
# quietly on the terminal: ALSA's library would write a dozen lines of its
# own for every device the sound library tries, at every cue; the game says
# once, itself, that it has no sound (the unit suite checks that line).
source "$(dirname "$0")/lib.sh"

player=$LUMILAP_BUILD_DIR/tests/e2e/lumilap-play-cue
mkdir -m 700 "$E2E_TMP/runtime"
# An empty ALSA configuration names no device, whatever cards the machine has.
: >"$E2E_TMP/alsa.conf"
# Two cues, each trying the sound server first, then ALSA; in a UTF-8 locale,
# of which Qt would otherwise say a word.
status=0
printf '%s\n' "$LUMILAP_GAME_DIR/Star.wav" "$LUMILAP_GAME_DIR/Buzka.wav" |
  env LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$E2E_TMP/runtime" PULSE_SERVER=unix:"$E2E_TMP/runtime/none" \
    ALSA_CONFIG_PATH="$E2E_TMP/alsa.conf" SDL_AUDIODRIVER=pulseaudio,alsa \
    "$player" --stdin >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
e2e_check "the player ran to the end (status $status)" test "$status" -eq 0
e2e_check "both cues failed: $(tr '\n' ' ' <"$E2E_TMP/out")" test "$(grep -c '^failed' "$E2E_TMP/out")" -eq 2
e2e_check "nothing on standard error: $(head -c 400 "$E2E_TMP/err")" test ! -s "$E2E_TMP/err"
e2e_finish
