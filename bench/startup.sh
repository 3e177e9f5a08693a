#!/usr/bin/env bash
# Start-up time to the first frame on screen and peak memory of the real game against a bare Qt
# window, medians of N runs in a private Xvfb; then the idle game's wake-ups and the .exe's size.
# Usage: bench/startup.sh [build dir, default build/bench] [runs, default 15] [X display number, default 61]
#        [another build dir whose game runs interleaved too, as "before"]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
runs=${2:-15}
display=:${3:-61}
game=$build/src/nuberapo
bare=$build/bench/bare_qt_window
watch=$build/bench/first_frame
before=${4:+$4/src/nuberapo}
for f in "$game" "$bare" "$watch" $before; do
  [ -x "$f" ] || { echo "startup.sh: $f is missing; build it first (cmake --workflow --preset bench)" >&2; exit 1; }
done

source bench/measure.sh
start_xvfb "$display" startup.sh
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display LANG=C.UTF-8 QT_QPA_PLATFORM=xcb

measure() { "$watch" -- "$@" 2>/dev/null; }
measure_game() { measure "$game"; }
measure_bare() { measure "$bare"; }
measure_text() { measure "$bare" --text; }
measure_before() { measure "$before"; }
measure_game >/dev/null  # warm the page cache and the font cache alike for everyone
run_interleaved startup.sh "$runs" game bare text ${before:+before}

game_ms=$(med "${times[game]}"); bare_ms=$(med "${times[bare]}"); text_ms=$(med "${times[text]}")
game_kib=$(med "${rss[game]}"); bare_kib=$(med "${rss[bare]}"); text_kib=$(med "${rss[text]}")
echo "medians of $runs runs (first frame on screen: ms from process start; peak RSS: KiB)"
printf '%-34s %10s %12s\n' program first_frame peak_rss
printf '%-34s %10.1f %12d\n' "nuberapo" "$game_ms" "$game_kib"
printf '%-34s %10.1f %12d\n' "bare_qt_window" "$bare_ms" "$bare_kib"
printf '%-34s %10.1f %12d\n' "bare_qt_window --text" "$text_ms" "$text_kib"
if [ -n "$before" ]; then
  before_ms=$(med "${times[before]}"); before_kib=$(med "${rss[before]}")
  printf '%-34s %10.1f %12d\n' "nuberapo before" "$before_ms" "$before_kib"
  awk -v g="$before_ms" -v b="$bare_ms" -v gk="$before_kib" -v bk="$bare_kib" 'BEGIN {
    printf "before: %.2f x the bare window, %+.1f MiB over it\n", g / b, (gk - bk) / 1024 }'
fi
echo "all runs, ms: nuberapo ${times[game]}| bare ${times[bare]}${before:+| before ${times[before]}}"
awk -v g="$game_ms" -v b="$bare_ms" -v t="$text_ms" -v gk="$game_kib" -v bk="$bare_kib" -v tk="$text_kib" 'BEGIN {
  printf "start-up ratio: %.2f x the bare window, %.2f x the bare window with text\n", g / b, g / t
  printf "memory: %+.1f MiB over the bare window, %+.1f MiB over the bare window with text\n", (gk - bk) / 1024, (gk - tk) / 1024
}'

# Idle: the game's context switches (all threads, voluntary and not) over 5 s from its first frame
# on, IDLE_RUNS runs (default 5) of it and of the before build in turn; without a window manager,
# then under fluxbox, which reports its frame only after the window is up.
idle_runs=${IDLE_RUNS:-5}
declare -A idle late
idle_round() {
  local name prog i line
  for name in game ${before:+before}; do idle[$name]=""; late[$name]=""; done
  for i in $(seq "$idle_runs"); do
    for name in game ${before:+before}; do
      prog=$game
      [ "$name" = before ] && prog=$before
      line=$("$watch" --idle 5 -- "$prog" 2>/dev/null)
      idle[$name]+="$(echo "$line" | value idle_switches) "
      late[$name]+="$(echo "$line" | value after_first_second) "
    done
  done
  for name in game ${before:+before}; do
    echo "idle over 5 s from the first frame, $1, $name: median $(med "${idle[$name]}"), runs ${idle[$name]% };" \
      "from the first second on: median $(med "${late[$name]}"), runs ${late[$name]% }"
  done
}
idle_round "no window manager"
if command -v fluxbox >/dev/null; then
  wm_home=$(mktemp -d)
  HOME=$wm_home fluxbox -no-slit >/dev/null 2>&1 &
  wm=$!
  trap 'kill $wm 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$wm_home"' EXIT
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  # A manager that has just claimed the screen may drop the first map request: a run to throw away.
  "$watch" -- "$game" >/dev/null 2>&1 || true
  idle_round "under fluxbox"
fi

exe=build/windows/src/nuberapo.exe
if [ -f "$exe" ]; then
  echo "Windows build: $exe is $(stat -c %s "$exe") bytes"
fi
