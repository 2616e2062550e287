# The focus around a round's box, on the desktop a test has started (source
# after lib.sh, once the game runs). Each case waits for the end of a round,
# as long as the clock takes to run down from full (72 s on an idle machine).

e2e_active_is() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }
e2e_active_name() { xdotool getwindowname "$(xdotool getactivewindow)" 2>/dev/null; }

# The trail's pixels in the board's top-left corner.
e2e_silver_on_board() {
  local shot=$E2E_TMP/trail.png ox oy
  e2e_shot "$shot"
  read -r ox oy < <(e2e_client_origin)
  python3 "$E2E_DIR/shot.py" count "$shot" 192 192 192 "$ox" $((oy + 20)) $((ox + 200)) $((oy + 100))
}

e2e_silver_at_most() { (($(e2e_silver_on_board) <= $1)); }
e2e_silver_above() { (($(e2e_silver_on_board) > $1)); }

# Waits for the condolences and closes them with Return; false if none came.
e2e_close_next_box() {
  e2e_wait_for 180 e2e_box_visible Kondolencje || return 1
  e2e_wait_for 30 e2e_active_is "$(e2e_box_visible Kondolencje)" || true
  e2e_keys Return
  e2e_wait_for 30 bash -c "! xdotool search --onlyvisible --name '^Kondolencje\$'"
}

# Another program takes the focus, then the game's main window again.
e2e_other_program_and_back() {
  local other
  xmessage -geometry +900+500 "another program" &
  other=$!
  E2E_PIDS+=("$other")
  e2e_wait_for 30 e2e_box_visible xmessage || true
  xdotool windowactivate --sync "$(e2e_box_visible xmessage)" 2>/dev/null
  e2e_wait_for 30 e2e_active_is "$(e2e_box_visible xmessage)" || true
  xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null
  e2e_wait_for 30 e2e_active_is "$E2E_WINDOW" || true
  kill "$other" 2>/dev/null || true
}

# A box over the description, closed; a click on the board just after the
# description is active again makes the main window active and the arrows
# move the vehicle.
e2e_case_click_after_box_over_description() {
  local ox oy before after
  e2e_choose_from_menu alt+m p || true
  e2e_wait_for 30 e2e_box_visible Opis || { e2e_fail "Pomoc > Pomoc shows no description; $(e2e_active_name) is active"; return; }
  e2e_wait_for 30 e2e_active_is "$(e2e_box_visible Opis)" || true
  e2e_close_next_box || { e2e_fail "no end-of-round box over the description"; return; }
  e2e_wait_active "$(e2e_box_visible Opis)" "the description, after the box" || true
  read -r ox oy < <(e2e_client_origin)
  # Clear of the dialogs, which stand in the middle of the screen.
  xdotool mousemove $((ox + 150)) $((oy + 250)) click 1 mousemove 0 0
  e2e_wait_for 30 e2e_active_is "$E2E_WINDOW" &&
    e2e_pass "a click on the board just after the box makes the main window active" ||
    e2e_fail "after the box and a click on the board, $(e2e_active_name) is active"
  e2e_vehicle_answers Right
  before=$(e2e_vehicle_left)
  e2e_keys Right Right
  e2e_wait_for 30 e2e_vehicle_left_is_not "$before" || true
  after=$(e2e_vehicle_left)
  [[ $before != none && $after != none ]] && ((after - before == 20)) &&
    e2e_pass "the arrows move the vehicle after the click (left edge $before, then $after)" ||
    e2e_fail "the vehicle's left edge went from $before to $after for two steps right"
}

# A box over the main window, then the options dialog opened and closed at
# once: the background is reset; then another program and back: the trail
# is kept.
e2e_case_options_after_box_over_main() {
  local trail after
  xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
  e2e_wait_for 30 e2e_active_is "$E2E_WINDOW" || true
  e2e_keys Down Down
  e2e_close_next_box || { e2e_fail "no end-of-round box over the main window"; return; }
  e2e_wait_for 30 e2e_active_is "$E2E_WINDOW" || e2e_fail "after the box, $(e2e_active_name) is active"
  trail=$(e2e_silver_on_board)
  e2e_choose_from_menu alt+o p || true
  e2e_wait_for 30 e2e_box_visible Opcje || e2e_fail "Opcje > Poziom shows no options dialog; $(e2e_active_name) is active"
  e2e_wait_for 30 e2e_active_is "$(e2e_box_visible Opcje)" || true
  e2e_keys Return
  e2e_wait_for 30 e2e_active_is "$E2E_WINDOW" || e2e_fail "the main window did not take the focus back; $(e2e_active_name) is active"
  e2e_wait_for 30 e2e_silver_at_most 0 || true
  after=$(e2e_silver_on_board)
  e2e_log "trail pixels: $trail after the box, $after after the options dialog"
  ((trail > 0 && after == 0)) && e2e_pass "the options dialog just after a box resets the background" ||
    e2e_fail "the options dialog just after a box left the trail ($trail, then $after pixels)"
  e2e_keys Down Down
  e2e_wait_for 30 e2e_silver_above 0 || true
  trail=$(e2e_silver_on_board)
  e2e_other_program_and_back
  # The main window is active again; a wipe would follow its activation,
  # and nothing marks that none comes: half a second shows it.
  sleep 0.5
  after=$(e2e_silver_on_board)
  e2e_log "trail pixels: $trail before switching away, $after after coming back"
  ((trail > 0 && after * 2 >= trail)) && e2e_pass "then another program and back keeps the trail" ||
    e2e_fail "then another program and back wiped the trail ($trail, then $after pixels)"
}
