#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build needs and is missing;
# with --test, also what the tests need (a virtual X server, window
# managers, a Wayland compositor with Qt's plugin for it, a sound server,
# screenshot and sound tools, clang for fuzzing, the validators of the menu
# entry and the metainfo).
set -euo pipefail

build_packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  libsdl2-dev libjpeg62-turbo-dev
  fonts-dejavu-core fonts-liberation2
)
test_packages=(
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox
  xfwm4 xfce4-panel dbus-daemon wmctrl weston qt6-wayland metacity
  pulseaudio pulseaudio-utils sox
  python3
  clang libclang-rt-14-dev clang-format strace procps
  desktop-file-utils appstream
)

wanted=("${build_packages[@]}")
if [[ ${1:-} == --test ]]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
