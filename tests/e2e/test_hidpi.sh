#!/usr/bin/env bash
# High-DPI screens: the layout is designed in pixels at 96 dpi and Qt scales
# it with QT_SCALE_FACTOR. At the factor 2 the vehicle, its steps, the
# bottom panel and its texts are twice their size in device pixels, the
# board's bounds are still the designed 639 x 384 logical pixels, and the
# window with its panel lies wholly on the screen. The same is measured at
# the factor 1, against which the texts are compared.
source "$(dirname "$0")/lib.sh"

export E2E_SCREEN=1920x1200x24
screen_width=1920
screen_height=1200

# Within 2 device pixels of the expected value (text is hinted afresh at
# each size, so it does not scale exactly).
near() { (($1 - $2 <= 2 && $2 - $1 <= 2)); }

# The client area on the screen: "X Y WIDTH HEIGHT".
client_geometry() {
  xwininfo -id "$E2E_WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# The red vehicle in SHOT, looked for in the rectangle X0 Y0 X1 Y1: "X0 Y0
# WIDTH HEIGHT" of the whole vehicle, its red fill and the grey outline
# around it, then "X0 Y0" of the red fill alone. The outline's thickness is
# read on the right and taken as alike on the left, where the trail touches.
vehicle_box() {
  python3 - "$E2E_DIR" "$1" "$2" "$3" "$4" "$5" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
from shot import load

width, height, data = load(sys.argv[2])
area = [int(a) for a in sys.argv[3:7]]


def pixel(x, y):
    at = (y * width + x) * 3
    return tuple(data[at:at + 3])


red = [(x, y) for y in range(area[1], area[3] + 1) for x in range(area[0], area[2] + 1)
       if pixel(x, y) == (255, 0, 0)]
if not red:
    print(-1, -1, 0, 0, -1, -1)
    sys.exit()
x0, x1 = min(p[0] for p in red), max(p[0] for p in red)
y0, y1 = min(p[1] for p in red), max(p[1] for p in red)


def grey_run(x, y, dx, dy):
    run = 0
    while pixel(x + dx * (run + 1), y + dy * (run + 1)) == (128, 128, 128):
        run += 1
    return run


middle_x, middle_y = (x0 + x1) // 2, (y0 + y1) // 2
side = grey_run(x1, middle_y, 1, 0)
top, bottom = grey_run(middle_x, y0, 0, -1), grey_run(middle_x, y1, 0, 1)
print(x0 - side, y0 - top, x1 - x0 + 1 + 2 * side, y1 - y0 + 1 + top + bottom, x0, y0)
EOF
}

# The bounding box "X Y WIDTH HEIGHT", relative to the rectangle X Y W H of
# SHOT, of what differs from the panel's ground there.
content_box() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 ground=$6 box
  box=$(convert "$shot" -crop "${w}x$h+$x+$y" +repage -bordercolor "rgb($ground)" -border 1 \
    -format '%@' info:)
  # WxH+X+Y, shifted back by the added border.
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo -1 -1 0 0; return; }
  echo $((BASH_REMATCH[3] - 1)) $((BASH_REMATCH[4] - 1)) "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
}

# Field FIELD ($2, from 1) of the vehicle's box in a fresh screenshot SHOT
# ($1), looked for in the board (or in the array named $4), is VALUE ($3).
vehicle_at() {
  local -n where=${4:-board}
  e2e_shot "$1"
  [[ $(vehicle_box "$1" "${where[@]}" | cut -d' ' -f"$2") == "$3" ]]
}
# Waits, 30 s at most, until the vehicle shows there (see vehicle_at); the
# checks that follow tell what was seen.
vehicle_settled() { e2e_wait_for 30 vehicle_at "$@" || true; }

declare -A start_text

# Plays at QT_SCALE_FACTOR $1 and measures what it draws.
measure_at_scale() {
  local s=$1 shot=$E2E_TMP/scale$1
  local cx cy cw ch board second moved vw vh fill_x fill_y down far bx by tw th
  e2e_log "QT_SCALE_FACTOR=$s"
  export QT_SCALE_FACTOR=$s
  e2e_start_game "$(dirname "$LUMILAP_BIN")"
  # A new round (Plik -> Start) fills the clock, so no end of a round
  # interrupts the measuring with its message box.
  e2e_choose_from_menu alt+p s || true
  read -r cx cy cw ch < <(client_geometry)
  e2e_log "client area: $cw x $ch at $cx,$cy"
  e2e_check "scale $s: the window's client area lies on the screen" \
    test "$cx" -ge 0 -a "$cy" -ge 0 -a $((cx + cw)) -le $screen_width -a $((cy + ch)) -le $screen_height

  # The vehicle two steps right of 15,15 (clear of the smiley that starts
  # there), three steps further, and one down.
  # Each screenshot waits until the vehicle shows the keys' last step: its
  # left edge at 35, then at 65 on the board; then its top 10 lower.
  board=("$cx" "$cy" $((cx + 700 * s)) $((cy + 500 * s)))
  e2e_keys Right Right
  vehicle_settled "$shot-second.png" 1 $((cx + 35 * s))
  e2e_keys Right Right Right
  vehicle_settled "$shot-moved.png" 1 $((cx + 65 * s))
  read -r moved _ vw vh fill_x fill_y < <(vehicle_box "$shot-moved.png" "${board[@]}")
  e2e_keys Down
  vehicle_settled "$shot-down.png" 6 $((fill_y + 10 * s))
  read -r _ _ _ _ second _ < <(vehicle_box "$shot-second.png" "${board[@]}")
  read -r _ _ _ _ _ down < <(vehicle_box "$shot-down.png" "${board[@]}")
  e2e_log "vehicle: $vw x $vh; x from $second to $fill_x in 3 steps; y from $fill_y to $down in 1"
  e2e_check "scale $s: the vehicle is $((10 * s)) x $((10 * s)) device pixels" \
    test "$vw" -eq $((10 * s)) -a "$vh" -eq $((10 * s))
  e2e_check "scale $s: a step right is $((10 * s)) device pixels" test $((fill_x - second)) -eq $((30 * s))
  e2e_check "scale $s: a step down is $((10 * s)) device pixels" test $((down - fill_y)) -eq $((10 * s))
  e2e_check "scale $s: the vehicle stands at 65 on the board" test $((moved - cx)) -eq $((65 * s))

  # Far right: the bounds are the designed 639 logical pixels, although the
  # window is wider: from 65 the last place is 635.
  local keys=() far_area
  for ((i = 0; i < 70; i++)); do keys+=(Right); done
  xdotool key --delay 20 "${keys[@]}"
  far_area=("$cx" "$cy" $((cx + cw - 1)) $((cy + 200 * s)))
  vehicle_settled "$shot-far.png" 1 $((cx + 635 * s)) far_area
  read -r far _ < <(vehicle_box "$shot-far.png" "${far_area[@]}")
  e2e_log "far right: $far"
  e2e_check "scale $s: the vehicle stops at 635 logical pixels" test $((far - cx)) -eq $((635 * s))

  # The bottom panel: 59 logical pixels high at the bottom of the client
  # area; START (16,24, 54 x 20) in its bevel and the clock (80,16, 297 x 9).
  local px=$cx py=$((cy + ch - 59 * s)) ground label bar
  ground=$(e2e_pixel "$shot-far.png" $((px + 4 * s)) $((py + 4 * s)) | tr ' ' ,)
  label=$(content_box "$shot-far.png" $((px + 16 * s)) $((py + 24 * s)) $((54 * s)) $((20 * s)) "$ground")
  bar=$(content_box "$shot-far.png" $((px + 78 * s)) $((py + 14 * s)) $((302 * s)) $((13 * s)) "$ground")
  e2e_log "panel at $px,$py: START's text $label in its label; the clock $bar"
  read -r _ _ bw bh <<<"$bar"
  e2e_check "scale $s: the clock's bar is $((297 * s)) x $((9 * s)) device pixels, all on the screen" \
    test "$bw" -eq $((297 * s)) -a "$bh" -eq $((9 * s)) -a $((py + 25 * s)) -le $screen_height
  read -r bx by tw th <<<"$label"
  e2e_check "scale $s: START's text lies inside its label" \
    test "$bx" -ge 0 -a "$by" -ge 0 -a $((bx + tw)) -le $((54 * s)) -a $((by + th)) -le $((20 * s))
  start_text[$s]="$tw $th"

  # Plik (P) -> Zakończ (Z): the scaled menus work as well.
  e2e_choose_from_menu alt+p z || true
  e2e_check "scale $s: Zakończ ends the program" e2e_wait_for 10 bash -c "! kill -0 $E2E_GAME_PID"
}

e2e_start_display
measure_at_scale 1
measure_at_scale 2

# Twice the width and height of $1 $2 is $3 $4, give or take a pixel.
twice() { near "$3" $((2 * $1)) && near "$4" $((2 * $2)); }
# shellcheck disable=SC2086 # the two sizes, "W H" each
e2e_check "START's text is twice as large at the factor 2 (${start_text[1]}, then ${start_text[2]})" \
  twice ${start_text[1]} ${start_text[2]}
e2e_finish
