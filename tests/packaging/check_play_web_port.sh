#!/usr/bin/env bash
# scripts/play_web.sh takes PORT from the environment: anything but a port number must be refused
# before it is used, above all text that bash would run as a command inside arithmetic.
# Usage: check_play_web_port.sh SOURCE-DIR SCRATCH
set -euo pipefail
source=$1 scratch=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch"
ran=$scratch/ran

cases=(abc 0 65536 123456 -1 '8000 ' '8000;touch ran' "x[\$(touch $ran)]" "a[\`touch $ran\`]" '1+1')
for port in "${cases[@]}"; do
  rc=0
  (cd "$scratch" && PORT=$port timeout 20 "$source/scripts/play_web.sh") >"$scratch/out" 2>&1 || rc=$?
  [ "$rc" = 2 ] || fail "PORT='$port': exit status $rc, expected 2: $(cat "$scratch/out")"
  grep -q "PORT must be a port number" "$scratch/out" || fail "PORT='$port': $(cat "$scratch/out")"
  [ ! -e "$ran" ] || fail "PORT='$port' ran a command"
done
echo "bad PORT values refused"

# The server: play_web.sh as it is, in a tree where setting up and building do nothing and the page
# is one file, so only choosing the port and serving are left.
tree=$scratch/tree
mkdir -p "$tree/build/play-web/page"
cp -r "$source/scripts" "$tree/"
for stub in setup.sh build_page.sh; do printf '#!/bin/sh\n' >"$tree/scripts/$stub"; done
echo "the page of $tree" >"$tree/build/play-web/page/index.html"
servers=()
trap 'for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$scratch"' EXIT
# serve NAME PORT [COMMAND-PREFIX...]: starts play_web.sh in the background, its output in $scratch/NAME.
serve() {
  local name=$1 port=$2
  shift 2
  PORT=$port "$@" "$tree/scripts/play_web.sh" >"$scratch/$name" 2>&1 &
  servers+=($!)
}
# address NAME: the address it printed, once it printed one (its server stopped or 20 s: fail).
address() {
  local pid=${servers[-1]} tries=0
  [ -n "${2:-}" ] && pid=$2
  until grep -q '^Open http://' "$scratch/$1"; do
    [ $tries -lt 200 ] && kill -0 "$pid" 2>/dev/null || fail "$1 printed no address: $(cat "$scratch/$1")"
    tries=$((tries + 1))
    sleep 0.1
  done
  sed -n 's|^Open \(http://[^ ]*/\) in a browser.*|\1|p' "$scratch/$1"
}
page_at() { python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=10).read().decode().strip())' "$1"; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# Two copies with the same PORT at the same moment: two addresses, both serving.
start=$(free_port)
serve first "$start"; first_pid=${servers[-1]}
serve second "$start"; second_pid=${servers[-1]}
a=$(address first "$first_pid") b=$(address second "$second_pid")
[ "$a" != "$b" ] || fail "two copies from PORT=$start both printed $a"
for url in "$a" "$b"; do
  [ "$(page_at "$url")" = "the page of $tree" ] || fail "$url does not serve the page"
done
kill -0 "$first_pid" && kill -0 "$second_pid" || fail "a copy died: $(cat "$scratch/first" "$scratch/second")"
echo "two copies from PORT=$start serve on $a and $b"

# A port another program holds is skipped, and said to be.
python3 -c 'import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(); print(s.getsockname()[1], flush=True); time.sleep(600)' \
  >"$scratch/holder" &
servers+=($!)
until [ -s "$scratch/holder" ]; do kill -0 "${servers[-1]}" || fail "could not hold a port"; sleep 0.1; done
taken=$(cat "$scratch/holder")
serve held "$taken"
c=$(address held)
[ "$c" != "http://127.0.0.1:$taken/" ] || fail "it printed $c, which another program holds"
grep -q "Port $taken is in use" "$scratch/held" || fail "it did not say why port $taken was skipped: $(cat "$scratch/held")"
echo "a held port $taken is skipped for $c"

# A privileged port refused to an ordinary user: said so, and served above them.
lowest=$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024)
if [ "$lowest" -le 80 ]; then
  echo "this machine lets any user bind port 80: the privileged case is not tried"
else
  as_user=()
  # As root every port is allowed: the server runs as nobody, with the system's own Python.
  [ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env PATH=/usr/bin:/bin)
  serve privileged 80 "${as_user[@]}"
  d=$(address privileged)
  port=${d#http://127.0.0.1:}; port=${port%/}
  [ "$port" -ge "$lowest" ] || fail "an ordinary user printed $d"
  grep -q "Port 80 is refused: ports below $lowest are privileged" "$scratch/privileged" ||
    fail "it did not say why port 80 was skipped: $(cat "$scratch/privileged")"
  [ "$(page_at "$d")" = "the page of $tree" ] || fail "$d does not serve the page"
  echo "PORT=80 as an ordinary user: said why, and serves on $d"
fi
