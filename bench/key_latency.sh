#!/usr/bin/env bash
# Key to screen of the real game against a bare Qt window that repaints on a key, in one private
# Xvfb, interleaved and pinned, at Qt scale factors 1, 2 and 3; then system calls per key at scale 1.
# A key is answered when both its frame and its caption are out.
# Usage: bench/key_latency.sh [build dir, default build/bench] [rounds, default 50] [X display number,
#        default 67] [cores: X server, watcher, programs; default "12 13 14,15"]
#        [another build dir whose game runs interleaved too, as "before"]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
rounds=${2:-50}
display=:${3:-67}
read -r xcore watchcore progcores <<<"${4:-12 13 14,15}"
before=${5:+$5/src/nuberapo}
game=$build/src/nuberapo
bare=$build/bench/bare_qt_window
watch=$build/bench/key_latency
for f in "$game" "$bare" "$watch" $before; do
  [ -x "$f" ] || { echo "key_latency.sh: $f is missing; build it first (cmake --workflow --preset bench)" >&2; exit 1; }
done

source bench/measure.sh
start_xvfb "$display" key_latency.sh
runtime=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$runtime"' EXIT
taskset -pc "$xcore" "$xvfb" >/dev/null
export DISPLAY=$display LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime

echo "$rounds rounds of 4 keys each, the programs in turn; microseconds (median, 10th and 90th percentile)"
for scale in 1 2 3; do
  echo "QT_SCALE_FACTOR=$scale"
  taskset -c "$watchcore" "$watch" --rounds "$rounds" --keys 4 \
    "game=taskset -c $progcores env QT_SCALE_FACTOR=$scale $game" \
    ${before:+"before=taskset -c $progcores env QT_SCALE_FACTOR=$scale $before"} \
    "bare=taskset -c $progcores env QT_SCALE_FACTOR=$scale $bare --keys" 2>&1 | sed 's/^/  /'
done
echo "system calls per key (strace -f -c, 200 keys each, scale 1)"
taskset -c "$watchcore" "$watch" --strace 200 \
  "game=taskset -c $progcores $game" "bare=taskset -c $progcores $bare --keys" 2>&1 | sed 's/^/  /'
