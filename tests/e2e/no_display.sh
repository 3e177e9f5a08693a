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
for c in "${cases[@]}"; do
  name=${c%%|*}
  display=${c#*|}
  args=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  [ "$display" != "-" ] && args+=("DISPLAY=$display")
  env "${args[@]}" timeout 20 "$bin" >"$work/out" 2>"$work/err" </dev/null
  rc=$?
  lines=$(wc -l <"$work/err")
  if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ] || [ -s "$work/out" ] || ! grep -q "display" "$work/err"; then
    echo "FAIL ($name): exit $rc, $lines stderr line(s):" >&2
    cat "$work/err" "$work/out" >&2
    status=1
  else
    echo "ok ($name): $(cat "$work/err")"
  fi
done
exit $status
