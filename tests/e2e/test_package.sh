#!/usr/bin/env bash
# The Debian package made from the build: lintian finds no error nor warning
# in it; it declares what the program needs, on the release it is built on;
# apt installs it with what it depends on: the launcher in /usr/games, the
# game folder, the icons, the menu entry, the metainfo and the manual page;
# the installed game starts by the menu entry's command, finds its sounds
# beside itself and ends from its menu; removing the package leaves no file
# behind. Installs into the system: as root, or through sudo where it
# asks for no password (scripts/test.sh keeps its ticket fresh).
source "$(dirname "$0")/lib.sh"

package=lumilap
app_id=org.example.Lumilap
launcher=/usr/games/lumilap
game_dir=/usr/lib/games/lumilap
desktop_file=/usr/share/applications/$app_id.desktop
metainfo_file=/usr/share/metainfo/$app_id.metainfo.xml
export DEBIAN_FRONTEND=noninteractive

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if ! sudo -n true 2>/dev/null; then
    echo "FAIL: installing the package needs root, or sudo without a password prompt (run sudo -v first)"
    exit 1
  fi
  as_root=(sudo -n)
fi

package_status() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true; }
package_installed() { [[ $(package_status) == "install ok installed" ]]; }
package_gone() { [[ -z $(package_status) || $(package_status) == *not-installed ]]; }
purge_package() { "${as_root[@]}" dpkg --purge "$package" >"$E2E_TMP/purge.log" 2>&1; }

# Whatever happens, the machine is left without the package. Runs as the
# EXIT trap, before lib.sh's cleanup, which ends the script with the status
# it finds in $?.
exit_status() { return "$1"; }
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup_and_purge() {
  local status=$?
  package_gone || "${as_root[@]}" dpkg --purge "$package" >/dev/null 2>&1 || true
  exit_status "$status" || e2e_cleanup
  e2e_cleanup
}
trap cleanup_and_purge EXIT

# A previous run may have left it installed.
if ! package_gone; then
  e2e_log "removing the $package package found installed"
  purge_package || { cat "$E2E_TMP/purge.log"; exit 1; }
fi

# 1. The package, made from the build folder.
# Under the umask Debian 13 gives its users (002), which must not reach the
# package's folders.
if ! (umask 002 && cd "$LUMILAP_BUILD_DIR" && cpack -G DEB -B "$E2E_TMP/deb") >"$E2E_TMP/cpack.log" 2>&1; then
  cat "$E2E_TMP/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
debs=("$E2E_TMP/deb/$package"_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || { cat "$E2E_TMP/cpack.log"; echo "FAIL: cpack made no $package .deb"; exit 1; }
e2e_log "made $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$LUMILAP_BUILD_DIR/CMakeCache.txt")
e2e_log "Version: $(field Version); Section: $(field Section); Maintainer: $(field Maintainer)"
e2e_log "Depends: $(field Depends)"
e2e_check "the package's version is the project's, $version" test "$(field Version)" = "$version"
e2e_check "section games" test "$(field Section)" = games
e2e_check "a maintainer and a description" test -n "$(field Maintainer)" -a -n "$(field Description)"

# Debian's own checker, of this release: errors and warnings fail, the
# informational tags are shown; a binary without the hardening flags shows
# as information only, so those tags fail too.
lintian --display-info --pedantic "$deb" >"$E2E_TMP/lintian.log" 2>&1 || echo "exit $?" >>"$E2E_TMP/lintian.log"
grep -v 'root privileges' "$E2E_TMP/lintian.log" | sed 's/^/  /' || true
matches_none() { ! grep -q "$@"; } # grep's arguments
e2e_check "lintian finds no error nor warning" matches_none -E '^(E|W): |^exit ' "$E2E_TMP/lintian.log"
e2e_check "lintian finds the executable hardened" matches_none 'hardening-' "$E2E_TMP/lintian.log"

# Made again from the same source elsewhere, the package comes out the same
# (given SOURCE_DATE_EPOCH): the executable it is made from names neither
# folder, in its debug information, which its build ID sums up, nor anywhere.
e2e_check "the build's executable names neither the source nor the build folder" \
  matches_none -aF -e "$LUMILAP_SOURCE_DIR/" -e "$LUMILAP_BUILD_DIR/" "$LUMILAP_BIN"
packaged_files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's/^\.//')
e2e_check "a manual page in section 6" grep -qxF /usr/share/man/man6/lumilap.6.gz <<<"$packaged_files"

# The names of the declared packages, alternatives included.
declared=$(field Depends | sed 's/[,|]/\n/g' | sed 's/(.*//; s/[[:space:]]//g')
declares() { grep -qxF "$1" <<<"$declared"; }

# Every library the packaged executable links to comes from a declared package.
dpkg-deb -x "$deb" "$E2E_TMP/unpacked"
packaged_bin=$E2E_TMP/unpacked$game_dir/lumilap
owner_of() {
  local path
  for path in "$1" "$(realpath "$1")"; do
    dpkg -S "$path" 2>/dev/null | sed -n '1s/:.*//p' | grep . && return 0
  done
  return 1
}
undeclared=()
while read -r library; do
  path=$(ldd "$packaged_bin" | awk -v lib="$library" '$1 == lib {print $3}')
  if owner=$(owner_of "$path"); then
    declares "$owner" || undeclared+=("$library ($owner)")
  else
    undeclared+=("$library (no package holds $path)")
  fi
done < <(readelf -d "$packaged_bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
e2e_log "linked libraries from undeclared packages: ${undeclared[*]:-none}"
e2e_check "every linked library's package is declared" test ${#undeclared[@]} -eq 0

# 2. Installed by apt, as the README says, with what it depends on; never
# at the cost of a package the machine has.
apt_install=(apt-get install -y -q --no-install-recommends "$deb")
if ! apt-get -s "${apt_install[@]:1}" >"$E2E_TMP/install.log" 2>&1; then
  cat "$E2E_TMP/install.log"
  e2e_fail "apt cannot resolve the package's Depends"
  e2e_finish
fi
if grep '^Remv ' "$E2E_TMP/install.log"; then
  e2e_fail "installing the package would remove the packages above"
  e2e_finish
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt_install[@]}" >"$E2E_TMP/install.log" 2>&1 || true
package_installed || { cat "$E2E_TMP/install.log"; echo "FAIL: the package did not install"; exit 1; }
e2e_pass "installed"

# What the game loads only at run time, which dpkg-shlibdeps cannot see,
# comes from a declared package too: now that apt has installed the
# Depends, each is on the machine.
declares_owner_of() { # WHAT PATH
  local owner
  if owner=$(owner_of "$2"); then
    e2e_check "$1 comes from a declared package ($owner)" declares "$owner"
  else
    e2e_fail "$1: no package holds ${2:-it}"
  fi
}
declares_owner_of "SDL2 (loaded at the first sound)" \
  "$(ldconfig -p | awk '$1 == "libSDL2-2.0.so.0" {print $NF; exit}')"
declares_owner_of "Qt's X11 platform plugin" \
  "$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null | sed -n '1s/.*: //p')"
declares_owner_of "Liberation Sans (the windows' font)" "$(fc-match -f '%{file}' 'Liberation Sans')"
declares_owner_of "xdg-open (the About box's links)" "$(command -v xdg-open)"

# A desktop session's PATH has /usr/games (/etc/profile, systemd's user
# manager); root's has not.
[[ :$PATH: == *:/usr/games:* ]] || PATH=$PATH:/usr/games
e2e_check "launcher $launcher" test -x "$launcher"
game_files=$(find "$game_dir" -mindepth 1 -printf '%f\n' 2>/dev/null | sort | tr '\n' ' ')
e2e_log "game folder: $game_files"
e2e_check "the game folder holds the executable, the sounds and the clouds" \
  test "$game_files" = "Buzka.wav Chmury.bmp Oklaski.wav Star.wav lumilap "
e2e_check "the game folder's executable is executable" test -x "$game_dir/lumilap"
for size in 16 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  e2e_check "icon $size x $size" test "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size"
done
e2e_check "scalable icon" grep -q '<svg' "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"

desktop-file-validate "$desktop_file" >"$E2E_TMP/desktop.log" 2>&1 || echo "exit $?" >>"$E2E_TMP/desktop.log"
e2e_log "desktop-file-validate: $(cat "$E2E_TMP/desktop.log")"
e2e_check "desktop-file-validate finds nothing to say" test ! -s "$E2E_TMP/desktop.log"
appstreamcli validate --no-net --strict "$metainfo_file" >"$E2E_TMP/appstream.log" 2>&1 ||
  echo "exit $?" >>"$E2E_TMP/appstream.log"
e2e_log "appstreamcli validate: $(cat "$E2E_TMP/appstream.log")"
e2e_check "appstreamcli validate --strict" grep -q 'Validation was successful' "$E2E_TMP/appstream.log"
e2e_check "the metainfo lists release $version" grep -q "<release version=\"$version\"" "$metainfo_file"
e2e_check "the entry's command is the launcher" test "$(sed -n 's/^Exec=//p' "$desktop_file")" = lumilap \
  -a "$(command -v lumilap)" = "$launcher"
e2e_check "the entry's icon is the installed one" grep -qx "Icon=$app_id" "$desktop_file"

# 3. The installed game, started as the menu would, from another folder.
e2e_start_display
e2e_start_sound
(cd / && exec lumilap) >"$E2E_TMP/game.log" 2>&1 &
E2E_GAME_PID=$!
E2E_PIDS+=("$E2E_GAME_PID")
e2e_find_game_window
e2e_pass "the launcher opens the game's window"
# A new round (Plik -> Start) fills the clock, so no end of a round
# interrupts with its message box.
e2e_choose_from_menu alt+p s || true
running=$(readlink "/proc/$E2E_GAME_PID/exe" || true)
e2e_log "running: $running"
e2e_check "the window is the installed game's" test "$running" = "$game_dir/lumilap"

# Onto the star (31 steps right, 10 down from 15,15): it is taken and its
# cue is read from the game folder; a sound missing there would show in the
# title.
gold_before=$(e2e_start_star_brightest)
e2e_drive_onto_start_star 0
gold_after=$(e2e_wait_star_left_start "$gold_before" || true)
title=$(e2e_title || true)
e2e_log "gold pixels at the star's place: $gold_before, then $gold_after; title: $title"
e2e_check "the vehicle takes the star" test "$gold_before" -gt 10 -a "$gold_after" -lt $((gold_before / 4))
e2e_check "the installed game finds its sounds" test "$title" = Lumilap

# Plik (P) -> Zakończ (Z)
e2e_choose_from_menu alt+p z || true
e2e_check "Zakończ ends the installed game" e2e_wait_for 10 bash -c "! kill -0 $E2E_GAME_PID"

# 4. Removed: no file of the package is left.
purge_package || { cat "$E2E_TMP/purge.log"; e2e_fail "dpkg --purge"; }
e2e_log "status after removal: $(package_status)"
e2e_check "dpkg has forgotten the package" package_gone
left=()
while read -r entry; do
  path=${entry#.}
  if [[ -e $path || -L $path ]]; then left+=("$path"); fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$')
for folder in "$game_dir" "/usr/share/doc/$package"; do
  if [[ -e $folder ]]; then left+=("$folder"); fi
done
e2e_log "left after removal: ${left[*]:-nothing}"
e2e_check "removing the package leaves no file behind" test ${#left[@]} -eq 0
e2e_finish
