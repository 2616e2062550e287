#!/usr/bin/env bash
# The game's cues through a real sound server: a private PulseAudio or
# PipeWire with one null sink, whose monitor is recorded and measured with
# sox. Checks that a cue is heard whole, that a cue fails fast while the
# server is down, and that sound comes back once the server is up again,
# also inside a process that saw the failure.
#
# Needs the server (see e2e_choose_sound_server), pulseaudio-utils and sox;
# no display. Environment:
#   E2E_SOUND_SERVER   pulseaudio or pipewire (default: the one installed)
#   LUMILAP_BUILD_DIR  the build folder (holds tests/e2e/lumilap-play-cue)
#   LUMILAP_GAME_DIR   the game folder with Star.wav, Buzka.wav, Oklaski.wav
#                      (default: the build folder's bin)
source "$(dirname "$0")/lib.sh"

BUILD_DIR=${LUMILAP_BUILD_DIR:?set LUMILAP_BUILD_DIR to the build folder}
GAME_DIR=${LUMILAP_GAME_DIR:-$BUILD_DIR/bin}
PLAYER=$BUILD_DIR/tests/e2e/lumilap-play-cue
WORK=$E2E_TMP

for tool in pactl parecord sox soxi; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
[[ -x $PLAYER ]] || { echo "FAIL: $PLAYER is missing (build the lumilap-play-cue target)"; exit 1; }

# Set before the first step, which runs while no server is up yet.
e2e_sound_environment

# The recording holds the cue whole: as long and as loud as the file, give
# or take a little (the null sink neither resamples nor changes the volume).
check_recorded() {  # RECORDING CUE WHAT
    local got want got_length got_rms want_length want_rms
    read -r got_length got_rms <<<"$(e2e_sound_measure "$1")"
    read -r want_length want_rms <<<"$(e2e_sound_measure "$2")"
    got="sound of ${got_length}s, RMS $got_rms"
    want="${want_length}s, RMS $want_rms"
    if awk -v gl="$got_length" -v gr="$got_rms" -v wl="$want_length" -v wr="$want_rms" \
        'BEGIN { exit !(wr > 0.01 && gl >= wl * 0.9 - 0.03 && gl <= wl * 1.1 + 0.03 &&
                        gr >= wr * 0.8 && gr <= wr * 1.25) }'; then
        e2e_pass "$3 was heard whole ($got)"
    else
        e2e_fail "$3: recorded $got, expected $want"
    fi
}

duration_ms() { soxi -D "$1" | awk '{ printf "%d", $1 * 1000 }'; }

now_ms() { date +%s%3N; }

# Plays one cue in a fresh process; sets PLAY_RC and PLAY_OUT, holds the
# process while the cue plays.
play_in_new_process() {  # CUE HOLD_MS
    PLAY_RC=0
    PLAY_OUT=$(timeout 10 "$PLAYER" "$1" "$2" 2>>"$WORK/player.log") || PLAY_RC=$?
}

# The long-lived player: one WAV path per line in, "opened MS" / "failed MS" out.
send_cue() {  # CUE; sets REPLY_LINE
    REPLY_LINE=
    echo "$1" >&"${PLAYER_PROC[1]}"
    read -r -t 10 REPLY_LINE <&"${PLAYER_PROC[0]}" || true
}

# --- the cues -------------------------------------------------------------
CUE_DIR=$GAME_DIR
if [ ! -f "$GAME_DIR/Star.wav" ] || [ ! -f "$GAME_DIR/Buzka.wav" ] || [ ! -f "$GAME_DIR/Oklaski.wav" ]; then
    echo "NOTE: the game's WAV files are not in $GAME_DIR; using tones made with sox"
    CUE_DIR=$WORK/cues
    mkdir "$CUE_DIR"
    sox -n -r 22050 -c 1 -b 16 "$CUE_DIR/Star.wav" synth 0.3 sine 1320 fade 0.01 0.3 0.05
    sox -n -r 22050 -c 1 -b 16 "$CUE_DIR/Buzka.wav" synth 0.5 sine 440 fade 0.01 0.5 0.05
    sox -n -r 44100 -c 2 -b 16 "$CUE_DIR/Oklaski.wav" synth 1.5 pinknoise vol 0.5 fade 0.05 1.5 0.2
fi
STAR=$CUE_DIR/Star.wav
BUZKA=$CUE_DIR/Buzka.wav
OKLASKI=$CUE_DIR/Oklaski.wav

# Both ways the game meets the server: a process started for each cue, and
# one long-lived process that plays cue after cue while the server comes and
# goes, as the game does.
# While no server runs, a cue fails with the game's notice: at once where
# SDL finds that out within the game's wait, or else at the next cue, the
# first having gone silent as a late one (a busy machine, a sanitizer build).
# So a new process is given two cues, and the long-lived one a second where
# its first went late.
fails_by_second_cue() {  # ANSWERS (one line a cue)
    local first second
    { read -r first && read -r second; } <<<"$1" || true
    [[ $first == failed* || ($first == opened* && $second == failed*) ]]
}
expect_failure_without_server() {  # WHEN
    local started took answers
    started=$(now_ms)
    PLAY_RC=0
    answers=$(printf '%s\n%s\n' "$STAR" "$STAR" |
        timeout 20 "$PLAYER" --stdin 2>>"$WORK/player.log") || PLAY_RC=$?
    took=$(($(now_ms) - started))
    if ((PLAY_RC == 124)); then
        e2e_fail "$1: opening a cue hung (killed after 20 s)"
    elif fails_by_second_cue "$answers"; then
        e2e_pass "$1: a new process fails to open a cue (${answers//$'\n'/, }; ${took} ms in all)"
    else
        e2e_fail "$1: a new process answered '${answers//$'\n'/, }' (exit $PLAY_RC), expected a failure"
    fi
    send_cue "$STAR"
    answers=$REPLY_LINE
    if [[ $REPLY_LINE == opened* ]]; then
        send_cue "$STAR"
        answers+=$'\n'$REPLY_LINE
    fi
    if [[ -z $REPLY_LINE ]]; then
        e2e_fail "$1: the long-lived process gave no answer within 10 s"
    elif fails_by_second_cue "$answers"; then
        e2e_pass "$1: the long-lived process fails to open a cue (${answers//$'\n'/, } ms)"
    else
        e2e_fail "$1: the long-lived process should have failed, said '${answers//$'\n'/, }'"
    fi
}

# A cue the long-lived process gave up on while no server answered may still
# be trying on its server thread (on a busy machine, for longer than the
# server takes to come up); until that attempt ends, its cues fail at once.
# So it gets a few seconds of cues to come back, as the game's player would.
send_cue_until_opened() {  # CUE; sets REPLY_LINE and TRIES
    TRIES=0
    e2e_wait_for 8 cue_opens "$1" || true
}
cue_opens() {
    send_cue "$1"
    TRIES=$((TRIES + 1))
    [[ $REPLY_LINE != failed* ]]
}

expect_sound() {  # WHEN CUE_OF_THE_LONG_LIVED_PROCESS CUE_OF_A_NEW_PROCESS
    local name hold_ms
    name=$(basename "$2")
    e2e_start_recording "$WORK/long-lived.wav" || e2e_fail "recorder did not start"
    send_cue_until_opened "$2"
    [[ $REPLY_LINE != opened* ]] ||
        e2e_wait_recorded_from_sound "$WORK/long-lived.wav" "$(awk -v ms="$(duration_ms "$2")" 'BEGIN { print ms / 1000 + 0.3 }')"
    e2e_stop_recording
    case $REPLY_LINE in
    opened*)
        e2e_pass "$1: the long-lived process opens $name (${REPLY_LINE#opened } ms, cue $TRIES)"
        check_recorded "$WORK/long-lived.wav" "$2" "$1: $name from the long-lived process"
        ;;
    *) e2e_fail "$1: the long-lived process could not open $name ('$REPLY_LINE')" ;;
    esac

    name=$(basename "$3")
    hold_ms=$(($(duration_ms "$3") + 300))
    e2e_start_recording "$WORK/new-process.wav" || e2e_fail "recorder did not start"
    play_in_new_process "$3" $hold_ms
    e2e_stop_recording
    if [ "$PLAY_RC" -eq 0 ]; then
        e2e_pass "$1: a new process opens $name (${PLAY_OUT#opened } ms)"
        check_recorded "$WORK/new-process.wav" "$3" "$1: $name from a new process"
    else
        e2e_fail "$1: a new process could not open $name (exit $PLAY_RC, '$PLAY_OUT')"
    fi
}

coproc PLAYER_PROC { exec "$PLAYER" --stdin 2>>"$WORK/player.log"; }
E2E_PIDS+=("$PLAYER_PROC_PID")

# --- 1. no server yet --------------------------------------------------------
expect_failure_without_server "before the server starts"

# --- 2. the server is up: cues are heard --------------------------------------
if e2e_start_sound; then
    e2e_pass "sound server started"
else
    e2e_fail "sound server did not start"
    exit 1
fi
sinks=$(pactl list short sinks | awk '{ print $2 }')
if [ "$sinks" = "$E2E_SINK" ]; then
    e2e_pass "the server has exactly one sink, $E2E_SINK"
else
    e2e_fail "expected the single sink $E2E_SINK, found: ${sinks//$'\n'/ }"
fi
expect_sound "server up" "$OKLASKI" "$STAR"

# --- 3. the server is gone ------------------------------------------------------
# The long-lived process still holds the device of its last cue.
send_cue "$BUZKA"
if e2e_stop_sound; then
    e2e_pass "sound server stopped"
else
    e2e_fail "sound server still answers after being stopped"
fi
expect_failure_without_server "server stopped"

# --- 4. the server is back: so is the sound ----------------------------------
if e2e_start_sound; then
    e2e_pass "sound server started again"
else
    e2e_fail "sound server did not start again"
    exit 1
fi
expect_sound "server restarted" "$STAR" "$BUZKA"

# The long-lived process ends cleanly at the end of its input.
eval "exec ${PLAYER_PROC[1]}>&-"
player_pid=$PLAYER_PROC_PID
tries=100
while kill -0 "$player_pid" 2>/dev/null && [ $tries -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
done
if kill -0 "$player_pid" 2>/dev/null; then
    e2e_fail "the long-lived process did not end at the end of its input"
else
    rc=0
    wait "$player_pid" || rc=$?
    if [ $rc -eq 0 ]; then
        e2e_pass "the long-lived process ended (exit 0)"
    else
        e2e_fail "the long-lived process ended with exit $rc"
    fi
fi

# --- 5. the unit suite, now that a device is known to be there -------------
SUITE=$BUILD_DIR/tests/tst_soundoutput
if [ -x "$SUITE" ]; then
    if LUMILAP_EXPECT_SOUND=1 timeout 120 "$SUITE" >"$WORK/suite.log" 2>&1; then
        e2e_pass "tst_soundoutput with a sound server (LUMILAP_EXPECT_SOUND=1)"
    else
        e2e_fail "tst_soundoutput with a sound server:"
        grep -E "^(FAIL|SKIP)" "$WORK/suite.log" || true
    fi
fi

[[ $E2E_FAILED -eq 0 ]] || { echo "--- player log:"; cat "$WORK/player.log" 2>/dev/null || true; }
e2e_finish
