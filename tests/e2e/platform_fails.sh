#!/usr/bin/env bash
# A Qt platform that cannot start ends in one line and exit 1, never an abort; where X answers
# and no platform was insisted on, the program falls back to it.
set -uo pipefail
bin=$1
work=$(mktemp -d)
pid="" hold=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$hold" ] && kill "$hold" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
status=0

# name | environment (no compositor listens in the empty runtime folder)
cases=(
  "wayland insisted on, no compositor|QT_QPA_PLATFORM=wayland"
  "wayland insisted on, a dead socket named|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-9"
  "a platform that does not exist|QT_QPA_PLATFORM=nosuchplatform"
)
source "$(dirname "$0")/refusal.sh"
for c in "${cases[@]}"; do
  read -ra vars <<<"${c#*|}"
  expect_refusal "${c%%|*}" '^nuberapo: .*display' -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" "${vars[@]}"
done

# A Wayland session whose compositor is gone, with X still there: the game comes up on X.
if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null; then
  # The server resets, refusing connections for a moment, whenever its last client leaves:
  # one connection held for the run keeps that away from the game's start.
  for _ in $(seq 50); do
    xprop -root -spy _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 &
    hold=$!
    sleep 0.2
    kill -0 "$hold" 2>/dev/null && break
  done
  env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR="$work/runtime" \
    "$bin" >"$work/out" 2>"$work/err" </dev/null &
  pid=$!
  for _ in $(seq 300); do
    xdotool search --all --onlyvisible --pid "$pid" --name '^20 \[0/250\]$' >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if xdotool search --all --onlyvisible --pid "$pid" --name '^20 \[0/250\]$' >/dev/null 2>&1; then
    echo "ok (dead Wayland session, X answers): the window came up on X"
  else
    echo "FAIL (dead Wayland session, X answers): no window within 15 s" >&2
    cat "$work/err" >&2
    status=1
  fi
else
  echo "skipped the fall-back case: needs DISPLAY and xdotool"
fi
exit $status
