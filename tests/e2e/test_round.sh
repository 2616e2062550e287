#!/usr/bin/env bash
# The real window: with no sounds in the game folder the title tells so at
# the first smiley cue; START from the label (mouse) and from the menu (keys)
# fills the clock.
source "$(dirname "$0")/lib.sh"

e2e_start_display
game=$(e2e_game_copy)
rm -f "$game"/*.wav
e2e_start_game "$game"
started=$SECONDS
expected="Program żle zainstalowany !, w katalogu gry nie  ma plików *.wav - dźwięk wyłączony"
if e2e_wait_for 3 bash -c "[[ \$(xdotool getwindowname $E2E_WINDOW) == '$expected' ]]"; then
  e2e_pass "the first smiley cue sets the error title ($((SECONDS - started)) s after start)"
else
  e2e_fail "title without sounds: $(e2e_title)"
fi

# Off the smiley, so that it adds no more time.
e2e_keys Right Right Right Down Down Down
read -r px py < <(e2e_panel_origin)

# The bar is measured against its own empty middle: before START the clock
# holds what the smiley gave (less than full).
clock_above() { (($(e2e_clock_pixels) > $1)); }
clock_below() { (($(e2e_clock_pixels) < $1)); }
before=$(e2e_clock_pixels)
xdotool mousemove $((px + 40)) $((py + 34)) click 1
e2e_wait_for 30 clock_above $((before + 20)) || true
full=$(e2e_clock_pixels)
e2e_log "clock pixels before START: $before, after the click: $full"
((full > before + 20)) && e2e_pass "START by mouse fills the clock" ||
  e2e_fail "START by mouse: $before -> $full"

# Ticks go on between START and the screenshots, as many as a busy machine
# lets pass: one unit of the clock is some 15 pixels of the bar. The clock
# drains until it is three units less; START then raises it by more than a
# unit, which only START (or the smiley, left behind above) does.
tick=20
e2e_wait_for 60 clock_below $((full - 3 * tick)) || true
drained=$(e2e_clock_pixels)
xdotool mousemove $((px + 600)) $((py - 200))
e2e_choose_from_menu alt+p s || true
e2e_wait_for 30 clock_above $((drained + tick)) || true
refilled=$(e2e_clock_pixels)
e2e_log "clock pixels drained: $drained, after Plik > Start: $refilled"
((drained < full - tick && refilled > drained + tick)) &&
  e2e_pass "Plik > Start by keys fills the clock" ||
  e2e_fail "Plik > Start: $drained -> $refilled (full $full)"
e2e_game_running && e2e_pass "the game goes on" || e2e_fail "the game ended"
e2e_finish
