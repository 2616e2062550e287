#!/usr/bin/env bash
# What the real game opens, watched with strace while it plays (the smiley's
# cues at start, a star taken with its cue): of its own folder only the
# sounds and the clouds, found beside the executable whatever the working
# folder; everything else belongs to the system (libraries, fonts, Qt's
# plugins, X, the sound server); and nothing is opened for writing but
# /dev/null and the sound server's runtime folder.
source "$(dirname "$0")/lib.sh"

command -v strace >/dev/null || { echo "FAIL: strace is not installed"; exit 1; }

e2e_start_display
e2e_start_sound
game=$(e2e_game_copy)
home=$E2E_TMP/home # the game's own: what it looks for there shows
trace=$E2E_TMP/strace.log

# Started from another folder: the files must be found beside the executable.
mkdir -p "$E2E_TMP/elsewhere"
# LeakSanitizer cannot work in a traced process (it traces the threads
# itself): in the sanitized build this run checks for everything but leaks.
(cd "$E2E_TMP/elsewhere" && exec env HOME="$home" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  strace -f -qq -y -o "$trace" \
  -e trace=open,openat,openat2,creat,truncate,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat \
  "$game/lumilap") >>"$E2E_TMP/game.log" 2>&1 &
E2E_GAME_PID=$!
E2E_PIDS+=("$E2E_GAME_PID")
e2e_find_game_window
e2e_wait_for_cue # the smiley's: the vehicle starts on the smiley

# From 15,15 right to 325 and down to 115: onto the star at 330,125.
e2e_drive_onto_start_star 0
# The star's cue is read as the vehicle takes the star.
e2e_wait_for 60 grep -q '/Star\.wav"' "$trace" || e2e_log "no Star.wav in the trace after 60 s"
title=$(e2e_title)
[[ $title == Lumilap ]] && e2e_pass "the cues played (title '$title')" || e2e_fail "title '$title'"
e2e_close_game
e2e_game_gone && e2e_pass "the game ended from its window" || e2e_fail "the game did not end"

# One line per path the game asked for: "CALL FLAGS PATH".
opened=$E2E_TMP/opened.txt
python3 - "$trace" >"$opened" <<'PARSE'
import os, re, sys
# pid call(dirfd, "path", FLAGS...: -y shows a dirfd's folder, AT_FDCWD</the/cwd>.
line_re = re.compile(r'^\d+ +(\w+)\((?:(?:AT_FDCWD|-?\d+)(?:<([^>]*)>)?, )?"([^"]*)"(?:, ([A-Z_|]+))?')
for line in open(sys.argv[1], errors="replace"):
    found = line_re.match(line)
    if found:
        call, folder, path, flags = found.groups()
        if folder and not path.startswith("/"):
            path = os.path.join(folder, path)
        print(call, flags or "-", path)
PARSE
e2e_log "$(wc -l <"$opened") paths asked for"
[[ -s $opened ]] || e2e_fail "strace saw nothing"

in_game_folder() { [[ $1 == "$game" || $1 == "$game"/* ]]; }
# Where the system's libraries look: their files, their settings in the
# user's home, the sound server's runtime folder and client settings.
belongs_to_system() {
  case $1 in
    /usr/* | /lib/* | /lib64/* | /etc/* | /proc/* | /sys/* | /dev/* | /var/cache/fontconfig/* | \
      /var/lib/dbus/machine-id | "$home" | "$home"/* | "$XDG_RUNTIME_DIR" | "$XDG_RUNTIME_DIR"/* | \
      "$PULSE_CLIENTCONFIG" | "$PULSE_CLIENTCONFIG".d | "$PULSE_CLIENTCONFIG".d/*) return 0 ;;
  esac
  return 1
}
# What may be written: the null device, the sound server's runtime folder
# (libpulse makes sure it exists), and fontconfig's caches, which it brings
# up to date in the user's home where the system's are stale (a machine whose
# fonts were installed a moment ago).
may_write() {
  case $1 in
    /dev/null | "$XDG_RUNTIME_DIR" | "$XDG_RUNTIME_DIR"/*) return 0 ;;
    /var/cache/fontconfig/* | "$home"/.cache | "$home"/.cache/fontconfig | "$home"/.cache/fontconfig/* | \
      "$home"/.fontconfig/*) return 0 ;;
  esac
  return 1
}

# Qt looks for plugin folders beside every program (listing a folder reads
# no file); any file the game opens there must be one of its own four.
game_files=$(while read -r call flags path; do
  if in_game_folder "$path" && [[ ! $flags =~ O_DIRECTORY ]]; then echo "${path#"$game"/}"; fi
done <"$opened" | sort -u | tr '\n' ' ')
e2e_log "opened in the game folder: $game_files"
strangers=$(while read -r call flags path; do
  if ! in_game_folder "$path" && ! belongs_to_system "$path"; then echo "$path"; fi
done <"$opened" | sort -u)
writes=$(while read -r call flags path; do
  if [[ $call =~ ^open && ! $flags =~ O_WRONLY|O_RDWR|O_CREAT|O_TRUNC ]]; then continue; fi
  if ! may_write "$path"; then echo "$call $flags $path"; fi
done <"$opened" | sort -u)

for cue in Buzka.wav Star.wav; do
  [[ " $game_files " == *" $cue "* ]] && e2e_pass "$cue was read from beside the executable" ||
    e2e_fail "$cue was not read from the game folder"
done
unexpected=$(for name in $game_files; do
  if [[ ! $name =~ ^(Buzka\.wav|Star\.wav|Oklaski\.wav|Chmury\.bmp)$ ]]; then echo "$name"; fi
done)
[[ -z $unexpected ]] && e2e_pass "of the game folder only the sounds and the clouds" ||
  e2e_fail "other files of the game folder: ${unexpected//$'\n'/ }"
[[ -z $strangers ]] && e2e_pass "nothing outside the game folder and the system's own" ||
  e2e_fail "opened elsewhere: ${strangers//$'\n'/ }"
[[ -z $writes ]] && e2e_pass "nothing opened for writing" || e2e_fail "written: ${writes//$'\n'/; }"
e2e_finish
