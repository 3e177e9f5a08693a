#!/usr/bin/env bash
# Started where no display can be opened, the program says so in one line and exits 1, without a crash.
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# name | DISPLAY to use ("-" leaves it unset)
cases=(
  "no DISPLAY|-"
  "no X server there|:4711"
)
source "$(dirname "$0")/refusal.sh"
for c in "${cases[@]}"; do
  name=${c%%|*}
  display=${c#*|}
  args=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  [ "$display" != "-" ] && args+=("DISPLAY=$display")
  expect_refusal "$name" display "${args[@]}"
done
exit $status
