#!/usr/bin/env bash
# The suite must not depend on an idle machine: builds the linux, sanitize, windows and web suites,
# then runs each three times in a row while every core is busy. Any failure on any run fails it.
# Usage: scripts/load_test.sh [SUITE...]   (default: linux sanitize windows web)
set -euo pipefail
cd "$(dirname "$0")/.."
suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(linux sanitize windows web)
scripts/setup.sh test
source scripts/x_display.sh
stress_pid=""
trap '[ -n "$stress_pid" ] && kill "$stress_pid" 2>/dev/null; stop_own_display' EXIT
export LANG=C.UTF-8

for suite in "${suites[@]}"; do
  cmake --preset "$suite" >/dev/null
  cmake --build --preset "$suite"
done
# One busy worker a core, for as long as the runs take.
stress-ng --cpu 0 --quiet &
stress_pid=$!
for suite in "${suites[@]}"; do
  echo "=== $suite, three times under load"
  ctest --preset "$suite" --repeat until-fail:3
done
