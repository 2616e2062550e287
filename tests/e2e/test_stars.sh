#!/usr/bin/env bash
# The real window with a real sound server: driving onto the star takes it
# (it jumps away); with "Star.wav" missing from the game folder the title
# tells so, with all three sounds present it does not.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_sound

# Gold pixels where the star stands at start (330,125 on the board, which
# begins just below the menu bar).
star_gold() {
  local shot=$E2E_TMP/star.png ox oy
  e2e_shot "$shot"
  read -r ox oy < <(e2e_client_origin)
  python3 "$E2E_DIR/shot.py" gold "$shot" $((ox + 325)) $((oy + 125)) $((ox + 355)) $((oy + 185))
}

# From 15,15: 31 steps right to 325, then 10 down to 115, inside the star's
# hit window.
drive_onto_star() {
  local keys=()
  for ((i = 0; i < 31; i++)); do keys+=(Right); done
  for ((i = 0; i < 10; i++)); do keys+=(Down); done
  xdotool key --delay 25 "${keys[@]}"
  sleep 0.5
}

take_star_in() {
  e2e_start_game "$1"
  local before after
  before=$(star_gold)
  ((before > 10)) && e2e_pass "the star shines at its place ($before gold pixels)" ||
    e2e_fail "no star at its place ($before gold pixels)"
  drive_onto_star
  after=$(star_gold)
  ((after < before / 4)) && e2e_pass "the star was taken and jumped away" ||
    e2e_fail "the star is still there ($after gold pixels)"
}

# 1. All three sounds present: the title stays.
take_star_in "$(e2e_game_copy)"
sleep 0.5
title=$(e2e_title)
[[ $title == Lumilap ]] && e2e_pass "with the sounds present the title stays" ||
  e2e_fail "title with all sounds: $title"
kill "$E2E_GAME_PID"
wait "$E2E_GAME_PID" 2>/dev/null || true

# 2. "Star.wav" removed: the star's cue writes the error text into the title.
rm -rf "$E2E_TMP/game"
game=$(e2e_game_copy)
rm "$game/Star.wav"
take_star_in "$game"
expected="Program żle zainstalowany !, w katalogu gry nie  ma plików *.wav - dźwięk wyłączony"
title=$(e2e_title)
[[ $title == "$expected" ]] && e2e_pass "without Star.wav the title tells the player" ||
  e2e_fail "title without Star.wav: $title"
e2e_finish
