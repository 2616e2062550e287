#!/usr/bin/env bash
# The sound server lost and found during play. A private sound server with
# one null sink, whose monitor is recorded:
# 1. the unit suite's case with the real sound output: a cue file removed
#    and put back mid-round gives the title's notice, then sound again;
# 2. the real game in Xvfb: the server is stopped while it plays; taking a
#    star, the game goes on and says in its title that sound is off. The
#    server comes back; the next star, found by its gold on the screen, is
#    heard again.
source "$(dirname "$0")/lib.sh"

NOTICE="Program żle zainstalowany !, w katalogu gry nie  ma plików *.wav - dźwięk wyłączony"
BOARD_W=639 # the rules' board, whatever the window's size
BOARD_H=384
STEP=10

for tool in pactl parecord sox; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

# ---- the recording ------------------------------------------------------------

# The recording holds a cue: a tenth of a second or more, clearly above the
# null sink's silence.
holds_sound() {
  local length rms
  read -r length rms < <(e2e_sound_measure "$1")
  e2e_log "recorded sound: ${length}s, RMS $rms"
  awk -v l="$length" -v r="$rms" 'BEGIN { exit !(l >= 0.1 && r >= 0.02) }'
}

# ---- 1. the unit suite's real sound output -----------------------------------

e2e_start_sound
suite=$LUMILAP_BUILD_DIR/tests/tst_longplay
e2e_start_recording "$E2E_TMP/suite.wav"
if LUMILAP_EXPECT_SOUND=1 QT_QPA_PLATFORM=offscreen timeout 120 \
  "$suite" realSoundComesBackWithItsFile >"$E2E_TMP/suite.log" 2>&1; then
  e2e_pass "a cue file removed and put back: the notice, then sound (tst_longplay)"
else
  e2e_fail "tst_longplay realSoundComesBackWithItsFile:"
  grep -E "^(FAIL|SKIP|   Loc)|ERROR|runtime error" "$E2E_TMP/suite.log" || tail -n 30 "$E2E_TMP/suite.log"
fi
e2e_wait_recorded "$E2E_TMP/suite.wav" 0.5 || true # the last cue's tail
e2e_stop_recording
e2e_check "the suite's cues reached the sound server" holds_sound "$E2E_TMP/suite.wav"

# ---- 2. the real game --------------------------------------------------------

e2e_start_display
game=$(e2e_game_copy)
e2e_start_game "$game"

# The vehicle, followed as the game moves it (from 15,15, within the board).
pos_x=15
pos_y=15
drive() { # KEYS...: presses them and follows the vehicle
  local key
  for key in "$@"; do
    case $key in
      Right) if ((pos_x + STEP < BOARD_W)); then pos_x=$((pos_x + STEP)); fi ;;
      Left) if ((pos_x > 0)); then pos_x=$((pos_x - STEP)); fi ;;
      Down) if ((pos_y + STEP < BOARD_H)); then pos_y=$((pos_y + STEP)); fi ;;
      Up) if ((pos_y > 0)); then pos_y=$((pos_y - STEP)); fi ;;
    esac
  done
  xdotool key --delay 30 "$@"
  sleep 0.3
}
repeat() { # N KEY: the key N times
  local i
  for ((i = 0; i < $1; i++)); do echo "$2"; done
}

# Screenshots $1-1 ... $1-4, 300 ms apart: every frame of the star.
shots() {
  local i
  for i in 1 2 3 4; do
    e2e_shot "$E2E_TMP/$1-$i.png"
    sleep 0.3
  done
}
spots() { python3 "$E2E_DIR/gold_spots.py" "$@"; } # AREA(4) SHOTS [--not-in SHOTS]

# At start the vehicle stands on the smiley, whose cue plays at every tick
# that adds time: with the server up, the title stays.
e2e_wait_for_cue
e2e_check "the smiley's cues play while the server is up (title '$(e2e_title)')" \
  test "$(e2e_title)" == Lumilap
mapfile -t keys < <(repeat 5 Right)
drive "${keys[@]}" # off the smiley

# Where the board lies on the screen, from the star at its first place,
# 330,125 (the menu bar's height depends on the font).
read -r ox oy < <(e2e_client_origin)
shots before
read -r star_x star_y star_gold < <(spots $((ox + 300)) $((oy + 100)) $((ox + 380)) $((oy + 200)) \
  "$E2E_TMP"/before-*.png)
if [[ -z ${star_x:-} ]]; then
  e2e_fail "no star at its first place"
  e2e_finish
fi
board_x=$((star_x - 330 - 8))
board_y=$((star_y - 125 - 8))
e2e_log "board at $board_x,$board_y on the screen; the star shows $star_gold gold pixels"

# The server goes; the game takes the star (330,125: from 65,15 right to 325,
# then down to 115) and goes on with its notice in the title.
e2e_check "sound server stopped" e2e_stop_sound
mapfile -t keys < <(repeat 26 Right; repeat 10 Down)
drive "${keys[@]}"
e2e_wait_for 30 bash -c "[[ \$(xdotool getwindowname $E2E_WINDOW) == '$NOTICE' ]]" || true
e2e_check "without the server the title tells the player (title '$(e2e_title)')" \
  test "$(e2e_title)" == "$NOTICE"
e2e_check "the game goes on" e2e_game_running
e2e_check "its window is still there" bash -c "xwininfo -id $E2E_WINDOW | grep -q IsViewable"
shots after
left_gold=$(python3 "$E2E_DIR/shot.py" gold "$E2E_TMP/after-1.png" $((star_x - 10)) $((star_y - 10)) \
  $((star_x + 10)) $((star_y + 10)))
e2e_check "the star was taken ($left_gold gold pixels left at its place)" test "$left_gold" -lt $((star_gold / 4))

# Where the star went: gold that was not there before.
mapfile -t candidates < <(spots "$board_x" "$board_y" $((board_x + BOARD_W + 17)) \
  $((board_y + BOARD_H + 17)) "$E2E_TMP"/after-*.png --not-in "$E2E_TMP"/before-*.png)
e2e_log "gold that came: ${candidates[*]:-none}"

# The server comes back. A fresh round (START) leaves the whole clock for
# the search.
e2e_start_sound
e2e_check "sound server started again" e2e_sound_answers

# Drives into the hit window of a star whose picture is centred at screen
# CX,CY: the window spans left-10 < x < left+15 and top-15 < y < top+15.
steer_to() { # CX CY
  local left=$(($1 - board_x - 8)) top=$(($2 - board_y - 8)) dx dy keys=()
  dx=$(((left + 2 - pos_x) / STEP))
  dy=$(((top - pos_y) / STEP))
  if ((dx > 0)); then mapfile -t -O "${#keys[@]}" keys < <(repeat "$dx" Right); fi
  if ((dx < 0)); then mapfile -t -O "${#keys[@]}" keys < <(repeat $((-dx)) Left); fi
  if ((dy > 0)); then mapfile -t -O "${#keys[@]}" keys < <(repeat "$dy" Down); fi
  if ((dy < 0)); then mapfile -t -O "${#keys[@]}" keys < <(repeat $((-dy)) Up); fi
  ((${#keys[@]} == 0)) || drive "${keys[@]}"
}
# The score label (520,16 in the panel), cut from a fresh screenshot into $1.
score_shot() {
  local px py
  e2e_shot "$E2E_TMP/score-screen.png"
  read -r px py < <(e2e_panel_origin)
  convert "$E2E_TMP/score-screen.png" -crop 40x24+$((px + 516))+$((py + 14)) +repage "$1"
}
# The score has changed since START: a star was taken.
score_changed() {
  score_shot "$E2E_TMP/score-now.png"
  [[ $(compare -metric AE "$E2E_TMP/score-start.png" "$E2E_TMP/score-now.png" null: 2>&1) != 0 ]]
}
# Every place of the board within reach of the vehicle, row by row.
sweep_board() {
  local rows=()
  mapfile -t rows < <(repeat 40 Up; repeat 70 Left)
  drive "${rows[@]}"
  while ((pos_y + 2 * STEP < BOARD_H)); do
    mapfile -t rows < <(repeat 64 Right; repeat 2 Down; repeat 64 Left; repeat 2 Down)
    drive "${rows[@]}"
  done
}

# START, clicked until the score shows it: the star taken above counted one,
# and a click lost on a busy machine would leave a clock that runs out
# during the search. On a busy machine the round may have run out already:
# its box is closed first.
score_shot "$E2E_TMP/score-start.png"
for _ in 1 2 3; do
  box=$(e2e_box_visible Kondolencje || true)
  if [[ -n $box ]]; then
    e2e_wait_active "$box" "the round's box" || true
    e2e_keys Return
    e2e_wait_for 30 bash -c '[[ -z $(e2e_box_visible Kondolencje) ]]' || true
  fi
  read -r px py < <(e2e_panel_origin)
  xdotool mousemove $((px + 40)) $((py + 34)) click 1
  e2e_wait_for 30 score_changed && break
done
score_changed || e2e_fail "START did not reset the score"
e2e_start_recording "$E2E_TMP/game.wav"

# The smiley may have moved meanwhile: try the spots with about as much gold
# as the star first.
score_shot "$E2E_TMP/score-start.png"
taken=
while read -r _ cx cy count; do
  steer_to "$cx" "$cy"
  if score_changed; then
    taken="at $((cx - board_x - 8)),$((cy - board_y - 8))"
    break
  fi
done < <(for candidate in "${candidates[@]}"; do
  read -r cx cy count <<<"$candidate"
  ((count >= 10)) && echo "$(((count - star_gold) * (count - star_gold))) $cx $cy $count"
done | sort -n)
if [[ -z $taken ]]; then
  e2e_log "NOTE: the star's gold was not found; sweeping the whole board"
  sweep_board
  taken="somewhere on the board"
fi
e2e_log "the next star was taken $taken"
sleep 1
e2e_stop_recording
e2e_check "with the server back the cue is heard again" holds_sound "$E2E_TMP/game.wav"
e2e_check "the game still runs" e2e_game_running
e2e_finish
