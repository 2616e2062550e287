#!/usr/bin/env bash
# The options dialog by keyboard: "Opcje" > "Poziom" through the access keys
# opens it; "Turbo" chosen on its third page makes the next step 15 pixels.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_game

red_left() {
  local shot=$E2E_TMP/red.png ox oy
  e2e_shot "$shot"
  read -r ox oy < <(e2e_client_origin)
  e2e_bbox "$shot" 255 0 0 "$ox" "$oy" $((ox + 300)) $((oy + 150)) | awk '{print $1}'
}

e2e_keys Right Right Right # off the smiley: 45,15
# START: the smiley's first lifts leave the clock some seconds, after which
# the round's box would take the keys meant below; a full clock lasts 72 s.
e2e_choose_from_menu alt+p s || true

e2e_choose_from_menu alt+o p || true
if e2e_wait_for 30 bash -c "xdotool search --onlyvisible --name '^Opcje\$'"; then
  e2e_pass "Opcje > Poziom opens the window titled Opcje"
else
  e2e_fail "no window titled Opcje"
fi
# Third page, the speed group, "Turbo"; then the title bar's close (Alt+F4),
# whose request the window manager sends only after it has seen these keys
# go to the dialog: the dialog handles them first.
e2e_wait_active "$(xdotool search --onlyvisible --name '^Opcje$' | head -n 1)" "the options dialog" || true
e2e_keys ctrl+Tab ctrl+Tab Tab Down
e2e_keys alt+F4
e2e_wait_for 30 bash -c "! xdotool search --onlyvisible --name '^Opcje\$'" ||
  e2e_fail "the dialog did not close"
e2e_wait_for 30 bash -c "[[ \$(xdotool getactivewindow) == $E2E_WINDOW ]]" ||
  e2e_fail "the main window did not take the focus back"

# The activation wipes the board: wait for the vehicle to show again (in
# place: any key but an arrow; a round's box, should a very slow machine
# have run the clock down by now, takes it for its OK), then step once.
e2e_vehicle_answers space || e2e_fail "the vehicle does not show after the dialog"
before=$(red_left)
red_left_moved() { after=$(red_left) && [[ $after != "$before" ]]; }
e2e_keys Right
e2e_wait_for 30 red_left_moved || true
e2e_log "vehicle's left edge on screen: $before, then $after"
((after - before == 15)) && e2e_pass "Turbo: one step is 15 pixels" ||
  e2e_fail "a step after Turbo moved $((after - before)) pixels, with" \
    "\"$(xdotool getactivewindow getwindowname 2>&1)\" active"
e2e_finish
