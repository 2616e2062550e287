#!/usr/bin/env bash
# The real window: arrows move the vehicle and leave a silver trail; "Zakończ"
# chosen through the menu's access keys ends the process.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_game

# Five steps to the right, clear of the smiley that starts on the vehicle.
e2e_keys Right Right Right Right Right
sleep 0.3
e2e_shot "$E2E_TMP/moved.png"
read -r ox oy < <(e2e_client_origin)
# The board lies below the menu bar: look for the vehicle near its place.
area=("$ox" "$oy" $((ox + 200)) $((oy + 120)))
red=$(e2e_bbox "$E2E_TMP/moved.png" 255 0 0 "${area[@]}")
silver=$(e2e_bbox "$E2E_TMP/moved.png" 192 192 192 "${area[@]}")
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
e2e_keys Down
sleep 0.3
e2e_shot "$E2E_TMP/down.png"
red2=$(e2e_bbox "$E2E_TMP/down.png" 255 0 0 "${area[@]}")
read -r _ r2y0 _ _ _ <<<"$red2"
read -r _ ry0 _ _ _ <<<"$red"
((r2y0 - ry0 == 10)) && e2e_pass "Down moves 10 pixels" || e2e_fail "Down moved $((r2y0 - ry0))"

# Plik (access key P) -> Zakończ (Z)
e2e_keys alt+p
sleep 0.5
e2e_keys z
if e2e_wait_for 10 bash -c "! kill -0 $E2E_GAME_PID"; then
  e2e_pass "Zakończ ends the program"
else
  e2e_fail "the program still runs after Zakończ"
fi
e2e_finish
