#!/usr/bin/env bash
# The real window: arrows move the vehicle and leave a silver trail; "Zakończ"
# chosen through the menu's access keys ends the process.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_game

read -r ox oy < <(e2e_client_origin)
# The board lies below the menu bar: look for the vehicle near its place.
area=("$ox" "$oy" $((ox + 200)) $((oy + 120)))
# The red vehicle's box in a fresh screenshot $1 (also kept in $red).
red_in_fresh_shot() {
  e2e_shot "$1"
  red=$(e2e_bbox "$1" 255 0 0 "${area[@]}")
}
# All five steps shown: the vehicle (its red inside a 1-pixel outline)
# stands at 65 on the board.
five_steps_shown() {
  red_in_fresh_shot "$E2E_TMP/moved.png"
  silver=$(e2e_bbox "$E2E_TMP/moved.png" 192 192 192 "${area[@]}")
  [[ $red != none ]] && (($(cut -d' ' -f1 <<<"$red") - ox == 66))
}

# START first: the smiley's first lifts leave the clock some seconds, after
# which the round's box would take the keys below; a full clock lasts 72 s.
e2e_choose_from_menu alt+p s || true
# Five steps to the right, clear of the smiley that starts on the vehicle.
e2e_keys Right Right Right Right Right
e2e_wait_for 30 five_steps_shown || true
e2e_log "red: $red; silver: $silver"
if [[ $red == none || $silver == none ]]; then
  e2e_fail "no red vehicle or no silver trail on the board"
else
  read -r rx0 ry0 rx1 ry1 _ <<<"$red"
  read -r sx0 sy0 sx1 sy1 _ <<<"$silver"
  # The last step: silver at the old place, red at the new one, 10 pixels on.
  if ((rx1 - rx0 <= 9 && ry1 - ry0 <= 9 && ry0 - oy > 15)); then
    e2e_pass "the vehicle is a small red shape on the board"
  else
    e2e_fail "the red shape is not the 10 x 10 vehicle"
  fi
  if ((sx1 + 1 - 10 <= rx0 && sx1 < rx1 && sy0 <= ry0 && sy1 >= ry1 - 1)); then
    e2e_pass "a silver trail lies just left of the vehicle"
  else
    e2e_fail "the silver trail is not where the vehicle came from"
  fi
  pixel=$(e2e_pixel "$E2E_TMP/moved.png" $((rx0 - 1)) $((ry0 + 4)))
  e2e_log "outline left of the vehicle: $pixel"
  [[ $pixel == "128 128 128" ]] && e2e_pass "grey outline" || e2e_fail "no grey outline: $pixel"
fi

# Down once: the vehicle moves 10 pixels down.
moved_from() { red_in_fresh_shot "$E2E_TMP/down.png" && [[ $red != "$1" ]]; }
right_of_start=$red
e2e_keys Down
e2e_wait_for 30 moved_from "$right_of_start" || true
read -r _ r2y0 _ _ _ <<<"$red"
read -r _ ry0 _ _ _ <<<"$right_of_start"
((r2y0 - ry0 == 10)) && e2e_pass "Down moves 10 pixels" || e2e_fail "Down moved $((r2y0 - ry0))"

# Plik (access key P) -> Zakończ (Z)
e2e_choose_from_menu alt+p z || true
if e2e_wait_for 10 bash -c "! kill -0 $E2E_GAME_PID"; then
  e2e_pass "Zakończ ends the program"
else
  e2e_fail "the program still runs after Zakończ"
fi
e2e_finish
