#!/usr/bin/env bash
# A cue file or a sound server that would hold the game up. The real game in
# Xvfb with a private sound server and its null sink:
# 1. a valid WAV at 1 Hz as the smiley's cue is refused as damaged: the title
#    tells, the star's cue (another format) still plays, the window answers
#    keys at once, and closing it ends the game;
# 2. the server frozen (SIGSTOP) before the first cue: the cues fail with the
#    title's notice (the second, once the server has let two cues' waits run
#    out) instead of freezing the window, which answers keys at once; once the
#    server runs again (SIGCONT) the next cue reaches it, and closing the
#    window ends the game.
# "At once" is within a second of the key.
source "$(dirname "$0")/lib.sh"

NOTICE="Program żle zainstalowany !, w katalogu gry nie  ma plików *.wav - dźwięk wyłączony"

# The red of the vehicle around board place X,Y (below the menu bar):
# "x0 y0 x1 y1 n", or "none".
vehicle_box() { # X Y
  local shot=$E2E_TMP/answer.png ox oy
  e2e_shot "$shot"
  read -r ox oy < <(e2e_client_origin)
  e2e_bbox "$shot" 255 0 0 $((ox + $1 - 20)) $((oy + $2 - 20)) $((ox + $1 + 40)) $((oy + $2 + 80))
}

# Presses KEY with the vehicle at board place X,Y; true when the vehicle
# shows moved in a screenshot taken within a second of the key.
answers_within_a_second() { # KEY X Y
  local before now started
  before=$(vehicle_box "$2" "$3")
  started=$(date +%s%N)
  xdotool key "$1"
  while (($(date +%s%N) - started < 1000000000)); do
    now=$(vehicle_box "$2" "$3")
    if [[ $now != none && $now != "$before" ]]; then return 0; fi
  done
  e2e_log "the vehicle stayed at '$before' after $1"
  return 1
}

title_is() { [[ $(e2e_title) == "$1" ]]; }
# Waits, 30 s at most, for N ($1) ticks of the clock: each changes its bar.
ticks() {
  local clock tick
  clock=$(e2e_clock_pixels)
  for ((tick = 0; tick < $1; tick++)); do
    if ! e2e_wait_for 30 clock_differs "$clock"; then
      e2e_log "the clock's bar stayed at $clock pixels"
      return 1
    fi
    clock=$clock_seen
  done
}
clock_differs() {
  clock_seen=$(e2e_clock_pixels)
  [[ $clock_seen != "$1" ]]
}
# The game's threads by name. The ones the game starts itself bear the
# program's name; the toolkit's and the libraries' (D-Bus, X, SDL, PulseAudio)
# name themselves, and some start whenever their library first needs them.
game_threads() { cat /proc/"$E2E_GAME_PID"/task/*/comm 2>/dev/null; }
thread_names() { game_threads | sort | uniq -c | tr -s ' \n' ' '; }
own_threads() { game_threads | grep -c -x lumilap; }
ends_when_closed() {
  e2e_close_game
  e2e_game_gone
}

e2e_start_display
e2e_start_sound
game=$(e2e_game_copy)

# ---- 1. a cue at 1 Hz ---------------------------------------------------------
# 48 bytes: two frames of 16-bit mono at 1 Hz, a WAV by every rule but its rate.
python3 -c 'import struct, sys
sys.stdout.buffer.write(b"RIFF" + struct.pack("<I", 40) + b"WAVEfmt " +
    struct.pack("<IHHIIHH", 16, 1, 1, 1, 2, 2, 16) + b"data" + struct.pack("<I", 4) + b"\x00\x10\x00\xf0")' \
  >"$game/Buzka.wav"
e2e_start_game "$game"
# The vehicle starts on the smiley, whose cue is tried at every tick.
e2e_wait_for 30 title_is "$NOTICE" || true
e2e_check "the 1 Hz cue counts as damaged (title '$(e2e_title)')" title_is "$NOTICE"
# The star leaves its place at the last step of the drive, the one that
# plays its cue: then the vehicle stands at 325,115.
gold=$(e2e_start_star_brightest)
cues=$(e2e_cues_reached)
e2e_drive_onto_start_star 0
left=$(e2e_wait_star_left_start "$gold") || e2e_fail "the star stayed ($gold, then $left gold pixels)"
e2e_check "after the star's cue the window answers a key" answers_within_a_second Down 325 115
e2e_check "the star's cue reached the sound server" e2e_wait_for 60 e2e_game_streams_to_server "$cues"
e2e_check "closing the window ends the game" ends_when_closed

# ---- 2. the server frozen before the first cue ------------------------------------
cp "$LUMILAP_GAME_DIR/Buzka.wav" "$game/"
e2e_freeze_sound
e2e_start_game "$game"
e2e_wait_for 30 title_is "$NOTICE" || true
e2e_check "a cue the frozen server does not answer fails (title '$(e2e_title)')" title_is "$NOTICE"
own_after_first_cue=$(own_threads)
# Between 25,15 and 25,25 the vehicle stays on the smiley, which keeps
# asking for its cue, and partly beside its picture, so it shows.
e2e_check "the window answers a key" answers_within_a_second Right 15 15
e2e_check "and the next" answers_within_a_second Down 25 15
# Two ticks of the clock more: a tick tries the smiley's cue while the
# vehicle stands on it and the clock is below 100.
e2e_check "the clock ticks twice more" ticks 2
e2e_check "and one more after more cues" answers_within_a_second Up 25 25
e2e_check "the cues after it started no more threads ($own_after_first_cue, then $(own_threads) of the game's own; all: $(thread_names))" \
  test "$(own_threads)" -le "$own_after_first_cue"

e2e_thaw_sound
e2e_wait_for 30 e2e_sound_answers || true
e2e_keys Left # back to 15,15, where the drive onto the star begins
cues=$(e2e_cues_reached)
e2e_drive_onto_start_star 0
e2e_check "with the server back the next cue reaches it" e2e_wait_for 60 e2e_game_streams_to_server "$cues"
e2e_check "the game still runs" e2e_game_running
e2e_check "closing the window ends the game" ends_when_closed
e2e_finish
