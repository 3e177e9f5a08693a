#!/usr/bin/env bash
# Sets up, builds and runs every test: each workflow scripts/workflows.sh lists, that is linux (unit,
# window, end to end, packaging), sanitize (the same under ASan and UBSan), windows (the .exe under
# Wine), fuzz (the libFuzzer targets) and web (under Node and headless Chromium).
# Starts its own X server when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    # -noreset: the server stays up when a test's last client leaves, instead of refusing for a moment.
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  answered=""
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && answered=1 && break; sleep 0.1; done
  # Without it every display test would skip and the run would look green.
  [ -n "$answered" ] || { echo "scripts/test.sh: the X server it started on $DISPLAY never answered" >&2; exit 1; }
fi

export LANG=C.UTF-8
for workflow in $(scripts/workflows.sh); do
  echo "=== $workflow"
  cmake --workflow --preset "$workflow"
done
