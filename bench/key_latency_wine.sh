#!/usr/bin/env bash
# Key to screen of the Windows .exe under Wine against a bare Win32 window that blits on a key, in
# one private Xvfb with openbox, interleaved and pinned; then system calls per key. A key is answered
# when both its frame and its caption are out.
# Usage: bench/key_latency_wine.sh [Windows build dir, default build/windows-bench] [rounds, default 50]
#        [X display number, default 87] [cores: X server, watcher, programs and wineserver; default "12 13 14,15"]
#        [another Windows build dir whose .exe runs interleaved too, as "before"]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows-bench}
rounds=${2:-50}
display=:${3:-87}
read -r xcore watchcore progcores <<<"${4:-12 13 14,15}"
export DISPLAY=$display
source bench/measure.sh
wine_setup key_latency_wine.sh "$build" key_latency
before=${5:+$5/src/nuberapo.exe}
[ -z "$before" ] || [ -f "$before" ] || { echo "key_latency_wine.sh: $before is missing" >&2; exit 1; }
start_xvfb "$display" key_latency_wine.sh
taskset -pc "$xcore" "$xvfb" >/dev/null
wine_session "$xcore"

[ -f "$WINEPREFIX/japanese-fonts.reg" ] ||
  tests/windows/make_wine_prefix.sh "$WINEPREFIX" "$wine" >/dev/null
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
taskset -c "$progcores" "$wineserver" -p </dev/null >/dev/null 2>&1
# Wine's services (explorer.exe, the desktop) start with the first program; let that be a warm-up.
"$watch" --rounds 1 --keys 2 --activate "game=$wine $game" ${before:+"before=$wine $before"} "bare=$wine $bare --keys" \
  </dev/null >/dev/null 2>&1 || true

echo "$("$wine" --version): $rounds rounds of 4 keys each, the programs in turn; microseconds (median, 10th and 90th percentile)"
taskset -c "$watchcore" "$watch" --rounds "$rounds" --keys 4 --activate \
  "game=taskset -c $progcores $wine $game" ${before:+"before=taskset -c $progcores $wine $before"} \
  "bare=taskset -c $progcores $wine $bare --keys" </dev/null 2>&1 | sed 's/^/  /'
echo "system calls per key of the Windows process (strace -f -c, 200 keys each; the wineserver's are not counted)"
taskset -c "$watchcore" "$watch" --strace 200 --activate \
  "game=taskset -c $progcores $wine $game" "bare=taskset -c $progcores $wine $bare --keys" </dev/null 2>&1 | sed 's/^/  /'
