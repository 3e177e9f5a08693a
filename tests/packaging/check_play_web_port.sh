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
