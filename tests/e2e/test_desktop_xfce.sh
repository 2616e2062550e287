#!/usr/bin/env bash
# The game on Xfce (xfwm4 with xfce4-panel): the main window fills the work
# area below the panel without being maximised and follows a change of it;
# switching to another program and back keeps the trail; a round's box gives
# the focus back to the dialog it took it from, and the player's next click
# or dialog counts at once; the About box survives a close request and
# Alt+F4; keys reach the game after each dialog; every window carries the
# program's icon and the window class of its menu entry.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/box_focus.sh"

e2e_start_display xfce
e2e_start_game

visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
active_is() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }
silver_on_board() { # the trail's pixels in the board's top-left corner
  local shot=$E2E_TMP/trail.png ox oy
  e2e_shot "$shot"
  read -r ox oy < <(e2e_client_origin)
  python3 "$E2E_DIR/shot.py" count "$shot" 192 192 192 "$ox" $((oy + 20)) $((ox + 200)) $((oy + 100))
}
fills_work_area() {
  local area
  area=$(e2e_work_area)
  [[ $(e2e_frame_geometry "$E2E_WINDOW") == "$area" ]]
}
# The window's frame is centred on the screen, give or take a pixel.
frame_centred() {
  local fx fy fw fh sw sh
  read -r fx fy fw fh < <(e2e_frame_geometry "$1")
  read -r sw sh < <(xdotool getdisplaygeometry)
  ((fx * 2 + fw - sw <= 1 && sw - fx * 2 - fw <= 1 && fy * 2 + fh - sh <= 1 && sh - fy * 2 - fh <= 1))
}
frame_at() { # WINDOW X Y
  local x y
  read -r x y _ < <(e2e_frame_geometry "$1")
  [[ "$x $y" == "$2 $3" ]]
}
has_program_icon() { # the shuttle, drawn for each size from 16 to 64 pixels
  local sizes
  sizes=$(xprop -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [[ $sizes == "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) " ]]
}

# ---- The main window ----
if e2e_wait_for 30 fills_work_area; then
  e2e_pass "the main window's frame fills the work area $(e2e_work_area)"
else
  e2e_fail "frame $(e2e_frame_geometry "$E2E_WINDOW"), work area $(e2e_work_area)"
fi
xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q MAXIMIZED &&
  e2e_fail "the main window is maximised" || e2e_pass "the main window is not maximised"
has_program_icon "$E2E_WINDOW" && e2e_pass "the main window carries the program's icon" ||
  e2e_fail "the main window's icon: $(xprop -id "$E2E_WINDOW" _NET_WM_ICON | grep 'Icon (')"
wm_class=$(xprop -id "$E2E_WINDOW" WM_CLASS | awk -F'"' '{print $4}')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$LUMILAP_SOURCE_DIR/packaging/org.example.Lumilap.desktop")
[[ -n $wm_class && $wm_class == "$entry_class" ]] &&
  e2e_pass "the window class $wm_class is the menu entry's" ||
  e2e_fail "window class '$wm_class', menu entry's StartupWMClass '$entry_class'"

# ---- Another program and back, in a fresh game ----
# Off the smiley at once, so that the clock it lifts runs down to the end of
# a round soon (awaited under the options dialog below).
e2e_vehicle_answers Right || e2e_fail "the vehicle does not show"
e2e_keys Right Right Right Right Down Down
e2e_wait_for 30 e2e_silver_above 0 || true
trail=$(silver_on_board)
xmessage -geometry +900+500 "another program" &
other=$!
E2E_PIDS+=("$other")
e2e_wait_for 30 visible "xmessage" || true
xdotool windowactivate --sync "$(visible xmessage)" 2>/dev/null
e2e_wait_active "$(visible xmessage)" "the other program" || true
xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null
e2e_wait_active "$E2E_WINDOW" "the main window, back" || true
# A wipe would follow the activation, and nothing marks that none comes:
# half a second shows it.
sleep 0.5
after=$(silver_on_board)
e2e_log "trail pixels: $trail before switching away, $after after coming back"
((trail > 0 && after * 2 >= trail)) && e2e_pass "another program and back keeps the trail" ||
  e2e_fail "the trail was wiped by switching to another program and back"
kill "$other" 2>/dev/null || true

# ---- A round ends under the options dialog ----
trail=$(silver_on_board)
e2e_keys Down
e2e_wait_for 30 e2e_silver_above "$trail" || true
trail=$(silver_on_board)
e2e_choose_from_menu alt+o p || true
e2e_wait_for 30 visible Opcje || e2e_fail "Opcje > Poziom shows no options dialog; $(e2e_active_name) is active"
options=$(visible Opcje)
e2e_wait_for 30 active_is "$options" || true
# Placed by its frame once the window manager has framed it.
e2e_wait_for 30 frame_centred "$options" && e2e_pass "the options dialog is centred, frame and all" ||
  e2e_fail "the options dialog is off centre: frame $(e2e_frame_geometry "$options") on $(xdotool getdisplaygeometry)"
has_program_icon "$options" && e2e_pass "the options dialog carries the program's icon" ||
  e2e_fail "the options dialog's icon: $(xprop -id "$options" _NET_WM_ICON | grep 'Icon (')"
if e2e_wait_for 180 visible Kondolencje; then
  box=$(visible Kondolencje)
  has_program_icon "$box" && e2e_pass "the message box carries the program's icon" ||
    e2e_fail "the message box's icon: $(xprop -id "$box" _NET_WM_ICON | grep 'Icon (')"
  e2e_wait_for 30 active_is "$box" || true
  e2e_keys Return
  e2e_wait_for 30 bash -c "! xdotool search --onlyvisible --name '^Kondolencje\$'" || true
  e2e_wait_for 30 active_is "$options" && e2e_pass "after the box, the options dialog is active again" ||
    e2e_fail "after the box, $(xdotool getwindowname "$(xdotool getactivewindow)") is active"
  # The dialog is active again; a wipe would follow, and nothing marks that
  # none comes: half a second shows it.
  sleep 0.5
  after=$(silver_on_board)
  e2e_log "trail pixels: $trail before the box, $after after it"
  ((trail > 0 && after * 2 >= trail)) && e2e_pass "the box left the board as it was" ||
    e2e_fail "the box wiped the trail"
else
  e2e_fail "no end-of-round box within 180 s"
fi
e2e_keys Return
e2e_wait_for 30 bash -c "! xdotool search --onlyvisible --name '^Opcje\$'" || e2e_fail "OK leaves the options dialog open"
e2e_wait_for 30 active_is "$E2E_WINDOW" || e2e_fail "the main window did not take the focus back"
e2e_vehicle_answers space && e2e_pass "keys reach the game after the options dialog" ||
  e2e_fail "keys do not reach the game after the options dialog"

# ---- The description ----
e2e_choose_from_menu alt+m p || true
e2e_wait_for 30 visible Opis || e2e_fail "Pomoc > Pomoc shows no description; $(e2e_active_name) is active"
e2e_wait_for 30 active_is "$(visible Opis)" || true
e2e_keys Return
e2e_wait_for 30 active_is "$E2E_WINDOW" || e2e_fail "the main window did not take the focus back"
e2e_vehicle_answers space && e2e_pass "keys reach the game after the description" ||
  e2e_fail "keys do not reach the game after the description"

# ---- The About box: "Reklama" is its one way out ----
e2e_choose_from_menu alt+m o || true
e2e_wait_for 30 visible "O programie" || e2e_fail "Pomoc > O programie shows no About box; $(e2e_active_name) is active"
about=$(visible "O programie")
e2e_wait_for 30 active_is "$about" || true
# Both requests reach the box through the window manager, and nothing
# marks that the box has turned them down: a second after each shows it.
wmctrl -c "O programie"
sleep 1
xdotool windowactivate --sync "$about" key --clearmodifiers alt+F4 2>/dev/null || true
sleep 1
[[ -n $(visible "O programie") ]] && e2e_pass "the About box survives a close request and Alt+F4" ||
  e2e_fail "the About box closed without Reklama"
xdotool windowactivate --sync "$about" 2>/dev/null || true
e2e_wait_for 30 active_is "$about" || true
e2e_keys Return
e2e_wait_for 30 visible Reklama || e2e_fail "Return in the About box shows no advert"
e2e_wait_for 30 frame_at "$(visible Reklama)" 192 107 && e2e_pass "the advert's frame stands at 192,107" ||
  e2e_fail "the advert's frame: $(e2e_frame_geometry "$(visible Reklama)")"
e2e_wait_for 30 active_is "$(visible Reklama)" || true
e2e_keys Return
e2e_wait_for 30 bash -c "! xdotool search --onlyvisible --name '^O programie\$'" ||
  e2e_fail "closing the advert leaves the About box open"
e2e_wait_for 30 active_is "$E2E_WINDOW" || e2e_fail "the main window did not take the focus back"
e2e_vehicle_answers space && e2e_pass "keys reach the game after the About box" ||
  e2e_fail "keys do not reach the game after the About box"

# ---- The focus after a round's box, by the player's next steps ----
e2e_case_click_after_box_over_description
e2e_case_options_after_box_over_main

# ---- A change of the work area ----
xfconf-query -c xfce4-panel -p /panels/panel-1/size -s 48
e2e_wait_for 30 bash -c '(( $(e2e_work_area | cut -d" " -f2) >= 48 ))' || e2e_fail "the panel did not grow"
if e2e_wait_for 30 fills_work_area; then
  e2e_pass "the main window follows the work area to $(e2e_work_area)"
else
  e2e_fail "after the panel grew: frame $(e2e_frame_geometry "$E2E_WINDOW"), work area $(e2e_work_area)"
fi
e2e_game_running && e2e_pass "the game runs on" || e2e_fail "the game ended"
e2e_finish
