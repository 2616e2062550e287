#!/usr/bin/env bash
# Installs, from Debian's packages (Debian 12 or 13), whatever the build needs
# and is missing; with --test, also what the tests need (a virtual X server,
# window managers, a Wayland compositor with Qt's plugin for it, the sound
# servers the tests start privately, screenshot and sound tools, clang for
# fuzzing, the package and metainfo checkers).
#
# Nothing installed is ever removed or replaced: every install is simulated
# first. The tests run against PulseAudio and PipeWire; on a desktop where one
# of them excludes the other (Debian's pipewire-audio conflicts with
# pulseaudio), only the one that fits is added, and where nothing fits the
# script stops and says which package is in the way.
set -euo pipefail

# Unversioned names throughout, so that each release gets its own defaults
# (Qt 6.4 or 6.8, clang 14 or 19 with its runtime, libjpeg-turbo).
build_packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  libsdl2-dev libjpeg-dev
  fonts-dejavu-core fonts-liberation2
)
test_packages=(
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox
  xfwm4 xfce4-panel dbus-daemon wmctrl weston qt6-wayland metacity
  pulseaudio-utils sox
  python3
  clang libclang-rt-dev clang-format strace procps
  desktop-file-utils appstream lintian
)
pulseaudio_server=(pulseaudio)
pipewire_server=(pipewire pipewire-pulse wireplumber)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing_of() {
  local package
  for package in "$@"; do
    installed "$package" || echo "$package"
  done
}
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
apt_install() { "${as_root[@]}" apt-get install -y -q --no-install-recommends "$@"; }
# The installed packages that installing these would remove or replace.
removed_by() { apt-get install -s -q --no-install-recommends "$@" 2>/dev/null | sed -n 's/^Remv \([^ ]*\).*/\1/p'; }

wanted=("${build_packages[@]}")
sound_servers=()
if [[ ${1:-} == --test ]]; then
  wanted+=("${test_packages[@]}")
  # The server already on the machine comes first, should only one fit.
  if installed pipewire-pulse || installed pipewire-audio; then
    sound_servers=(pipewire pulseaudio)
  else
    sound_servers=(pulseaudio pipewire)
  fi
fi
server_packages() { local -n packages=${1}_server; echo "${packages[@]}"; }

mapfile -t missing < <(missing_of "${wanted[@]}" $(for s in "${sound_servers[@]}"; do server_packages "$s"; done))
[[ ${#missing[@]} -eq 0 ]] && exit 0

"${as_root[@]}" apt-get update -q

# Tries the whole set, then each sound server alone; installs the first set
# that removes nothing.
plans=("${sound_servers[*]}")
[[ ${#sound_servers[@]} -gt 1 ]] && plans+=("${sound_servers[@]}")
for plan in "${plans[@]}"; do
  packages=("${wanted[@]}")
  for server in $plan; do
    read -ra server_set <<<"$(server_packages "$server")"
    packages+=("${server_set[@]}")
  done
  mapfile -t missing < <(missing_of "${packages[@]}")
  [[ ${#missing[@]} -eq 0 ]] && exit 0
  mapfile -t removed < <(removed_by "${missing[@]}")
  if [[ ${#removed[@]} -eq 0 ]]; then
    [[ -z $plan || $plan == "${plans[0]}" ]] ||
      echo "Not installing the other sound server: it would remove ${last_removed[*]}; the tests use $plan only."
    echo "Installing: ${missing[*]}"
    apt_install "${missing[@]}"
    exit 0
  fi
  last_removed=("${removed[@]}")
done

cat >&2 <<EOF
deps.sh: installing what is missing would remove installed packages: ${last_removed[*]}.
Nothing was installed. Install the missing packages by hand in a way that keeps
what you need (${missing[*]}), or run the script on a machine without them.
EOF
exit 1
