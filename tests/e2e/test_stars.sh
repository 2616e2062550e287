#!/usr/bin/env bash
# The real window with a real sound server: driving onto the star takes it
# (it jumps away); with "Star.wav" missing from the game folder the title
# tells so, with all three sounds present it does not.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_sound

take_star_in() {
  e2e_start_game "$1"
  local before after
  before=$(e2e_start_star_brightest)
  ((before > 10)) && e2e_pass "the star shines at its place ($before gold pixels)" ||
    e2e_fail "no star at its place ($before gold pixels)"
  e2e_drive_onto_start_star 0
  after=$(e2e_wait_star_left_start "$before") && e2e_pass "the star was taken and jumped away" ||
    e2e_fail "the star is still there ($after gold pixels)"
}

# 1. All three sounds present: the title stays.
take_star_in "$(e2e_game_copy)"
# The star's cue was asked for in the step that moved the star, and the game
# reads the next key once the server has answered it: the vehicle's step
# back shows that a notice would stand in the title by then.
left=$(e2e_vehicle_left)
e2e_keys Left
e2e_wait_for 30 e2e_vehicle_left_is_not "$left" || e2e_fail "the vehicle did not step back"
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
e2e_wait_for 30 e2e_title_is "$expected" || true
title=$(e2e_title)
[[ $title == "$expected" ]] && e2e_pass "without Star.wav the title tells the player" ||
  e2e_fail "title without Star.wav: $title"
e2e_finish
