#!/usr/bin/env bash
# A star's cue file of 63 MB dated in the future (copied from a machine
# whose clock runs ahead): the key that takes the star is answered about as
# fast as a key that only moves the vehicle, and the title tells that the
# cue is not one. The real game in Xvfb with a private PulseAudio and its
# null sink.
source "$(dirname "$0")/lib.sh"

NOTICE="Program żle zainstalowany !, w katalogu gry nie  ma plików *.wav - dźwięk wyłączony"
SERVER_WAIT_MS=400 # the longest the game may wait for the sound server at a cue

# The red vehicle covers the window's pixels around X+3,Y+3 (its fill
# begins at X,Y).
red_at() { # X Y
  local ox oy
  read -r ox oy < <(e2e_client_origin)
  [[ $(import -display "$DISPLAY" -window root -crop "3x3+$((ox + $1 + 2))+$((oy + $2 + 2))" \
    +repage -depth 8 rgb:- | od -An -tx1 -v | tr -d ' \n') == "$(printf 'ff0000%.0s' {1..9})" ]]
}

# Where the red vehicle near board place X,Y stands in the window: "X Y".
vehicle_near() { # X Y
  local shot=$E2E_TMP/near.png ox oy
  e2e_shot "$shot"
  read -r ox oy < <(e2e_client_origin)
  e2e_bbox "$shot" 255 0 0 $((ox + $1 - 20)) $((oy + $2 - 20)) $((ox + $1 + 40)) $((oy + $2 + 80)) |
    awk -v ox="$ox" -v oy="$oy" '$1 != "none" { print $1 - ox, $2 - oy }'
}
vehicle_stands() { [[ $(vehicle_near "$1" "$2") == "$3" ]]; } # X Y "WHERE"
# The keys sent are done with: the vehicle near X,Y stands where it stood at
# the last look; LAST_SEEN tells where.
LAST_SEEN=
vehicle_still() { # X Y
  local now
  now=$(vehicle_near "$1" "$2")
  [[ -n $now && $now == "$LAST_SEEN" ]] || { LAST_SEEN=$now && false; }
}

# Presses the keys given, one right after the other; prints the
# milliseconds until the vehicle shows at X,Y in the window (at most 10 s).
# The window answers the second key only once it has done with the first.
answer_ms() { # X Y KEY...
  local started now
  started=$(date +%s%N)
  xdotool key "${@:3}"
  while now=$(date +%s%N) && ((now - started < 10000000000)); do
    red_at "$1" "$2" && break
  done
  echo $(((now - started) / 1000000))
}

title_is() { [[ $(e2e_title) == "$1" ]]; }
within_the_servers_wait() { # STAR_MS NORMAL_MS
  (($1 - $2 < SERVER_WAIT_MS))
}

e2e_start_display
e2e_start_sound
game=$(e2e_game_copy)
# A valid WAV: 63 MB of silence at 44100 Hz, 16-bit stereo.
data_bytes=$((63 * 1024 * 1024 - 44))
python3 -c 'import struct, sys
n = int(sys.argv[1])
sys.stdout.buffer.write(b"RIFF" + struct.pack("<I", 36 + n) + b"WAVEfmt " +
    struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + b"data" + struct.pack("<I", n))' \
  "$data_bytes" >"$game/Star.wav"
truncate -s $((data_bytes + 44)) "$game/Star.wav"
touch -d 2035-06-01 "$game/Star.wav"
e2e_start_game "$game"
e2e_vehicle_answers Down # from 15,15 to 15,25

# On to 325,105, just above the star's window. There Left and Down only
# move the vehicle; Down takes the star, and the key after it waits for that.
rights=()
for ((i = 0; i < 31; i++)); do rights+=(Right); done
xdotool key --delay 25 "${rights[@]}" Down Down Down Down Down Down Down Down
e2e_wait_for 10 vehicle_still 325 105
read -r x y <<<"$LAST_SEEN"
normal=$(answer_ms $((x - 10)) $((y + 10)) Left Down)
xdotool key Up Right
e2e_check "the vehicle is back at 325,105" e2e_wait_for 5 vehicle_stands 325 105 "$x $y"
star=$(answer_ms $((x + 10)) $((y + 10)) Down Right)
e2e_log "two keys that move the vehicle: $normal ms; the key that takes the first star and one more: $star ms"
e2e_check "the key after the first star's is answered within ${SERVER_WAIT_MS} ms of one after a normal key ($star ms, $normal ms)" \
  within_the_servers_wait "$star" "$normal"
e2e_check "the title tells the cue is not one ($(e2e_title))" e2e_wait_for 5 title_is "$NOTICE"

e2e_check "the game still runs" e2e_game_running
e2e_finish
