#!/usr/bin/env bash
# The title bars Qt draws itself on weston offer minimise, maximise and close
# on every window. On the windows of a fixed size (the options dialog, the
# description, the About box, a message box) none of them ends the game or
# changes the window's size; the About box stays open through its close
# button and comes back after a minimise. A window the game waits on (a
# message box, the advert) comes straight back when minimised.
source "$(dirname "$0")/lib.sh"

e2e_start_weston_or_skip
read -r width height < <(xdotool getdisplaygeometry)
log=$E2E_TMP/game.log
export E2E_DIR E2E_TMP width height log

face_pixels() { # pixels of the windows' face colour over the board
  import -display "$DISPLAY" -window root "$E2E_TMP/face.png"
  python3 "$E2E_DIR/shot.py" count "$E2E_TMP/face.png" 239 239 239 10 100 $((width - 10)) $((height - 80))
}
# "W H" of the mapped window of that title, as the game last set it.
window_size() { python3 "$E2E_DIR/wayland_windows.py" size "$log" "$1"; }
mapped() { [[ $(window_size "$1") != none ]]; }
game_alive() { e2e_game_running && ! grep -q "Protocol error" "$log"; }
# Once the game has ended there is nothing more to try.
game_ended() { # WHAT
  e2e_fail "$1 ends the game: $(grep -m1 'xdg.* error' "$log" || echo "exit status $(wait "$E2E_GAME_PID" || echo $?)")"
  e2e_finish
}
export -f face_pixels window_size mapped

e2e_wait_for 20 bash -c "[[ \$(import -display '$DISPLAY' -window root '$E2E_TMP/shell.png' &&
  python3 '$E2E_DIR/shot.py' pixel '$E2E_TMP/shell.png' $((width / 2)) 10) != '0 0 0' ]]" ||
  e2e_fail "weston's shell shows no panel"

# The client's side of the protocol in the log: every window's size and
# title as the game sets them.
env -u DISPLAY WAYLAND_DEBUG=client "$LUMILAP_BIN" >>"$log" 2>&1 &
E2E_GAME_PID=$!
E2E_PIDS+=("$E2E_GAME_PID")
xdotool mousemove $((width / 2)) $((height / 2)) # keyboard focus follows the pointer into weston
# Shown once weston has given the main window the output's width.
e2e_wait_for 30 grep -q "xdg_toplevel[@#][0-9]*\.configure($width," "$log" || e2e_fail "the game does not show"
e2e_wayland_pointer_to_main "$log" $((width / 2)) $((height / 2)) && xdotool click 1
e2e_wait_for 30 e2e_wayland_keyboard_on "$log" main || true
e2e_wayland_menu "$log" alt+p s # START: the round's clock runs out into "Kondolencje"
sky=$(face_pixels) # stars of that grey
export sky

# Where the window of that title and size "W H" stands: sets frame_x, frame_y.
locate() { # TITLE
  local size
  size=$(window_size "$1")
  [[ $size != none ]] || { e2e_fail "$1 is gone"; e2e_finish; }
  # shellcheck disable=SC2016,SC2086
  e2e_wait_for 30 bash -c 'import -display "$DISPLAY" -window root "$E2E_TMP/frame.png" &&
    [[ $(python3 "$E2E_DIR/wayland_windows.py" frame "$E2E_TMP/frame.png" '"$size"') != none ]]' || true
  # shellcheck disable=SC2086
  read -r frame_x frame_y < <(python3 "$E2E_DIR/wayland_windows.py" frame "$E2E_TMP/frame.png" $size)
  e2e_log "$1 ($size) at $frame_x,$frame_y"
  [[ $frame_x != none ]] || { e2e_fail "$1 is not on the screen"; e2e_finish; }
}
# A click on the board away from the window at frame_x: the main window
# takes the keyboard.
focus_game() {
  local x=$((frame_x > width / 2 ? 100 : width - 100))
  e2e_wayland_pointer_to_main "$log" "$x" $((height / 2)) && xdotool click 1
  sleep 0.3
}
# START from the main window's menu, once weston has given the game the
# keyboard for a click on the board (keys typed before that go to the window
# that had it). Only with no other window of the game open: weston keeps the
# keyboard on the About box, a child of the main window, through such clicks.
start_round() {
  local _
  for _ in 1 2 3; do
    focus_game
    e2e_wait_for 30 e2e_wayland_keyboard_on "$log" main && break
  done
  e2e_wayland_keyboard_on "$log" main ||
    e2e_fail "a click on the board leaves the keyboard on $(python3 "$E2E_DIR/wayland_windows.py" keyboard "$log")"
  e2e_wayland_menu "$log" alt+p s
}
# Qt's title bar: 30 pixels high, its buttons 18 wide with their centres
# 17 (close), 40 (maximise) and 63 (minimise) pixels left of the frame's right.
# Maximise and minimise show in the log as the game's requests: a click that
# reached no button (the window drawn elsewhere than the shot showed) is
# tried again from a fresh shot, and fails the test the third time.
click_title() { # TITLE (maximise|close|minimise|twice)
  local title=$1 what=$2 size w requests _
  size=$(window_size "$title")
  w=${size% *}
  for _ in 1 2 3; do
    locate "$title"
    requests=$(requests_made)
    case $what in
      close) xdotool mousemove $((frame_x + w - 17)) $((frame_y + 15)) click 1 ;;
      maximise) xdotool mousemove $((frame_x + w - 40)) $((frame_y + 15)) click 1 ;;
      minimise) xdotool mousemove $((frame_x + w - 63)) $((frame_y + 15)) click 1 ;;
      twice) xdotool mousemove $((frame_x + w / 2 - 40)) $((frame_y + 15)) click --repeat 2 --delay 80 1 ;;
    esac
    [[ $what == maximise || $what == minimise ]] || return 0
    e2e_wait_for 30 bash -c "(( \$(requests_made) > $requests ))" && return 0
  done
  e2e_fail "$what on $title: the click reached no button"
}
requests_made() { grep -c -E "xdg_toplevel[@#][0-9]+\.set_(maximized|minimized)\(\)" "$log" || true; }
export -f requests_made
# A click on the window's title gives it the keyboard.
activate() { # TITLE
  locate "$1"
  xdotool mousemove $((frame_x + 40)) $((frame_y + 15)) click 1
  sleep 0.3
}
# The window keeps its size and shows; the game runs on.
expect_kept() { # TITLE SIZE WHAT
  local title=$1 size=$2 what=$3
  # The remapped window is mapped, drawn at its size, and stays so.
  e2e_wait_for 30 bash -c "[[ \$(window_size '$title') == '$size' ]] && (( \$(face_pixels) > sky + 20000 ))"  || true
  sleep 1
  if ! game_alive; then
    game_ended "$what"
  elif [[ $(window_size "$title") != "$size" ]]; then
    e2e_fail "$what: $title is now $(window_size "$title"), was $size"
  elif (($(face_pixels) < sky + 20000)); then
    e2e_fail "$what: $title is not on the screen"
  else
    e2e_pass "$what: the game runs on, $title shows at $size"
  fi
}
open_window() { # TITLE KEYS...: sets size
  local title=$1 _
  shift
  # The keys are lost while weston has not yet given the game the keyboard.
  for _ in 1 2 3; do
    focus_game
    e2e_keys "$@"
    e2e_wait_for 30 mapped "$title" && break
  done
  mapped "$title" || e2e_fail "$title does not open"
  e2e_wait_for 30 bash -c "(( \$(face_pixels) > sky + 20000 ))" || true
  size=$(window_size "$title")
}
# How many times the window of that title has been mapped.
maps_of() { grep -c "set_title(\"$1\")" "$log" || true; }
export -f maps_of
# The window has been mapped afresh since it had been mapped COUNT times.
expect_remapped() { # TITLE COUNT WHAT
  e2e_wait_for 30 bash -c "(( \$(maps_of '$1') > $2 ))" || e2e_fail "$3: $1 is not mapped again"
}
close_window() { # TITLE: Return presses its OK
  e2e_keys Return
  e2e_wait_for 30 bash -c "! mapped '$1'" || e2e_fail "$1 does not close"
}

# The round started above runs out into "Kondolencje" after 120 ticks of 0.6 s
# (later on a busy machine: ticks are not made up).
frame_x=0
e2e_wait_for 300 mapped Kondolencje || e2e_fail "the round does not end"
size=$(window_size Kondolencje)
click_title Kondolencje maximise
expect_kept Kondolencje "$size" "maximise on the message box"
click_title Kondolencje twice
expect_kept Kondolencje "$size" "a double click on the title of the message box"
# The game waits on the box: minimised, it comes straight back.
maps=$(maps_of Kondolencje)
click_title Kondolencje minimise
expect_remapped Kondolencje "$maps" "minimise on the message box"
expect_kept Kondolencje "$size" "minimise on the message box"
activate Kondolencje
close_window Kondolencje

# Each dialog from a full clock: no round ends under them.
for dialog in "Opcje alt+o p" "Opis alt+m p"; do
  read -r title keys <<<"$dialog"
  start_round
  # shellcheck disable=SC2086
  open_window "$title" $keys
  click_title "$title" maximise
  expect_kept "$title" "$size" "maximise on $title"
  click_title "$title" twice
  expect_kept "$title" "$size" "a double click on the title of $title"
  activate "$title"
  close_window "$title"
done

about="O programie"
# Each part on the About box from a full clock, as above.
start_round
open_window "$about" alt+m o
# The advert: minimised, it comes straight back over the About box; its OK
# closes it and the About box.
activate "$about"
e2e_keys Return # "Reklama" has the focus
e2e_wait_for 30 mapped Reklama || e2e_fail "the advert does not open"
maps=$(maps_of Reklama)
click_title Reklama minimise
expect_remapped Reklama "$maps" "minimise on the advert"
expect_kept Reklama "$(window_size Reklama)" "minimise on the advert"
mapped "$about" || e2e_fail "minimise on the advert closes the About box under it"
activate Reklama
e2e_keys Return
if e2e_wait_for 30 bash -c "! mapped Reklama && ! mapped '$about'"; then
  e2e_pass "the advert's OK closes the advert and the About box"
else
  e2e_fail "the advert's OK: advert $(window_size Reklama), About box $(window_size "$about")"
fi

# Minimised, it comes back: weston brings it back with the main window, and
# "O programie" maps it afresh. Right after START: a round's box over the
# board would be taken for the About box left on the screen.
start_round
open_window "$about" alt+m o
click_title "$about" minimise
e2e_wait_for 30 bash -c "(( \$(face_pixels) < sky + 1000 ))" ||
  e2e_fail "the About box's minimise leaves it on the screen"
focus_game
e2e_keys alt+m o
expect_kept "$about" "$size" "O programie after a minimise"
for what in maximise twice close; do
  click_title "$about" "$what"
  expect_kept "$about" "$size" "$what on the About box"
done
if game_alive; then e2e_pass "the game runs on"; else game_ended "the About box's steps"; fi
e2e_finish
