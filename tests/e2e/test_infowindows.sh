#!/usr/bin/env bash
# The information windows by keyboard: "Pomoc" > "Pomoc" shows "Opis";
# "Pomoc" > "O programie" shows the About box; Return shows the advert, and
# Return again closes both, and the game goes on.
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_game

visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
active_is() { [[ $(xdotool getactivewindow getwindowname 2>/dev/null) == "$1" ]]; }
expect_window() { # TITLE WHAT
  if e2e_wait_for 30 visible "$1"; then e2e_pass "$2"; else e2e_fail "$2: no window titled $1"; fi
}
expect_gone() { # TITLE WHAT
  if e2e_wait_for 30 bash -c "! xdotool search --onlyvisible --name '^$1\$'"; then
    e2e_pass "$2"
  else
    e2e_fail "$2: $1 is still shown"
  fi
}

e2e_choose_from_menu alt+m p || true
expect_window Opis "Pomoc > Pomoc shows the description"
e2e_keys Return
expect_gone Opis "Return presses the description's OK"

e2e_wait_for 30 bash -c "[[ \$(xdotool getactivewindow) == $E2E_WINDOW ]]"
e2e_choose_from_menu alt+m o || true
expect_window "O programie" "Pomoc > O programie shows the About box"
e2e_wait_for 30 active_is "O programie" || e2e_fail "the About box did not take the focus"
e2e_keys Return
expect_window Reklama "Return right after the About box opens shows the advert"
e2e_wait_for 30 active_is Reklama || e2e_fail "the advert did not take the focus"
e2e_keys Return
expect_gone Reklama "Return closes the advert"
expect_gone "O programie" "the About box closes with it"

e2e_wait_for 30 bash -c "[[ \$(xdotool getactivewindow) == $E2E_WINDOW ]]" &&
  e2e_pass "the main window is active again" || e2e_fail "the main window did not take the focus back"
e2e_vehicle_answers Right && e2e_game_running && e2e_pass "the game goes on" ||
  e2e_fail "the game does not answer"
e2e_finish
