#!/usr/bin/env bash
# Sets up, builds and runs every test: each workflow scripts/workflows.sh lists, that is linux (unit,
# window, end to end, desktops, packaging), sanitize (the same under ASan and UBSan), windows (the .exe
# under Wine), fuzz (the libFuzzer targets) and web (under Node and in Chromium, Firefox and WebKit).
# Starts its own X server when there is no display. A failed test fails the run: nothing is retried.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
source scripts/x_display.sh
trap stop_own_display EXIT

export LANG=C.UTF-8
for workflow in $(scripts/workflows.sh); do
  echo "=== $workflow"
  cmake --workflow --preset "$workflow"
done
