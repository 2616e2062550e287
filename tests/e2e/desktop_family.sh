# The game on the window manager of a desktop family, $1 (metacity for
# GNOME's, on X11): the options dialog, the description and
# the About box stand centred, frame and all; a round's box gives the focus
# back to the window it stood over, and the player's next click or dialog
# counts at once. Sourced by that desktop's test.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/box_focus.sh"

e2e_start_display "$1"
# What the window manager did with the game's windows, for a failure to show:
# the top-level windows' map, reparent and configure notifies from the start.
xev -root -event substructure >"$E2E_TMP/xev-root.log" 2>&1 &
E2E_PIDS+=($!)
e2e_start_game
xev -id "$E2E_WINDOW" -event structure -event property >"$E2E_TMP/xev-window.log" 2>&1 &
E2E_PIDS+=($!)
# Those notifies, one line each: every top-level window's (the frames', the
# menus') and the main window's own.
window_notifies() {
  cat "$E2E_TMP/xev-root.log" "$E2E_TMP/xev-window.log" | tr -s ' \n' ' ' |
    sed "s/\([A-Za-z]* event, serial\)/\n\1/g" |
    grep -E "^(ConfigureNotify|ReparentNotify|MapNotify)|_NET_FRAME_EXTENTS|_NET_WM_STATE" || true
}

# The window's frame is centred on the screen, give or take a pixel.
frame_centred() {
  local fx fy fw fh sw sh
  read -r fx fy fw fh < <(e2e_frame_geometry "$1")
  read -r sw sh < <(xdotool getdisplaygeometry)
  ((fx * 2 + fw - sw <= 1 && sw - fx * 2 - fw <= 1 && fy * 2 + fh - sh <= 1 && sh - fy * 2 - fh <= 1))
}

# Opens a dialog by its keys, checks where its frame stands and closes it
# with Return, which leaves the About box for the advert.
check_centred() { # KEYS TITLE
  local window
  e2e_choose_from_menu $1 || true
  e2e_wait_for 30 e2e_box_visible "$2" || { e2e_fail "$1 shows no '$2'"; return; }
  window=$(e2e_box_visible "$2")
  e2e_wait_for 30 e2e_active_is "$window" || true
  e2e_wait_for 30 frame_centred "$window" && e2e_pass "'$2' is centred, frame and all" ||
    e2e_fail "'$2' is off centre: frame $(e2e_frame_geometry "$window") on $(xdotool getdisplaygeometry)"
  e2e_keys Return
}

e2e_vehicle_answers Right || e2e_fail "the vehicle does not show"
# The main window's frame fills the work area, which here is the whole
# screen: neither maximised nor full screen (which a first request the size
# of the screen, before the frame is known, would be taken for).
fills_work_area_framed() {
  [[ $(e2e_frame_geometry "$E2E_WINDOW") == "$(e2e_work_area)" ]] &&
    ! xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q -E "FULLSCREEN|MAXIMIZED"
}
if e2e_wait_for 30 fills_work_area_framed; then
  e2e_pass "the main window's frame fills the work area $(e2e_work_area)"
else
  e2e_fail "frame $(e2e_frame_geometry "$E2E_WINDOW"), work area $(e2e_work_area), $(xprop -id "$E2E_WINDOW" _NET_WM_STATE)"
  xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS WM_NORMAL_HINTS
  printf "The main window is 0x%x; the notifies:\n" "$E2E_WINDOW"
  window_notifies
fi
check_centred "alt+o p" Opcje
e2e_wait_for 30 e2e_active_is "$E2E_WINDOW" || e2e_fail "the main window did not take the focus back"
check_centred "alt+m p" Opis
e2e_wait_for 30 e2e_active_is "$E2E_WINDOW" || e2e_fail "the main window did not take the focus back"
check_centred "alt+m o" "O programie"
e2e_wait_for 30 e2e_box_visible Reklama || e2e_fail "Return in the About box shows no advert"
e2e_wait_for 30 e2e_active_is "$(e2e_box_visible Reklama)" || true
e2e_keys Return
e2e_wait_for 30 e2e_active_is "$E2E_WINDOW" || e2e_fail "the main window did not take the focus back"

# Off the smiley, so that the clock runs down to the end of a round.
e2e_keys Right Right Right Right Down Down
e2e_case_click_after_box_over_description
e2e_case_options_after_box_over_main
e2e_game_running && e2e_pass "the game runs on" || e2e_fail "the game ended"
e2e_finish
