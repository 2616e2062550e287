#!/usr/bin/env bash
# Measures the game's start-up, memory, idle cost (without and with a sound
# server), the delay of a cue and the cost of a key, a clock tick and a
# background reset, and prints one table, then the figures with a sound
# server in another, a column for each kind installed (PulseAudio, PipeWire).
# Every figure is a median over several runs; each ratio compares runs made
# side by side here.
#
#   bash scripts/bench.sh                 # builds into build-bench; about 18 minutes
#   BENCH_QUICK=1 bash scripts/bench.sh   # fewer and shorter runs; about 4 minutes
#   BENCH_DETAILS=1 ...                   # also the paint areas per widget
#   BENCH_BUILD_DIR=dir BENCH_NO_BUILD=1  # measure a build made elsewhere
#
# Start-up, memory and idle cost run the real binary on a private Xvfb
# (1920 x 1080) with openbox, against an empty Qt window built beside it
# (bench/empty_window.cpp), and then with each private sound server the
# tests start (tests/e2e/lib.sh) and its null sink, whose monitor times the
# cues (bench/cue_delay.cpp); the per-event figures run the game's windows in
# process under the offscreen platform on a 1920 x 1080 board, the keys also
# under callgrind. Needs what scripts/deps.sh --test installs, and valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BENCH_BUILD_DIR:-$ROOT/build-bench}

if [[ -n ${BENCH_QUICK:-} ]]; then
  START_RUNS=5 MEMORY_RUNS=2 IDLE_RUNS=1 IDLE_SECONDS=15 EVENT_RUNS=1 EVENT_CALLS=50 CUE_ROUNDS=3
else
  START_RUNS=11 MEMORY_RUNS=5 IDLE_RUNS=3 IDLE_SECONDS=60 EVENT_RUNS=3 EVENT_CALLS=200 CUE_ROUNDS=7
fi
# With a sound server, idle counts from SOUND_SETTLE s after the window shows:
# the smiley's cues (the vehicle starts on it) end within some 6 s, and their
# device closes 5 s after the last one. A cue after a silence comes
# CUE_SILENCE s after the previous one.
SOUND_SETTLE=20
CUE_SILENCE=8
CALLGRIND_KEYS=200
HOLD_SECONDS=10

for tool in Xvfb openbox xdpyinfo xprop valgrind callgrind_annotate pactl parec; do
  command -v "$tool" >/dev/null || {
    echo "bench: $tool is missing (bash scripts/deps.sh --test; apt-get install valgrind)" >&2
    exit 1
  }
done

if [[ -z ${BENCH_NO_BUILD:-} ]]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMILAP_BENCH=ON >/dev/null
  cmake --build "$BUILD" -j2 \
    --target lumilap lumilap_bench empty_window launch_probe startup_steps cue_delay >/dev/null
fi
GAME=$BUILD/bin/lumilap
EMPTY=$BUILD/bench/empty_window
PROBE=$BUILD/bench/launch_probe
INPROCESS=$BUILD/bench/lumilap_bench
STEPS=$BUILD/bench/startup_steps
CUE_DELAY=$BUILD/bench/cue_delay

# The private X server, its window manager and the clean-up on exit are
# the end-to-end tests' own.
source "$ROOT/tests/e2e/lib.sh"
TMP=$E2E_TMP

# Median of the numbers on stdin.
median() {
  sort -g | awk '{v[NR] = $1}
    END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
# The values of key $1 in the "key=value" lines on stdin.
field() { grep -o "\b$1=[^ ]*" | cut -d= -f2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

# ---- A private X server with a window manager ----
E2E_SCREEN=1920x1080x24 e2e_start_display
XVFB_PID=$E2E_XVFB_PID
export LC_ALL=C.UTF-8
# No sound server here: SDL's "dummy" driver, which the game treats as none.
export SDL_AUDIODRIVER=dummy
mkdir -m 700 "$TMP/runtime"
export XDG_RUNTIME_DIR=$TMP/runtime
# The programs' own messages go to a log, shown if a probe fails.
probe() { "$PROBE" "$@" 2>>"$TMP/programs.log" || { cat "$TMP/programs.log" >&2; return 1; }; }

# The game and, as floors, the empty window alone, with a label (fonts
# loaded), with a label filling the work area like the game's window, and
# that with a menu bar as the game's has.
names=(game empty text fill menu)
titles=(Lumilap Empty "Empty text" "Empty text fill" "Empty text fill menu")
commands=("$GAME" "$EMPTY" "$EMPTY --text" "$EMPTY --text --fill" "$EMPTY --text --fill --menu")

echo "Start-up: $START_RUNS runs of each program in turn, after one unmeasured round" >&2
for ((round = -1; round < START_RUNS; round++)); do
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086  # the command's words
    probe "${titles[i]}" ${commands[i]} >>"$TMP/start.${names[i]}"
  done
done
declare -A start_ms start_cpu
for name in "${names[@]}"; do
  tail -n "$START_RUNS" "$TMP/start.$name" >"$TMP/start.$name.measured"
  start_ms[$name]=$(field map_ms <"$TMP/start.$name.measured" | median)
  start_cpu[$name]=$(field cpu_ms <"$TMP/start.$name.measured" | median)
done

echo "Memory: $MEMORY_RUNS runs of the five programs side by side, ${HOLD_SECONDS} s shown" >&2
for ((run = 0; run < MEMORY_RUNS; run++)); do
  probes=()
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086
    probe --hold "$HOLD_SECONDS" "${titles[i]}" ${commands[i]} >>"$TMP/memory.${names[i]}" &
    probes+=($!)
  done
  wait "${probes[@]}"
done
declare -A memory_kb
for name in "${names[@]}"; do
  memory_kb[$name]=$(field hwm_kb <"$TMP/memory.$name" | median)
done

echo "Idle: $IDLE_RUNS runs of $IDLE_SECONDS s without input" >&2
for ((run = 0; run < IDLE_RUNS; run++)); do
  probe --settle 5 --idle "$IDLE_SECONDS" --xpid "$XVFB_PID" Lumilap "$GAME" >>"$TMP/idle.game"
done
idle_game=$(field cpu_pct <"$TMP/idle.game" | median)
idle_x=$(field x_cpu_pct <"$TMP/idle.game" | median)
idle_wakeups=$(field wakeups_per_s <"$TMP/idle.game" | median)

# ---- The same with each sound server: the game's own driver, a null sink ----
sound_kinds=()
for kind in pulseaudio pipewire; do
  if e2e_sound_installed "$kind"; then sound_kinds+=("$kind"); fi
done
if ((${#sound_kinds[@]} == 0)); then
  echo "bench: no sound server (bash scripts/deps.sh --test)" >&2
  exit 1
fi
unset SDL_AUDIODRIVER
declare -A sound_game sound_server sound_wakeups sound_server_wakeups cues cues_prepared
for kind in "${sound_kinds[@]}"; do
  E2E_SOUND_SERVER=$kind
  e2e_start_sound
  # As a desktop's server does, it suspends a sink nobody plays to (after 5 s);
  # PulseAudio's bare null sink would cost it some 0.2 % of a core for ever.
  # (WirePlumber suspends idle sinks itself.)
  if [[ $kind == pulseaudio ]]; then pactl load-module module-suspend-on-idle >/dev/null; fi
  server_pids=()
  for pid in "${E2E_SOUND_PIDS[@]}"; do server_pids+=(--serverpid "$pid"); done
  echo "Idle with $kind: $IDLE_RUNS runs of $IDLE_SECONDS s from ${SOUND_SETTLE} s on" >&2
  for ((run = 0; run < IDLE_RUNS; run++)); do
    probe --settle "$SOUND_SETTLE" --idle "$IDLE_SECONDS" "${server_pids[@]}" Lumilap "$GAME" \
      >>"$TMP/idle.$kind"
  done
  sound_game[$kind]=$(field cpu_pct <"$TMP/idle.$kind" | median)
  sound_server[$kind]=$(field server_cpu_pct <"$TMP/idle.$kind" | median)
  sound_wakeups[$kind]=$(field wakeups_per_s <"$TMP/idle.$kind" | median)
  sound_server_wakeups[$kind]=$(field server_wakeups_per_s <"$TMP/idle.$kind" | median)
  echo "Cues with $kind: the first, then $CUE_ROUNDS after ${CUE_SILENCE} s of silence and $CUE_ROUNDS right after a cue" >&2
  "$CUE_DELAY" "$E2E_SINK" "$(dirname "$GAME")/Star.wav" "$CUE_ROUNDS" "$CUE_SILENCE" \
    >"$TMP/cues.$kind" 2>>"$TMP/programs.log" || { cat "$TMP/programs.log" >&2; exit 1; }
  cues[$kind]="$(field first_ms <"$TMP/cues.$kind"); $(field silence_ms <"$TMP/cues.$kind"); $(field busy_ms <"$TMP/cues.$kind")"
  # The first cue as the game plays it: SDL loaded ahead, from the first paint.
  for ((run = 0; run < CUE_ROUNDS; run++)); do
    "$CUE_DELAY" "$E2E_SINK" "$(dirname "$GAME")/Star.wav" 0 0 --prepared \
      >>"$TMP/cues.prepared.$kind" 2>>"$TMP/programs.log" || { cat "$TMP/programs.log" >&2; exit 1; }
  done
  cues_prepared[$kind]=$(field prepared_ms <"$TMP/cues.prepared.$kind" | median)
  e2e_stop_sound || true
done
export SDL_AUDIODRIVER=dummy

# Instructions from the start to the end of the window's first paint, which
# is the whole window at its final size (the game fills the work area at its
# first expose, before it paints). Under valgrind the game's first clock
# tick, 600 ms after start, comes before that paint, and with its first cue
# SDL loads on the sound thread; in a real start both come long after the
# first frame, so SDL's loading is taken out.
first_frame_instructions() { # NAME PROGRAM [ARGS...]
  local out=$TMP/firstframe.$1 pid sdl
  shift
  valgrind --tool=callgrind --dump-after='QWidgetRepaintManager::paintAndFlush*' \
    --callgrind-out-file="$out" "$@" >/dev/null 2>>"$TMP/callgrind.log" &
  pid=$!
  e2e_wait_for 600 test -s "$out.1" || echo "bench: no first paint of $1" >&2
  # TERM: a job started in the background by a script ignores INT.
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sdl=$(callgrind_annotate --inclusive=yes "$out.1" 2>/dev/null |
    awk '/SdlLibrary::load\(\) \[/ {gsub(",", "", $1); print $1; exit}')
  awk -v sdl="${sdl:-0}" '/^summary:/ {print $2 - sdl; exit}' "$out.1"
}
echo "Instructions to the first frame: the game and the floor with a menu bar, under callgrind" >&2
first_frame_game=$(first_frame_instructions game "$GAME")
first_frame_floor=$(first_frame_instructions floor $EMPTY --text --fill --menu)

echo "Start-up steps: 5 runs, and the floor with a menu bar to its first paint" >&2
for ((run = 0; run < 5; run++)); do
  "$STEPS" 2>/dev/null >>"$TMP/steps"
  $EMPTY --text --fill --menu --report-paint 2>/dev/null >>"$TMP/floorpaint"
done

# ---- In process, offscreen, 1920 x 1080 board ----
in_process() { QT_QPA_PLATFORM=offscreen "$INPROCESS" "$@" 2>/dev/null; }
echo "Events: $EVENT_RUNS runs of $EVENT_CALLS calls each; keys under callgrind" >&2
: >"$TMP/events"
for ((run = 0; run < EVENT_RUNS; run++)); do
  {
    in_process keys "$EVENT_CALLS"
    in_process tick "$EVENT_CALLS"
    in_process reset "$EVENT_CALLS"
  } >>"$TMP/events"
done
in_process idle 10 >"$TMP/idle.offscreen"
event() { field "$1" <"$TMP/events" | median; }
board=$(field board <"$TMP/events" | head -n 1)
board_px=$(awk -v b="$board" 'BEGIN {split(b, s, "x"); print s[1] * s[2]}')
share() { awk -v a="$1" -v b="$board_px" 'BEGIN {printf "%.4f", a / b}'; }

# Instructions per key, from callgrind's inclusive costs: everything; the
# key handler with the drawing it does; the repaint that follows.
for shape in keys squarekeys; do
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --instr-atstart=no \
    --callgrind-out-file="$TMP/callgrind.$shape" "$INPROCESS" "$shape" "$CALLGRIND_KEYS" \
    >/dev/null 2>>"$TMP/callgrind.log"
  callgrind_annotate --inclusive=yes "$TMP/callgrind.$shape" >"$TMP/inclusive.$shape" 2>/dev/null
done
per_key() {
  awk -v n="$CALLGRIND_KEYS" -v pattern="$2" \
    '$0 ~ pattern {gsub(",", "", $1); print int($1 / n); exit}' "$TMP/inclusive.$1"
}

# ---- The table ----
# Pads by characters, not bytes: the labels hold "≤" and "µ".
pad() { printf '%s%*s' "$1" $(($2 - ${#1})) ''; }
row() { echo "| $(pad "$1" 62) | $(pad "$2" 16) | $(pad "$3" 15) |"; }
step() { field "$1" <"$TMP/steps" | cut -d/ -f"$2" | median; }

echo
echo "Lumilap $(git -C "$ROOT" describe --always --dirty 2>/dev/null || echo '?'), $(date +%F)," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
row "Figure (median)" "Measured" "Goal"
row "---" "---:" "---"
row "Start-up to window mapped: lumilap (ms)" "${start_ms[game]}" ""
row "Start-up to window mapped: empty Qt window (ms)" "${start_ms[empty]}" ""
row "Start-up ratio lumilap / empty" "$(ratio "${start_ms[game]}" "${start_ms[empty]}")" "≤ 1.10"
row "  floor with a label; with a label, filling the screen (ms)" "${start_ms[text]}; ${start_ms[fill]}" ""
row "  ratio lumilap / empty with a label, filling the screen" "$(ratio "${start_ms[game]}" "${start_ms[fill]}")" ""
row "  CPU used until mapped: lumilap; empty (ms)" "${start_cpu[game]}; ${start_cpu[empty]}" ""
row "  floor with a menu bar: start-up; CPU until mapped (ms)" \
  "${start_ms[menu]}; ${start_cpu[menu]}" ""
row "  CPU ratio lumilap / floor with a menu bar" "$(ratio "${start_cpu[game]}" "${start_cpu[menu]}")" "≤ 1.15"
floor_paint_cpu=$(field first_paint <"$TMP/floorpaint" | cut -d/ -f2 | median)
row "CPU to the end of the first paint: lumilap; floor w. menu (ms)" \
  "$(step first_paint 2); $floor_paint_cpu" ""
row "  ratio lumilap / floor with a menu bar" "$(ratio "$(step first_paint 2)" "$floor_paint_cpu")" "≤ 1.15"
row "Instructions to the first frame: lumilap; floor w. menu (M)" \
  "$(awk -v a="$first_frame_game" -v b="$first_frame_floor" 'BEGIN {printf "%.1f; %.1f", a / 1e6, b / 1e6}')" ""
row "  ratio lumilap / floor with a menu bar" "$(ratio "$first_frame_game" "$first_frame_floor")" "≤ 1.25"
row "Peak RSS after ${HOLD_SECONDS} s: lumilap (MiB)" "$(mib "${memory_kb[game]}")" ""
row "Peak RSS after ${HOLD_SECONDS} s: empty Qt window (MiB)" "$(mib "${memory_kb[empty]}")" ""
row "Peak RSS ratio lumilap / empty" "$(ratio "${memory_kb[game]}" "${memory_kb[empty]}")" "≤ 1.25"
row "  floor with a label; with a label, filling the screen (MiB)" "$(mib "${memory_kb[text]}"); $(mib "${memory_kb[fill]}")" ""
row "  ratio lumilap / empty with a label, filling the screen" "$(ratio "${memory_kb[game]}" "${memory_kb[fill]}")" ""
row "  floor with a menu bar (MiB); ratio lumilap / that floor" \
  "$(mib "${memory_kb[menu]}"); $(ratio "${memory_kb[game]}" "${memory_kb[menu]}")" "≤ 1.15"
row "Idle CPU over ${IDLE_SECONDS} s, lumilap (% of a core)" "$idle_game" "≤ 0.5"
row "  X server meanwhile (% of a core)" "$idle_x" ""
row "  wake-ups of lumilap per second" "$idle_wakeups" ""
row "  area painted per second, all widgets (px; board $board)" "$(field idle_per_s_px <"$TMP/idle.offscreen")" "own rectangles"
row "Clock: mean tick (ms); a round from a full clock (s)" "$(field tick_ms <"$TMP/idle.offscreen"); $(field round_s <"$TMP/idle.offscreen")" "600; 71.4"
row "Key: instructions in the handler FormKeyDown, round vehicle" "$(per_key keys ':TForm1::FormKeyDown\\(')" "≤ 100000"
row "Key: instructions in the handler, square vehicle" "$(per_key squarekeys ':TForm1::FormKeyDown\\(')" "≤ 100000"
row "Key: instructions in Qt's repaint of the dirty rectangles" "$(per_key keys ':QWidgetPrivate::syncBackingStore\\(\\) ')" ""
row "Key: instructions per key in all" "$(per_key keys 'PROGRAM TOTALS')" ""
row "Key: CPU per key with its repaint (µs)" "$(event key_us)" ""
row "Key: area painted per key (px; share of the board)" "$(event key_px) ($(share "$(event key_px)"))" "no full board"
row "Tick from half the goal, after 10 keys: CPU (µs)" "$(event tick_trail_us)" "≤ 5000"
row "  area painted (px)" "$(event tick_trail_px)" ""
row "Tick from half the goal, nothing drawn: CPU (µs)" "$(event tick_clean_us)" "≤ 5000"
row "  area painted (px)" "$(event tick_clean_px)" ""
row "Tick from half the goal, new cloud file each time: CPU (µs)" "$(event tick_newfile_us)" ""
row "Tick from half the goal, 36 MB cloud file: CPU (µs)" "$(event tick_largefile_us)" ""
row "Background reset (night sky), after 10 keys: CPU (µs)" "$(event reset_trail_us)" ""
row "  area painted (px)" "$(event reset_trail_px)" ""
row "Background reset (night sky), nothing drawn: CPU (µs)" "$(event reset_clean_us)" ""
row "  area painted (px)" "$(event reset_clean_px)" ""

# With a sound server: a column for each kind, "-" where it is not installed.
server_version() { # KIND: the column's head
  case $1 in
    pulseaudio) echo "PulseAudio $(pulseaudio --version 2>/dev/null | awk '{print $2}')" ;;
    pipewire) echo "PipeWire $(pipewire --version 2>/dev/null | sed -n 's/.*libpipewire //p' | tail -n 1)" ;;
  esac
}
sound_row() { # LABEL ARRAY GOAL
  local -n figures=$2
  echo "| $(pad "$1" 62) | $(pad "${figures[pulseaudio]:--}" 18) | $(pad "${figures[pipewire]:--}" 18) |" \
    "$(pad "$3" 15) |"
}
declare -A idle_both wakeups_both
for kind in "${sound_kinds[@]}"; do
  idle_both[$kind]="${sound_game[$kind]}; ${sound_server[$kind]}"
  wakeups_both[$kind]="${sound_wakeups[$kind]}; ${sound_server_wakeups[$kind]}"
done
declare -A sound_header=([pulseaudio]="$(server_version pulseaudio)" [pipewire]="$(server_version pipewire)")
echo
echo "With a private sound server and its null sink (the server: all its processes)"
sound_row "Figure (median)" sound_header "Goal"
echo "| --- | ---: | ---: | --- |"
sound_row "Idle CPU over ${IDLE_SECONDS} s: lumilap; server (% of a core)" idle_both "≤ 0.5 together"
sound_row "  wake-ups per second: lumilap; server" wakeups_both "lumilap ≤ 20"
sound_row "Cue to the sink: first; after a silence; after a cue (ms)" cues ""
sound_row "  the first cue with SDL loaded from the first paint (ms)" cues_prepared ""

echo
echo "Start-up of lumilap step by step (ms since main(); CPU ms of the process so far):"
for name in main application Form1 AboutBox OpcjeForm OpisForm FormReklama shown first_paint; do
  printf '  %-12s %8s %8s\n' "$name" "$(step "$name" 1)" "$(step "$name" 2)"
done

if [[ -n ${BENCH_DETAILS:-} ]]; then
  echo
  echo "Area handed to paint events per widget (px per call; idle: per second):"
  grep -h "_px_" "$TMP/events" "$TMP/idle.offscreen" | sort -u | sed 's/^/  /'
fi
