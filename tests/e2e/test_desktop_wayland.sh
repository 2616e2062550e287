#!/usr/bin/env bash
# The game on native Wayland: weston (its X11 backend, a window in Xvfb that
# xdotool's keys reach) with Qt's Wayland plugin. The game starts, the panel
# with START, the clock and the score lies wholly on the output, the dialogs
# open and close, nothing crashes. Where both X11 and Wayland run, the game
# takes X11; and the launcher falls back to X11 should Wayland fail.
source "$(dirname "$0")/lib.sh"

e2e_start_weston_or_skip
read -r width height < <(xdotool getdisplaygeometry)

# Pixels of the windows' face colour in a part of the screen: over the
# board (a night sky without it) they are a dialog's.
face_pixels() { # X0 Y0 X1 Y1
  import -display "$DISPLAY" -window root "$E2E_TMP/face.png"
  python3 "$E2E_DIR/shot.py" count "$E2E_TMP/face.png" 239 239 239 "$@"
}
dialog_face() { face_pixels 0 100 "$width" $((height - 80)); }
# The keyboard focus back on the main window, whatever weston did with it
# when the last dialog closed: a click on the board does nothing else.
focus_game() {
  e2e_wayland_pointer_to_main "$log" $((width / 2)) $((height / 2)) && xdotool click 1
  e2e_wait_for 30 e2e_wayland_keyboard_on "$log" main || true
}
expect_dialog() { # WHAT OPEN-KEYS...: the keys show a dialog, Return closes it
  local what=$1 shown=0 gone=0
  shift
  focus_game
  e2e_wayland_menu "$log" alt+p s # a full clock: no round ends under the dialog
  e2e_wayland_menu "$log" "$@"
  e2e_wait_for 30 bash -c "(( \$(dialog_face) > sky + 20000 ))" && shown=1
  e2e_keys Return
  # The About box's Return shows the advert, whose Return closes both.
  if [[ $what == "the About box" ]]; then
    e2e_wait_for 30 e2e_wayland_keyboard_on "$log" Reklama || true
    e2e_keys Return
  fi
  e2e_wait_for 30 bash -c "(( \$(dialog_face) < sky + 1000 ))" && gone=1
  ((shown && gone)) && e2e_pass "$what opens and closes" || e2e_fail "$what: shown $shown, closed $gone"
}
export -f face_pixels dialog_face
export E2E_DIR E2E_TMP width height
# The desktop's panel drawn: the shell is ready for windows.
e2e_wait_for 20 bash -c "[[ \$(import -display '$DISPLAY' -window root '$E2E_TMP/shell.png' &&
  python3 '$E2E_DIR/shot.py' pixel '$E2E_TMP/shell.png' $((width / 2)) 10) != '0 0 0' ]]" ||
  e2e_fail "weston's shell shows no panel"

# Native Wayland, as on a desktop without X11: no DISPLAY for the game.
# Its side of the protocol in the log: which window has the keyboard.
log=$E2E_TMP/game.log
env -u DISPLAY WAYLAND_DEBUG=client "$LUMILAP_BIN" >>"$log" 2>&1 &
E2E_GAME_PID=$!
E2E_PIDS+=("$E2E_GAME_PID")
xdotool mousemove $((width / 2)) $((height / 2)) # keyboard focus follows the pointer into weston
if e2e_wait_for 30 bash -c "(( \$(face_pixels 0 0 $width $height) > 20000 ))"; then
  e2e_pass "the game shows on weston"
else
  e2e_fail "the game does not show"
fi
focus_game
e2e_wayland_menu "$log" alt+p s # START: the clock's blocks shown
# The clock's blocks in a fresh shot (bx0 by0 bx1 by1), and whether the
# window fills the output: the panel at its bottom, from edge to edge.
clock_at_bottom_edge_to_edge() {
  e2e_shot "$E2E_TMP/start.png"
  read -r bx0 by0 bx1 by1 _ < <(python3 "$E2E_DIR/shot.py" bbox "$E2E_TMP/start.png" 48 140 198 0 $((height / 2)) "$width" "$height")
  [[ $bx0 != none ]] && ((bx1 - bx0 > 20 && by0 - 16 + 59 >= height - 10)) &&
    [[ $(python3 "$E2E_DIR/shot.py" pixel "$E2E_TMP/start.png" $((width - 10)) $((by0 + 30))) == "239 239 239" ]]
}
e2e_wait_for 30 clock_at_bottom_edge_to_edge && fills=1 || fills=0
e2e_log "the clock's blocks: $bx0,$by0 to $bx1,$by1 on ${width}x$height"
# The bar lies 16 pixels below the panel's top, the panel is 59 tall.
if [[ $bx0 != none ]] && ((by0 - 16 + 59 <= height && bx1 - bx0 > 20)); then
  e2e_pass "the panel with the clock lies wholly on the output"
else
  e2e_fail "the panel is not wholly on the output"
fi
if ((fills)); then
  e2e_pass "the main window fills the output below weston's panel"
else
  e2e_fail "the main window does not fill the output"
fi
sky=$(dialog_face) # stars of that grey
export sky
expect_dialog "the options dialog" alt+o p
expect_dialog "the description" alt+m p
expect_dialog "the About box" alt+m o
focus_game
e2e_wayland_menu "$log" alt+p s # START, so that no round's box stands in the way
e2e_wayland_menu "$log" alt+p z # Zakończ
if e2e_wait_for 30 e2e_game_gone; then
  wait "$E2E_GAME_PID" && e2e_pass "Zakończ ends the game normally" || e2e_fail "the game ended with $?"
else
  e2e_fail "the game did not end"
fi
grep -q "Could not load the Qt platform plugin" "$E2E_TMP/game.log" && e2e_fail "no Wayland plugin"

# Where both run, the game takes X11: its window is the X server's.
"$LUMILAP_BIN" >>"$E2E_TMP/game.log" 2>&1 &
E2E_GAME_PID=$!
E2E_PIDS+=("$E2E_GAME_PID")
e2e_wait_for 30 xdotool search --class Lumilap && e2e_pass "with X11 and Wayland both there, the game takes X11" ||
  e2e_fail "the game did not come up on X11"
kill "$E2E_GAME_PID"

# The launcher, told to use Wayland where Wayland fails (no compositor, or
# no plugin), falls back to X11 rather than abort.
tree=$E2E_TMP/tree
mkdir -p "$tree/bin" "$tree/lib/lumilap"
cp "$LUMILAP_BIN" "$tree/lib/lumilap/"
cp "$LUMILAP_BUILD_DIR/packaging/desktop_tree/lumilap" "$tree/bin/" # the launcher of bin/ beside lib/lumilap/
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-such-compositor sh "$tree/bin/lumilap" >>"$E2E_TMP/game.log" 2>&1 &
E2E_GAME_PID=$!
E2E_PIDS+=("$E2E_GAME_PID")
e2e_wait_for 30 xdotool search --class Lumilap && e2e_pass "the launcher falls back to X11" ||
  e2e_fail "the launcher did not fall back to X11"
kill "$E2E_GAME_PID" 2>/dev/null || true
e2e_finish
