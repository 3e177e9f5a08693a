#!/usr/bin/env bash
# Tries one of the README's commands the way a newcomer meets it: on a fresh minimal Debian 12,
# in a chroot, with only the committed files. Run by hand, as root, on a Debian or Ubuntu host with
# debootstrap and git (curl for web, xdotool for play); never by CI or the tests.
#
#   scripts/fresh_debian.sh [options] play|web|test
#     --dir DIR      the chroot, made if it is not there yet, reused if this script made it
#                    (default: /var/tmp/nuberapo-fresh-COMMAND)
#     --ref REF      what to clone (default: HEAD of this repository)
#     --repo PATH    the repository to clone (default: this one)
#     --root         run the command as root instead of a user with sudo
#     --display :N   play only: the game opens on this X server of the host (Xvfb, no
#                    authorisation); the script waits for its window, then closes it
#     --mirror URL   Debian mirror (default: http://deb.debian.org/debian)
#
# It prints the elapsed time, the packages the command installed and their download size.
# One run at a time in a chroot (a lock sees to it): at its end it stops every process there.
# Remove a chroot after the script has ended with: rm -rf --one-file-system DIR
set -euo pipefail

usage() { sed -n '6,15p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
die() { echo "fresh_debian.sh: $*" >&2; exit 1; }

here=$(cd "$(dirname "$0")/.." && pwd)
repo=$here ref=HEAD dir="" user=newcomer display="" mirror=http://deb.debian.org/debian
while [ $# -gt 1 ]; do
  case "$1" in
    --dir) dir=$2; shift 2 ;;
    --ref) ref=$2; shift 2 ;;
    --repo) repo=$2; shift 2 ;;
    --root) user=root; shift ;;
    --display) display=$2; shift 2 ;;
    --mirror) mirror=$2; shift 2 ;;
    *) usage ;;
  esac
done
[ $# -eq 1 ] || usage
case "$1" in
  play | scripts/play.sh) what="play" ;;
  web | scripts/play_web.sh) what="web" ;;
  test | scripts/test.sh) what="test" ;;
  *) usage ;;
esac
script=scripts/$what.sh
[ "$what" = web ] && script=scripts/play_web.sh
[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, mount, chroot)"
[[ -z "$display" || "$display" =~ ^:[0-9]+$ ]] || die "--display takes :N, not '$display'"
[[ "$ref" != -* ]] || die "--ref must not start with '-'"
[ "$what" != play ] || [ -z "$display" ] || command -v xdotool >/dev/null || die "--display needs xdotool"
dir=${dir:-/var/tmp/nuberapo-fresh-$what}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd -P)
[ "$dir" != / ] || die "--dir must not be /"
exec 9<"$dir"
flock -n 9 || die "another run is using $dir"
commit=$(git -C "$repo" rev-parse --verify --quiet "$ref^{commit}") || die "no commit '$ref' in $repo"

# A fresh machine: minbase, its own package lists as an installed Debian has them, a
# resolver, and for the sudo case the one package and user such a machine starts with.
start=$SECONDS
if [ ! -e "$dir/.fresh-debian" ]; then
  [ -z "$(ls -A "$dir")" ] || die "$dir is neither empty nor a chroot this script made"
  # debootstrap breaks on a path with spaces, so it is given one without, linked to the folder.
  link=$(mktemp -d -p /tmp fresh-debian.XXXXXX)
  ln -s "$dir" "$link/root"
  debootstrap --variant=minbase bookworm "$link/root" "$mirror"
  rm -r "$link"
  cat >"$dir/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
  # It shares the host's name, which sudo looks up.
  printf '127.0.0.1 localhost\n127.0.1.1 %s\n::1 localhost ip6-localhost ip6-loopback\n' "$(hostname)" >"$dir/etc/hosts"
  touch "$dir/.fresh-debian"
fi
cp /etc/resolv.conf "$dir/etc/resolv.conf"
# The host's own certificate authorities (a proxy's, say), as the chroot goes out through its network;
# installing ca-certificates takes them in.
mkdir -p "$dir/usr/local/share/ca-certificates"
[ ! -d /usr/local/share/ca-certificates ] || cp -r /usr/local/share/ca-certificates/. "$dir/usr/local/share/ca-certificates/"
[ ! -x "$dir/usr/sbin/update-ca-certificates" ] || chroot "$dir" update-ca-certificates >/dev/null

mounted=()
mnt() { # mnt TARGET mount-arguments...: mounts and remembers it for the cleanup
  local target=$dir$1; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
  # A bind of a shared mount would carry the mounts made under it back to the host.
  mount --make-private "$target"
}
inside_pids() { # every process whose root is the chroot: all were started by this script
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$dir" ] && echo "${p#/proc/}"
  done
  return 0
}
stop_inside() {
  local pids i
  pids=$(inside_pids)
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086  # one id a word
  kill -TERM $pids 2>/dev/null || true
  for i in $(seq 40); do [ -n "$(inside_pids)" ] || return 0; sleep 0.2; done
  pids=$(inside_pids)
  # shellcheck disable=SC2086
  [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
}
packages() { dpkg-query --admindir="$dir/var/lib/dpkg" -W -f='${db:Status-Status}\n' | grep -cx installed; }
debs() { find "$dir/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -printf '%s\n' | awk '{s += $1} END {print s + 0}'; }
report() {
  [ -n "${packages_before:-}" ] || return 0
  echo "=== $script in $dir: exit $status after $((SECONDS - cmd_start)) s (the chroot took $((cmd_start - start)) s)"
  echo "=== packages installed: $(($(packages) - packages_before)), downloaded: $((($(debs) - debs_before) / 1000000)) MB"
  echo "=== load: $(uptime)"
}
cleanup() {
  status=$?
  stop_inside
  report
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || echo "could not unmount ${mounted[i]}" >&2
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mnt /proc -t proc proc
mnt /sys -t sysfs sysfs
mnt /dev --bind /dev
mnt /dev/pts --bind /dev/pts
mnt /dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs
mnt /tmp -t tmpfs -o mode=1777,nosuid,nodev tmpfs
mnt /run -t tmpfs -o mode=755,nosuid,nodev tmpfs
[ -z "$display" ] || mnt /tmp/.X11-unix --bind /tmp/.X11-unix

# Up to date, as the installer leaves a new machine, so the figures are the command's alone.
chroot "$dir" apt-get update -qq
chroot "$dir" env DEBIAN_FRONTEND=noninteractive apt-get upgrade -y -qq >/dev/null
home=/root
if [ "$user" != root ]; then
  home=/home/$user
  if ! chroot "$dir" id "$user" >/dev/null 2>&1; then
    chroot "$dir" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null
    chroot "$dir" useradd -m -s /bin/bash -G sudo "$user"
    # No password: nobody is there to type it.
    echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"$dir/etc/sudoers.d/$user"
    chmod 440 "$dir/etc/sudoers.d/$user"
  fi
fi

# Only what is committed: a clone of the one commit.
clone=$dir$home/nuberapo
rm -rf --one-file-system "$clone"
git clone --quiet --no-hardlinks --no-checkout "$repo" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"
chroot "$dir" chown -R "$user:" "$home/nuberapo"

log=$dir/fresh-$what.log
rm -f "$log" # an address from an earlier run must not be taken for this one's
packages_before=$(packages) debs_before=$(debs)
echo "=== $script at $(git -C "$repo" log -1 --format='%h %s' "$commit") as $user; output in $log"
stamp() { while IFS= read -r line; do printf '%5d %s\n' $((SECONDS - cmd_start)) "$line"; done | tee "$log"; }
cmd_start=$SECONDS
# A login shell, as a newcomer's terminal has; only these two variables come from here.
pass=()
[ -z "$display" ] || pass+=("DISPLAY=$display")
[ -z "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] || pass+=("CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL")
env -u DISPLAY -u CMAKE_BUILD_PARALLEL_LEVEL "${pass[@]}" chroot "$dir" runuser -l -w DISPLAY,CMAKE_BUILD_PARALLEL_LEVEL "$user" \
  -c "cd ~/nuberapo && exec $script" > >(stamp) 2>&1 </dev/null 9<&- &
pid=$!

running() { kill -0 "$pid" 2>/dev/null; }
if [ "$what" = play ] && [ -n "$display" ]; then
  window=""
  while running && [ -z "$window" ]; do
    sleep 1
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^20 \[0/250\]$' 2>/dev/null | head -n1 || true)
  done
  if [ -n "$window" ]; then
    game=$(DISPLAY=$display xdotool getwindowpid "$window")
    [ "$(readlink "/proc/$game/root")" = "$dir" ] || die "the window on $display is not this chroot's game"
    echo "=== the game's window $window is up after $((SECONDS - cmd_start)) s; closing it"
    kill -TERM "$game"
  fi
elif [ "$what" = web ]; then
  url=""
  while running && [ -z "$url" ]; do
    sleep 1
    url=$(grep -so 'http://127\.0\.0\.1:[0-9]*/' "$log" | head -n1 || true)
  done
  # The address is printed just before the server starts listening.
  while [ -n "$url" ] && running && ! curl -s -o /dev/null "$url"; do sleep 0.2; done
  if [ -n "$url" ]; then
    for f in index.html sw.js icon-192.png icon-512.png nuberapo.wasm; do
      curl -fsS -o /dev/null -w "=== $url$f: %{http_code}, %{size_download} bytes\n" "$url$f" || status=1
    done
    stop_inside
    wait "$pid" || true
    exit "${status:-0}"
  fi
fi
wait "$pid" && status=0 || status=$?
# The game closed by its window, as asked, counts as a success.
[ -n "${window:-}" ] && [ "$status" -eq 143 ] && status=0
exit "$status"
