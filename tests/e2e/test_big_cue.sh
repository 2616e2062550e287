#!/usr/bin/env bash
# A star's cue file of 63 MB dated in the future (copied from a machine
# whose clock runs ahead): taking the star does not read it (the game refuses
# a cue file that size unread, so the window is not held while it is read),
# and the title tells that the cue is not one. The real game in Xvfb with a
# private sound server and its null sink.
source "$(dirname "$0")/lib.sh"

NOTICE="Program żle zainstalowany !, w katalogu gry nie  ma plików *.wav - dźwięk wyłączony"

# Bytes the game has read so far, from files, sockets and pipes alike.
bytes_read() { awk '/^rchar:/ { print $2 }' "/proc/$E2E_GAME_PID/io"; }
title_is() { [[ $(e2e_title) == "$1" ]]; }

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
e2e_wait_for_cue # the smiley's: the vehicle starts on it
before=$(bytes_read)
e2e_drive_onto_start_star 0
e2e_wait_for 60 title_is "$NOTICE" || true
read_meanwhile=$(($(bytes_read) - before))
e2e_log "read while taking the star: $read_meanwhile bytes"
e2e_check "the star's cue file was not read ($read_meanwhile bytes read while taking the star)" \
  test "$read_meanwhile" -lt $((8 * 1024 * 1024))
e2e_check "the title tells the cue is not one ($(e2e_title))" title_is "$NOTICE"

e2e_check "the game still runs" e2e_game_running
e2e_finish
