#!/usr/bin/env bash
# Runs one of the README's commands as a newcomer would: on a fresh minimal
# Debian of the named release (a debootstrap chroot with sudo and a user with
# sudo, nothing else), from a clone or from a tarball of this tree's HEAD.
#
#   sudo bash scripts/fresh-machine.sh RELEASE COMMAND [options]
#     RELEASE   trixie (Debian 13) or bookworm (Debian 12)
#     COMMAND   play or test: scripts/play.sh or scripts/test.sh
#     --tarball       unpack `git archive HEAD` (the default is a git clone)
#     --as-root       run the command as root (the default is the user "player")
#     --busy          two busy loops beside the command, as long as it runs
#     --base TAR      start from this tarball of a minbase chroot instead of
#                     running debootstrap (a copy is unpacked: it stays fresh)
#     --keep DIR      make the chroot in DIR and keep it afterwards
#     --with PKGS     install these packages first, as the user's own (a
#                     desktop's sound server, say: "pipewire-audio"); the run
#                     fails if the command removed any of them
#
# "play" starts the game under its own Xvfb and window manager, waits until
# its window shows and closes it again. Every mount, process and loop the
# script made is gone when it ends, whatever happened; the chroot too unless
# --keep. The command's output goes to standard output; the last lines say how
# long it took, how many packages it installed and its exit status.
set -euo pipefail

usage() { sed -n '5,18p' "$0" >&2; exit 2; }
[[ $# -ge 2 ]] || usage
release=$1 command=$2
shift 2
[[ $release == trixie || $release == bookworm ]] || usage
[[ $command == play || $command == test ]] || usage
source_kind=clone user=player busy=0 base= keep= own=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --tarball) source_kind=tarball ;;
    --as-root) user=root ;;
    --busy) busy=1 ;;
    --base) base=$2; shift ;;
    --keep) keep=$2; shift ;;
    --with) read -ra own <<<"$2"; shift ;;
    *) usage ;;
  esac
  shift
done
[[ $(id -u) -eq 0 ]] || { echo "fresh-machine.sh: needs root (debootstrap, chroot, mounts)" >&2; exit 2; }
tree=$(cd "$(dirname "$0")/.." && pwd)

root=${keep:-$(mktemp -d /var/tmp/lumilap-fresh.XXXXXX)}
mkdir -p "$root"
chmod 755 "$root" # a machine's / (mktemp makes it the owner's alone)
busy_pids=()

# Processes whose root is the chroot: the command's and whatever it started.
chroot_pids() {
  local link
  for link in /proc/[0-9]*/root; do
    [[ $(readlink "$link" 2>/dev/null) == "$root" ]] && echo "${link//[^0-9]/}"
  done
  return 0
}
cleanup() {
  local status=$? pids
  set +e # everything below is tried, whatever fails
  ((${#busy_pids[@]} == 0)) || kill "${busy_pids[@]}" 2>/dev/null
  for signal in TERM KILL; do
    mapfile -t pids < <(chroot_pids)
    ((${#pids[@]})) || break
    kill -"$signal" "${pids[@]}" 2>/dev/null || true
    for _ in 1 2 3 4 5 6 7 8 9 10; do [[ -z $(chroot_pids) ]] && break; sleep 0.5; done
  done
  for mount in $(awk -v r="$root" '$2 == r || index($2, r "/") == 1 {print $2}' /proc/mounts | sort -r); do
    umount -l "$mount" 2>/dev/null || true
  done
  [[ -n $keep ]] || rm -rf --one-file-system "$root"
  exit "$status"
}
trap cleanup EXIT INT TERM

in_chroot() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

# 1. The machine: minbase, the release's usual sources, sudo and a user.
if [[ -n $base ]]; then
  tar -C "$root" -xf "$base"
else
  debootstrap --variant=minbase "$release" "$root" http://deb.debian.org/debian >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log"; exit 1; }
  rm -f "$root.debootstrap.log"
fi
cat >"$root/etc/apt/sources.list" <<EOF
deb http://deb.debian.org/debian $release main
deb http://deb.debian.org/debian $release-updates main
deb http://deb.debian.org/debian-security $release-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs -o mode=755 tmpfs "$root/run"
in_chroot apt-get update -q >/dev/null
DEBIAN_FRONTEND=noninteractive in_chroot apt-get install -y -q --no-install-recommends sudo git ca-certificates >/dev/null
((${#own[@]} == 0)) || DEBIAN_FRONTEND=noninteractive in_chroot apt-get install -y -q "${own[@]}" >/dev/null
in_chroot useradd --create-home --shell /bin/bash player
echo 'player ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/player"
before=$(in_chroot dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')

# 2. The project, as a newcomer gets it.
home=$([[ $user == root ]] && echo /root || echo /home/player)
if [[ $source_kind == clone ]]; then
  git clone -q "$tree" "$root$home/lumilap"
else
  mkdir "$root$home/lumilap"
  git -C "$tree" archive HEAD | tar -x -C "$root$home/lumilap"
fi
in_chroot chown -R "$user:" "$home/lumilap"

# 3. The command.
if ((busy)); then
  for _ in 1 2; do
    (while :; do :; done) &
    busy_pids+=($!)
  done
fi
if [[ $command == test ]]; then
  run='bash scripts/test.sh'
else
  # No desktop in a chroot: the game gets an X server and a window manager of
  # its own (installed with the machine, as a desktop has them), and is closed
  # as a player closes it once its window shows.
  DEBIAN_FRONTEND=noninteractive in_chroot apt-get install -y -q --no-install-recommends \
    xvfb xauth openbox xdotool wmctrl >/dev/null
  before=$(in_chroot dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')
  cat >"$root/tmp/play-and-close.sh" <<'EOF'
set -u
Xvfb :7 -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
export DISPLAY=:7
until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.2; done
openbox &
openbox=$!
bash scripts/play.sh &
game=$!
# Built and started, or failed on the way.
until xdotool search --onlyvisible --name '^Lumilap$' >/dev/null 2>&1; do
  kill -0 "$game" 2>/dev/null || { wait "$game"; echo "play.sh ended before the game showed: exit $?"; exit 1; }
  sleep 0.5
done
echo "the game shows its window; closing it"
wmctrl -F -c Lumilap
wait "$game"
status=$?
kill "$openbox"; wait "$openbox"
kill "$xvfb"; wait "$xvfb"
exit "$status"
EOF
  run='bash /tmp/play-and-close.sh'
fi
start=$SECONDS
set +e
in_chroot su - "$user" -c "cd ~/lumilap && $run"
status=$?
set -e
after=$(in_chroot dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')
for package in "${own[@]}"; do
  in_chroot dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    { echo "FAIL: the command removed $package, which the user had installed"; status=1; }
done
echo "==== fresh $release, $command as $user from a $source_kind$( ((busy)) && echo ', two busy loops beside it'):" \
  "$((SECONDS - start)) s, $((after - before)) packages installed, exit $status"
exit "$status"
