# Shared steps of the end-to-end tests and the benchmark: a real X server
# with a light window manager, the real game binary, real key presses (XTEST)
# and screenshots, and a private sound server with a null sink that can be
# recorded. Source it; everything started here is stopped again on exit.

set -euo pipefail
# A command that stops a test (set -e) says which and where, in the functions
# here too: no test ends printing nothing. Where errexit is off (conditions,
# command substitutions) a failing command is an answer, and says nothing.
set -E
e2e_on_error() { # STATUS COMMAND FILE LINE
  local calls=("${FUNCNAME[@]:1}")
  [[ $- == *e* ]] && echo "FAIL: \`$2\` failed (status $1) at ${3##*/}:$4, in ${calls[*]}" >&2
  return 0
}
trap 'e2e_on_error $? "$BASH_COMMAND" "${BASH_SOURCE[0]}" "$LINENO"' ERR
# The game runs on the X server started here, whatever the caller's shell set.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_TMP=$(mktemp -d /tmp/lumilap-e2e.XXXXXX)
E2E_PIDS=()
E2E_FAILED=0

# A sanitized game (build-asan) writes its report to its log and dies; the
# test fails then, whatever its own checks said.
e2e_sanitizer_reports() {
  grep -s -E -A30 "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$E2E_TMP"/game*.log
}

# Closes the game as a player would (Alt+F4 through the window manager), so
# that a sanitized game checks for leaks at exit; kills it if it stays.
e2e_close_game() {
  local _
  for _ in 1 2 3; do
    e2e_game_running || return 0
    # A later attempt closes the game once a message box in its way is gone.
    xdotool windowactivate --sync "$E2E_WINDOW" key --clearmodifiers alt+F4 2>/dev/null || true
    e2e_wait_for 5 e2e_game_gone && return 0
  done
  return 0
}

e2e_cleanup() {
  local pid status=$?
  # A test stopped by a failing command keeps what it saw, as a failed check does.
  if ((status != 0 && status != 77)) && [[ -z ${E2E_KEPT:-} ]]; then
    if [[ -n ${DISPLAY:-} ]]; then e2e_shot "$E2E_TMP/at-exit.png" 2>/dev/null || true; fi
    e2e_keep
  fi
  if [[ -n ${E2E_GAME_PID:-} && -n ${E2E_WINDOW:-} && -n ${DISPLAY:-} ]]; then
    e2e_close_game || true
  fi
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${E2E_PIDS[i]}
    kill "$pid" 2>/dev/null || true
    kill -CONT "$pid" 2>/dev/null || true # a frozen sound server ends once it runs again
  done
  for pid in "${E2E_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if e2e_sanitizer_reports >"$E2E_TMP/reports.txt"; then
    echo "FAIL: the sanitizers reported:"
    cat "$E2E_TMP/reports.txt"
    status=1
  fi
  rm -rf "$E2E_TMP"
  exit "$status"
}
trap e2e_cleanup EXIT

e2e_log() { echo "[$(date +%T)] $*"; }
e2e_fail() {
  echo "FAIL: $*"
  E2E_FAILED=1
}
e2e_pass() { echo "PASS: $*"; }
# Passes or fails the check named $1 by the command after it.
e2e_check() {
  local what=$1
  shift
  if "$@"; then e2e_pass "$what"; else e2e_fail "$what"; fi
}
e2e_keep() {
  echo "Screenshots and logs kept in ${E2E_KEEP:=/tmp/lumilap-e2e-failed.$$}"
  cp -r "$E2E_TMP" "$E2E_KEEP"
  E2E_KEPT=1
}
e2e_finish() {
  if [[ $E2E_FAILED -ne 0 ]]; then
    e2e_keep
    exit 1
  fi
  echo "all checks passed"
}

# Waits until a command succeeds, for at most $1 seconds.
e2e_wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Starts Xvfb on a free display and a window manager on it; exports DISPLAY
# and sets E2E_XVFB_PID. The screen is E2E_SCREEN (WIDTHxHEIGHTxDEPTH),
# 1280x800x24 unless set. The desktop is $1: openbox (the default), xfce
# (xfwm4 with xfce4-panel), metacity (GNOME's family) or none.
e2e_start_display() {
  # Xvfb picks a free display itself and writes its number once it is ready:
  # tests run side by side never race for one.
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x800x24}" -nolisten tcp -noreset \
    3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  E2E_PIDS+=($!)
  e2e_wait_for 60 grep -q '[0-9]' "$E2E_TMP/display" || { cat "$E2E_TMP/xvfb.log"; return 1; }
  export DISPLAY=":$(head -n 1 "$E2E_TMP/display")"
  e2e_wait_for 20 xdpyinfo || { cat "$E2E_TMP/xvfb.log"; return 1; }
  case ${1:-openbox} in
    none) return 0 ;;
    xfce) e2e_start_xfce ;;
    metacity)
      metacity --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
      E2E_PIDS+=($!)
      ;;
    *)
      # Without a window manager the focus falls to the root window whenever a
      # dialog closes, and the next keys are lost.
      openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
      E2E_PIDS+=($!)
      ;;
  esac
  e2e_wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK
  e2e_wait_for 20 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
  # XTEST sends a key's press and release apart: on a busy machine the
  # release can come later than the server's autorepeat delay, and one key
  # would be pressed twice. (Not for a nested compositor, which takes the
  # keys without the window manager and repeats them itself.)
  xset r off
}


# Copies the game folder (executable, sounds, clouds) to a folder of the
# test's own, so files can be removed from it; prints the copy's path.
e2e_game_copy() {
  local copy="$E2E_TMP/game"
  mkdir -p "$copy"
  cp "$LUMILAP_BIN" "$copy/"
  cp "$LUMILAP_GAME_DIR"/*.wav "$LUMILAP_GAME_DIR"/Chmury.bmp "$copy/" 2>/dev/null || true
  echo "$copy"
}

# Starts the game from folder $1 (default: the build's game folder) and
# waits for its window; sets E2E_GAME_PID and E2E_WINDOW.
e2e_start_game() {
  local folder=${1:-$(dirname "$LUMILAP_BIN")}
  "$folder/lumilap" >>"$E2E_TMP/game.log" 2>&1 &
  E2E_GAME_PID=$!
  E2E_PIDS+=("$E2E_GAME_PID")
  e2e_find_game_window
}

# The visible windows of the game's process E2E_GAME_PID, or of its child
# when that is a wrapper (strace): by _NET_WM_PID, never by the title, which
# the game changes when it has no sound.
e2e_game_windows() {
  local pid
  for pid in "$E2E_GAME_PID" $(pgrep -P "$E2E_GAME_PID"); do
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null && return 0
  done
  return 1
}

# Waits, as long as a busy machine needs (60 s at most), for the game's
# window to show, and activates it; sets E2E_WINDOW.
e2e_find_game_window() {
  e2e_wait_for 60 eval 'e2e_game_windows || e2e_game_gone' || true
  if ! e2e_game_windows >/dev/null; then
    cat "$E2E_TMP/game.log"
    if e2e_game_gone; then
      echo "FAIL: the game (process $E2E_GAME_PID) ended without showing its window"
    else
      echo "FAIL: no window of the game (process $E2E_GAME_PID) within 60 s"
    fi
    return 1
  fi
  E2E_WINDOW=$(e2e_game_windows | head -n 1)
  xdotool windowactivate --sync "$E2E_WINDOW" || true
  if ! e2e_wait_for 30 bash -c "[[ \$(xdotool getactivewindow) == $E2E_WINDOW ]]"; then
    echo "FAIL: the game's window $E2E_WINDOW is not active (active: $(xdotool getactivewindow 2>&1))"
    return 1
  fi
}

e2e_game_running() { kill -0 "$E2E_GAME_PID" 2>/dev/null; }
e2e_game_gone() { ! e2e_game_running; }

e2e_title() { xdotool getwindowname "$E2E_WINDOW"; }
e2e_title_is() { [[ $(e2e_title) == "$1" ]]; }

# Window $1 has the keyboard focus; e2e_wait_active waits 30 s at most for
# it and fails naming WHAT ($2) and the window that was active instead.
e2e_window_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }
e2e_wait_active() {
  e2e_wait_for 30 e2e_window_active "$1" && return 0
  e2e_fail "${2:-window $1} is not active: saw $(xdotool getactivewindow 2>&1)"
  return 1
}

# A popup menu of the game is mapped: the menus are the game's only
# override-redirect windows (their window type is not always a menu's).
e2e_menu_shown() {
  local window
  for window in $(e2e_game_windows); do
    xwininfo -id "$window" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}
e2e_menu_gone() { ! e2e_menu_shown; }

# Opens a menu with its access key (alt+p) and waits until it shows, for
# the keys meant for it; then presses ITEM's access key ($2), if given, and
# waits until the menu has closed. False, with a failure, if it did not.
e2e_choose_from_menu() {
  e2e_keys "$1"
  if ! e2e_wait_for 30 e2e_menu_shown; then
    e2e_fail "$1 opened no menu: saw the game's windows $(e2e_game_windows | tr '\n' ' ')" \
      "with $(xdotool getactivewindow 2>&1) active"
    return 1
  fi
  [[ -n ${2:-} ]] || return 0
  e2e_keys "$2"
  e2e_wait_for 30 e2e_menu_gone && return 0
  e2e_fail "the menu stayed open after $1 $2"
  return 1
}

# Real key presses through XTEST to the focused window.
e2e_keys() {
  local key
  for key in "$@"; do
    xdotool key --delay 60 "$key"
    sleep 0.08
  done
}

# Takes a screenshot of the whole screen into $1; further arguments are
# ImageMagick's (a -crop takes only a part).
e2e_shot() { import -display "$DISPLAY" -window root "${@:2}" "$1"; }

# Where the main window's client area stands on the screen: "X Y".
e2e_client_origin() {
  xwininfo -id "$E2E_WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# Pixel helpers (see shot.py): e2e_bbox SHOT R G B [X0 Y0 X1 Y1] prints the
# bounding box "x0 y0 x1 y1 count" of the pixels of that colour.
e2e_bbox() { python3 "$E2E_DIR/shot.py" bbox "$@"; }
e2e_pixel() { python3 "$E2E_DIR/shot.py" pixel "$@"; }

# The private sound server: one of the kind the machine has, PulseAudio or
# PipeWire (with WirePlumber and its PulseAudio server, pipewire-pulse),
# with one null sink (E2E_SINK) that can be recorded, never the user's.
# E2E_SOUND_SERVER (pulseaudio or pipewire) chooses the kind; unset, it is
# PulseAudio where it is installed, else PipeWire. A test meant for a kind
# the machine lacks is skipped. The tools here (pactl, parecord) speak
# PulseAudio's protocol to either; the game's SDL may speak PipeWire's own.
E2E_SINK=lumilap_null
E2E_SOUND_PIDS=()

# The kind's programs are all installed.
e2e_sound_installed() { # KIND
  case $1 in
    pulseaudio) command -v pulseaudio ;;
    pipewire) command -v pipewire && command -v wireplumber && command -v pipewire-pulse && command -v pw-cli ;;
    *) return 1 ;;
  esac >/dev/null
}

# Sets E2E_SOUND_SERVER to the kind to start, or skips the test (status
# 77) that asked for a kind the machine lacks.
e2e_choose_sound_server() {
  case ${E2E_SOUND_SERVER:-} in
    pulseaudio | pipewire)
      e2e_sound_installed "$E2E_SOUND_SERVER" && return 0
      echo "SKIP: $E2E_SOUND_SERVER is not installed (bash scripts/deps.sh --test)"
      exit 77
      ;;
    "")
      for E2E_SOUND_SERVER in pulseaudio pipewire; do
        e2e_sound_installed "$E2E_SOUND_SERVER" && return 0
      done
      echo "FAIL: no sound server: install pulseaudio, or pipewire, wireplumber and pipewire-pulse"
      ;;
    *) echo "FAIL: E2E_SOUND_SERVER is '$E2E_SOUND_SERVER', not pulseaudio or pipewire" ;;
  esac
  return 1
}

# Points every client started from here on (the game, pactl, parecord) at
# the private server that e2e_start_sound starts, whose socket, cookie and
# configuration stay in the test's own folder, and chooses its kind. A
# client never starts a server of its own while ours is down.
e2e_sound_environment() {
  e2e_choose_sound_server || return 1
  mkdir -m 700 -p "$E2E_TMP/runtime" "$E2E_TMP/home"
  export XDG_RUNTIME_DIR=$E2E_TMP/runtime
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
  # PipeWire's clients (SDL has a driver for it) look here before in
  # XDG_RUNTIME_DIR: a user's session server would be found there.
  export PIPEWIRE_RUNTIME_DIR=$XDG_RUNTIME_DIR PIPEWIRE_REMOTE=pipewire-0
  echo "autospawn = no" >"$E2E_TMP/client.conf"
  export PULSE_CLIENTCONFIG=$E2E_TMP/client.conf
  # SDL chooses its driver as in the game (falling back to ALSA while the
  # server is down); only where the machine has a sound card of its own,
  # which could stand in for our server, is SDL kept to PulseAudio.
  if compgen -G "/dev/snd/pcmC*" >/dev/null && [[ -z ${SDL_AUDIODRIVER:-} ]]; then
    export SDL_AUDIODRIVER=pulseaudio
  fi
}

# Starts the private server with its null sink at 22050 Hz and waits until
# it takes streams for the sink and reports them to the test (see
# e2e_cues_reached); sets E2E_SOUND_PIDS, its processes. Call again after
# e2e_stop_sound to bring the server back.
e2e_start_sound() {
  [[ ${PULSE_CLIENTCONFIG:-} == "$E2E_TMP/client.conf" ]] || e2e_sound_environment || return 1
  "e2e_start_$E2E_SOUND_SERVER" &&
    e2e_wait_for 30 e2e_sound_sink_ready &&
    e2e_watch_sound_events && return 0
  echo "FAIL: the private $E2E_SOUND_SERVER did not come up; its logs:"
  tail -n 40 "$E2E_TMP"/{pulseaudio,pipewire,wireplumber,pipewire-pulse}.log 2>/dev/null || true
  return 1
}

# Runs a program of the server in the background, its output in
# $E2E_TMP/NAME.log: with the test's folders for its home, settings and
# state, and neither the X display nor a session bus to reach.
e2e_sound_spawn() { # NAME PROGRAM [ARGS...]
  local log=$E2E_TMP/$1.log home=$E2E_TMP/home
  shift
  env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_STATE_HOME="$home/.local/state" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    "$@" >>"$log" 2>&1 &
  E2E_SOUND_PIDS+=($!)
  E2E_PIDS+=($!)
}

e2e_start_pulseaudio() {
  # As root PulseAudio warns that it is meant for users, and runs.
  e2e_sound_spawn pulseaudio pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit \
    --system=false -n --use-pid-file=no --disable-shm \
    --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=$E2E_SINK rate=22050 norewinds=1" \
    --log-target=stderr --log-level=info
}

# PipeWire, then its session manager, which links the streams to the sink,
# then its PulseAudio server; all with the machine's settings but for the
# fragments e2e_pipewire_settings writes.
e2e_start_pipewire() {
  e2e_pipewire_settings
  e2e_sound_spawn pipewire pipewire
  e2e_wait_for 20 timeout 5 pw-cli info 0 || return 1
  e2e_sound_spawn wireplumber wireplumber
  e2e_sound_spawn pipewire-pulse pipewire-pulse
}

# The private server's settings, in the folder its programs take for the
# user's: the graph runs at 22050 Hz with the null sink in it; WirePlumber
# looks for no devices (sound cards, Bluetooth, cameras) and no desktop
# services. WirePlumber 0.4 reads Lua, 0.5 (Debian 13) its own format.
e2e_pipewire_settings() {
  local config=$E2E_TMP/home/.config version
  mkdir -p "$config/pipewire/pipewire.conf.d" "$config/pipewire/pipewire-pulse.conf.d" "$config/wireplumber" \
    "$config/pulse"
  # The cookie PulseAudio keeps in its home: a client at home there (the
  # game of test_files_opened) reads it; pipewire-pulse makes none, and the
  # client would write one.
  [[ -s $config/pulse/cookie ]] || head -c 256 /dev/urandom >"$config/pulse/cookie"
  echo "context.properties = { support.dbus = false }" >"$config/pipewire/pipewire-pulse.conf.d/50-lumilap-test.conf"
  cat >"$config/pipewire/pipewire.conf.d/50-lumilap-test.conf" <<CONF
context.properties = {
    default.clock.rate = 22050
    default.clock.allowed-rates = [ 22050 ]
    module.x11.bell = false
    module.portal = false
    module.jackdbus-detect = false
    support.dbus = false
}
context.objects = [
    { factory = adapter
        args = {
            factory.name = support.null-audio-sink
            node.name = $E2E_SINK
            node.description = "Lumilap test sink"
            media.class = Audio/Sink
            audio.position = [ FL FR ]
            audio.rate = 22050
        }
    }
]
CONF
  version=$(wireplumber --version | sed -n 's/.*libwireplumber \([0-9.]*\).*/\1/p' | tail -n 1)
  if [[ $version == 0.4.* ]]; then
    mkdir -p "$config/wireplumber/main.lua.d" "$config/wireplumber/bluetooth.lua.d"
    cat >"$config/wireplumber/main.lua.d/60-lumilap-test.lua" <<'LUA'
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
-- The portal's permission store is asked on the session bus.
default_access.properties["enable-flatpak-portal"] = false
LUA
    echo "bluez_monitor.enabled = false" >"$config/wireplumber/bluetooth.lua.d/60-lumilap-test.lua"
  else
    mkdir -p "$config/wireplumber/wireplumber.conf.d"
    cat >"$config/wireplumber/wireplumber.conf.d/60-lumilap-test.conf" <<'CONF'
wireplumber.profiles = {
  main = {
    hardware.audio = disabled
    hardware.bluetooth = disabled
    hardware.video-capture = disabled
    support.dbus = disabled
    support.logind = disabled
  }
}
CONF
  fi
}

e2e_sound_answers() { timeout 5 pactl info >/dev/null 2>&1; }
# The null sink is the server's default: on PipeWire, once WirePlumber,
# which links the streams, has taken it.
e2e_sound_sink_ready() { [[ $(timeout 5 pactl get-default-sink 2>/dev/null) == "$E2E_SINK" ]]; }

# Logs the server's events from now until it stops, in sound-events.log
# (a stream made for a cue is "new" on a sink-input); waits until the log
# takes them: a client of ours coming and going shows there.
e2e_watch_sound_events() {
  local log=$E2E_TMP/sound-events.log lines
  touch "$log"
  lines=$(wc -l <"$log")
  pactl subscribe >>"$log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_for 20 e2e_sound_events_logged_past "$lines"
}
e2e_sound_events_logged_past() { # LINES
  e2e_sound_answers
  (($(wc -l <"$E2E_TMP/sound-events.log") > $1))
}

# How many streams the sound servers of this test have made for cues, by
# their events: the game closes a stream some seconds after its cue, so
# one open now tells less.
e2e_cues_reached() { grep -c "Event 'new' on sink-input" "$E2E_TMP/sound-events.log" || true; }
# A cue reached the sound server after the first MARK of them (0: any cue).
e2e_game_streams_to_server() { (($(e2e_cues_reached) > ${1:-0})); }

# Waits, as long as a busy machine needs, for a cue of the game to reach the
# sound server: the first cue loads the sound library and opens the stream.
e2e_wait_for_cue() {
  e2e_wait_for 60 e2e_game_streams_to_server && return 0
  echo "FAIL: no cue of the game reached the sound server within 60 s"
  return 1
}

# Stops the sound server, frozen or not, its processes in the reverse order
# of their start; true once it no longer answers.
e2e_stop_sound() {
  local i
  for ((i = ${#E2E_SOUND_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${E2E_SOUND_PIDS[i]}" 2>/dev/null || true
    kill -CONT "${E2E_SOUND_PIDS[i]}" 2>/dev/null || true
    wait "${E2E_SOUND_PIDS[i]}" 2>/dev/null || true
  done
  E2E_SOUND_PIDS=()
  ! e2e_sound_answers
}

# Freezes the whole server (SIGSTOP), as one that hangs; e2e_thaw_sound
# lets it run on.
e2e_freeze_sound() { kill -STOP "${E2E_SOUND_PIDS[@]}"; }
e2e_thaw_sound() { kill -CONT "${E2E_SOUND_PIDS[@]}"; }

# Records what the null sink plays into FILE (stereo, as the sink, 16 bits
# at 22050 Hz) until e2e_stop_recording; sets E2E_RECORDER_PID. True once
# sound comes in (the sink's silence counts). The recording comes in small
# blocks: PipeWire's server would otherwise send it in blocks of 1.5 s.
e2e_start_recording() {
  parecord --device="$E2E_SINK.monitor" --file-format=wav --channels=2 --rate=22050 --latency-msec=20 "$1" \
    2>>"$E2E_TMP/parecord.log" &
  E2E_RECORDER_PID=$!
  e2e_wait_for 10 e2e_recording_past "$1" 4096
}

# Waits until the recording ($1) has taken in $2 seconds more sound
# (silence counts: the sink plays on) than it holds now, for a cue just
# played to reach it; 30 s at most.
e2e_wait_recorded() {
  local bytes
  bytes=$(awk -v s="$2" 'BEGIN { printf "%d", s * 22050 * 4 }') # stereo, 16 bits
  e2e_wait_for 30 e2e_recording_past "$1" $(($(stat -c %s "$1" 2>/dev/null || echo 0) + bytes)) && return 0
  e2e_fail "the recording did not take in $2 s more: saw $(stat -c %s "$1" 2>&1) bytes"
  return 1
}
e2e_recording_past() { (($(stat -c %s "$1" 2>/dev/null || echo 0) >= $2)); }

# Waits until the recording ($1) holds $2 seconds from its first sound on:
# a cue that long has played through, however late a busy machine began it;
# 30 s at most.
e2e_wait_recorded_from_sound() {
  e2e_wait_for 30 e2e_recorded_from_sound "$1" "$2" && return 0
  e2e_fail "the recording did not hold $2 s from its first sound on within 30 s"
  return 1
}
e2e_recorded_from_sound() {
  local length
  # The header of a recording under way tells no length yet.
  length=$(sox --ignore-length "$1" -n channels 1 silence 1 0.01 1% stat 2>&1 | awk '/^Length/ { print $3 }')
  awk -v l="${length:-0}" -v s="$2" 'BEGIN { exit !(l >= s) }'
}

e2e_stop_recording() {
  kill -INT "$E2E_RECORDER_PID" 2>/dev/null || true # parecord completes the header on SIGINT
  wait "$E2E_RECORDER_PID" 2>/dev/null || true
  E2E_RECORDER_PID=
}

# "LENGTH RMS" of the sound in a WAV, its channels averaged (as PulseAudio
# mixes them down; PipeWire adds them at -3 dB), once the silence around it
# is cut off.
e2e_sound_measure() {
  sox "$1" -n channels 1 silence 1 0.01 1% reverse silence 1 0.01 1% reverse stat 2>&1 |
    awk '/^Length/ { l = $3 } /^RMS +amplitude/ { r = $3 }
         END { print (l == "" ? 0 : l), (r == "" ? 0 : r) }'
}

# Where the bottom panel stands on the screen: "X Y" of its top-left corner.
e2e_panel_origin() {
  xwininfo -id "$E2E_WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Height:/ {h=$2} END {print x, y + h - 59}'
}

# How many pixels of the clock's bar (80,16 in the panel, 297 x 9) are
# filled, in a fresh screenshot.
e2e_clock_pixels() {
  local shot=$E2E_TMP/clock.png px py
  e2e_shot "$shot"
  read -r px py < <(e2e_panel_origin)
  python3 "$E2E_DIR/shot.py" differ "$shot" $((px + 381)) $((py + 8)) \
    $((px + 82)) $((py + 18)) $((px + 80 + 294)) $((py + 16 + 6)) 2>/dev/null || echo 0
}

# Presses KEY until the red vehicle shows on the board, for at most five
# tries: the main window's activation, which wipes the board, may still be on
# its way when the first key arrives. True once the vehicle shows.
e2e_vehicle_answers() {
  local key=${1:-Right} try shot=$E2E_TMP/answer.png
  for try in 1 2 3 4 5; do
    e2e_keys "$key"
    e2e_wait_for 6 e2e_vehicle_shows "$shot" && return 0
  done
  return 1
}
e2e_vehicle_shows() { e2e_shot "$1" && [[ $(e2e_bbox "$1" 255 0 0) != none ]]; }

# The left edge of the red vehicle on the screen, or "none".
e2e_vehicle_left() {
  local shot=$E2E_TMP/vehicle.png
  e2e_shot "$shot"
  e2e_bbox "$shot" 255 0 0 | cut -d' ' -f1
}
e2e_vehicle_left_is_not() { [[ $(e2e_vehicle_left) != "$1" ]]; }

# The most gold pixels where the star stands at start (330,125 on the board,
# which begins just below the menu bar) over one blink of the star: its
# three frames of 300 ms each, so that no single frame decides.
e2e_start_star_brightest() {
  local ox oy shots=() i
  read -r ox oy < <(e2e_client_origin)
  for ((i = 0; i < 12; i++)); do
    shots+=("$E2E_TMP/star.$i.ppm")
    e2e_shot "${shots[i]}" -crop 31x61+$((ox + 325))+$((oy + 125)) +repage -depth 8
    sleep 0.05
  done
  python3 "$E2E_DIR/shot.py" mostgold "${shots[@]}"
}

# Waits up to 15 s until the star has been taken: it has left its start
# place (fewer than a quarter of the $1 gold pixels it showed there, over a
# whole blink), or the count of stars collected has changed since the drive
# began (the next star is drawn anywhere, its old place too); prints the last
# gold count. The game may still be busy with the keys or the star's cue.
e2e_wait_star_left_start() {
  local left=0
  e2e_wait_for 15 e2e_star_taken "$(($1 / 4))" && left=1
  echo "$E2E_STAR_GOLD"
  ((left))
}
e2e_star_taken() {
  E2E_STAR_GOLD=$(e2e_start_star_brightest)
  ((E2E_STAR_GOLD < $1)) || ! cmp -s "$E2E_TMP/count-at-drive.ppm" <(e2e_count_shot)
}
# The count of stars collected (32 x 26 at 520,16 in the panel), as a
# picture on standard output, to compare.
e2e_count_shot() {
  local px py
  read -r px py < <(e2e_panel_origin)
  e2e_shot ppm:- -crop 32x26+$((px + 520))+$((py + 16)) +repage -depth 8
}

# Drives the vehicle from its start at 15,15 onto the star's start place:
# 31 steps right to 325, then 10 down to 115, inside the star's hit window.
e2e_drive_onto_start_star() {
  local keys=() i
  e2e_count_shot >"$E2E_TMP/count-at-drive.ppm"
  for ((i = 0; i < 31; i++)); do keys+=(Right); done
  for ((i = 0; i < 10; i++)); do keys+=(Down); done
  xdotool key --delay 25 "${keys[@]}"
  sleep "${1:-0.5}"
}

# Xfce's window manager and panel (Debian's defaults: a panel at the top, a
# dock at the bottom that hides itself), on a session bus and settings of
# their own; waits until the panel has taken its strip off the work area.
e2e_start_xfce() {
  mkdir -p -m 700 "$E2E_TMP/xfce"
  export XDG_CONFIG_HOME=$E2E_TMP/xfce/config XDG_CACHE_HOME=$E2E_TMP/xfce/cache
  dbus-daemon --session --fork --print-pid=1 --address="unix:path=$E2E_TMP/xfce/bus" \
    >"$E2E_TMP/xfce/bus.pid"
  E2E_PIDS+=("$(cat "$E2E_TMP/xfce/bus.pid")")
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_TMP/xfce/bus
  xfwm4 --compositor=off --sm-client-disable >"$E2E_TMP/xfwm4.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_for 20 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
  xfce4-panel --sm-client-disable >"$E2E_TMP/xfce4-panel.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_for 30 bash -c '(( $(e2e_work_area | cut -d" " -f2) > 0 ))' ||
    { cat "$E2E_TMP/xfce4-panel.log"; return 1; }
}

# The desktop's work area: "X Y WIDTH HEIGHT".
e2e_work_area() { xprop -root _NET_WORKAREA | awk -F'= ' '{split($2, a, ", "); print a[1], a[2], a[3], a[4]}'; }
export -f e2e_work_area

# Where window $1 stands with its window manager's frame: "X Y WIDTH HEIGHT".
e2e_frame_geometry() {
  local left right top bottom
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
    awk -F'= ' '{gsub(",", ""); print $2}')
  xwininfo -id "$1" | awk -v l="${left:-0}" -v r="${right:-0}" -v t="${top:-0}" -v b="${bottom:-0}" \
    '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
     END {print x - l, y - t, w + l + r, h + t + b}'
}

# The id of the shown window of exactly that title, if any (a box, a dialog).
e2e_box_visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
export -f e2e_box_visible

# A test display with weston on it, or the test skipped (status 77) where
# weston does not start.
e2e_start_weston_or_skip() {
  e2e_start_display none
  e2e_start_weston && return 0
  cat "$E2E_TMP/weston.log"
  echo "SKIP: weston does not start here"
  exit 77
}

# Whether weston last gave the keyboard to that window of the game, read from
# the game's WAYLAND_DEBUG=client log: a title, or "main" for the main window.
e2e_wayland_keyboard_on() { # LOG WHO
  [[ $(python3 "$E2E_DIR/wayland_windows.py" keyboard "$1") == "$2" ]]
}
# Moves the pointer to X Y, which must be on the game's main window, and
# waits until weston has seen it there (the pointer's entering in the log);
# false, with a failure, if it has not: a click then would land elsewhere.
# Weston's X11 backend moves its pointer by the X pointer's steps from where
# it last saw it, and when it missed the X pointer's entering its window its
# pointer stays at its 0,0 (where a click starts the panel's terminal) while
# the X pointer stands elsewhere. Both meet at the top left corner, where
# weston keeps its pointer: the move goes through it.
e2e_wayland_pointer_to_main() { # LOG X Y
  local _
  for _ in 1 2 3; do
    xdotool mousemove 0 0 mousemove "$2" "$3"
    e2e_wait_for 10 e2e_wayland_pointer_on "$1" main && return 0
  done
  e2e_fail "weston does not put the pointer on the main window: it is on" \
    "$(python3 "$E2E_DIR/wayland_windows.py" pointer "$1")"
  return 1
}
e2e_wayland_pointer_on() { [[ $(python3 "$E2E_DIR/wayland_windows.py" pointer "$1") == "$2" ]]; }
# A menu's access key, then its item's. The access key is held until the
# game has asked for the menu's popup: Qt asks with the serial of the last
# key event it has read, and weston refuses a popup asked for with a key's
# release, which a busy game may read before it opens the menu.
e2e_wayland_menu() { # LOG ACCESS-KEY ITEM-KEY
  local asked answered
  asked=$(e2e_wayland_count "$1" '-> xdg_surface[@#][0-9]+\.get_popup')
  answered=$(e2e_wayland_count "$1" '^\[[^]]*\] (\{[^}]*\} )?xdg_popup[@#][0-9]+\.(configure|popup_done)')
  xdotool keydown "$2"
  e2e_wait_for 30 bash -c "(( \$(e2e_wayland_count '$1' '-> xdg_surface[@#][0-9]+\.get_popup') > $asked ))" || true
  xdotool keyup "$2"
  e2e_wait_for 30 bash -c "(( \$(e2e_wayland_count '$1' '^\[[^]]*\] (\{[^}]*\} )?xdg_popup[@#][0-9]+\.(configure|popup_done)') > $answered ))" || true
  e2e_keys "$3"
}
e2e_wayland_count() { grep -c -E -- "$2" "$1" || true; } # LOG REGEX: lines that match
export -f e2e_wayland_keyboard_on e2e_wayland_pointer_on e2e_wayland_menu e2e_wayland_count

# Starts weston, the reference Wayland compositor, as a window of the X
# server started before (its X11 backend, so that xdotool's input reaches
# it), on a socket of its own; exports WAYLAND_DISPLAY. Fails if weston does
# not come up.
e2e_start_weston() {
  local size=${E2E_SCREEN:-1280x800x24}
  mkdir -p -m 700 "$E2E_TMP/runtime"
  export XDG_RUNTIME_DIR=$E2E_TMP/runtime WAYLAND_DISPLAY=wayland-lumilap
  # No key repeat (the client repeats a key held past the delay, and on a
  # busy machine a key's release can come that late), as on the X server.
  printf '[keyboard]\nrepeat-rate=0\n' >"$E2E_TMP/weston.ini"
  weston --backend=x11-backend.so --socket="$WAYLAND_DISPLAY" --config="$E2E_TMP/weston.ini" --idle-time=0 \
    --width="$(echo "$size" | cut -dx -f1)" --height="$(echo "$size" | cut -dx -f2)" \
    >"$E2E_TMP/weston.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_wait_for 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" &&
    e2e_wait_for 20 grep -q "launching '.*weston-desktop-shell'" "$E2E_TMP/weston.log"
}
