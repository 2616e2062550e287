#!/usr/bin/env bash
# The game unpacked into a folder whose name is not UTF-8 (Windows-1250, as
# from an old archive) and started with Qt's own options on its command
# line: it finds its files beside it whatever the folder's name (the
# smiley's cues play, so the title stays "Lumilap"), and takes no notice of
# the options (no style sheet, no mirrored windows).
source "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_sound
folder=$E2E_TMP/$'Gry \xb3\xb9ka'
mv "$(e2e_game_copy)" "$folder"
# Everything magenta, were it applied.
echo '* { background: rgb(255, 0, 255); color: rgb(255, 0, 255); }' >"$E2E_TMP/restyle.qss"

"$folder/lumilap" -reverse -stylesheet "$E2E_TMP/restyle.qss" >>"$E2E_TMP/game.log" 2>&1 &
E2E_GAME_PID=$!
E2E_PIDS+=("$E2E_GAME_PID")
e2e_find_game_window

# The vehicle starts on the smiley: its cue plays at the first ticks.
e2e_wait_for_cue
e2e_check "the cues were found beside the executable (title '$(e2e_title)')" \
  test "$(e2e_title)" == Lumilap

shot=$E2E_TMP/screen.png
e2e_shot "$shot"
e2e_check "no style sheet from the command line" test "$(e2e_bbox "$shot" 255 0 255)" == none
# The menu bar runs from the left: "Plik" stands in its first 60 pixels,
# which differ there from the bar's empty right end.
read -r ox oy < <(e2e_client_origin)
plik=$(python3 "$E2E_DIR/shot.py" differ "$shot" $((ox + 600)) $((oy + 10)) \
  $((ox + 2)) $((oy + 2)) $((ox + 60)) $((oy + 17)))
e2e_check "the windows are not mirrored ($plik pixels of text at the menu bar's left)" test "$plik" -ge 20

e2e_close_game
e2e_check "the game ended from its window" e2e_game_gone
e2e_finish
