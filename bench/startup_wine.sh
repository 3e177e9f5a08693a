#!/usr/bin/env bash
# Start-up time to the first frame on screen and peak memory of the Windows .exe under Wine against
# a bare Win32 window, medians of N interleaved runs in a private Xvfb with openbox.
# Usage: bench/startup_wine.sh [Windows build dir, default build/windows-bench] [runs, default 9]
#        [X display number, default 85] [another Windows build dir whose .exe runs interleaved too, as "before"]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows-bench}
runs=${2:-9}
display=:${3:-85}
export DISPLAY=$display
source bench/measure.sh
wine_setup startup_wine.sh "$build" first_frame
before=${4:+$4/src/nuberapo.exe}
[ -z "$before" ] || [ -f "$before" ] || { echo "startup_wine.sh: $before is missing" >&2; exit 1; }
start_xvfb "$display" startup_wine.sh
wine_session

# The tests' prefix recipe (fonts mapped to IPAPGothic), made once per build dir.
[ -f "$WINEPREFIX/japanese-fonts.reg" ] ||
  tests/windows/make_wine_prefix.sh "$WINEPREFIX" "$wine" >/dev/null
# One server for all runs, started here: its own start and Wine's services (explorer.exe, the
# desktop) would otherwise be paid by whichever run came first, and by every run after an idle spell.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
"$wineserver" -p </dev/null >/dev/null 2>&1

# Output to /dev/null: Wine's helper processes would hold a pipe open.
measure() { "$watch" -- "$wine" "$1" </dev/null 2>/dev/null; }
measure_game() { measure "$game"; }
measure_bare() { measure "$bare"; }
measure_before() { measure "$before"; }

# Warm the page cache, Wine's services and its font cache alike for both.
measure "$game" >/dev/null || true
measure "$bare" >/dev/null || true
[ -z "$before" ] || measure "$before" >/dev/null || true

run_interleaved startup_wine.sh "$runs" game bare ${before:+before}

game_ms=$(med "${times[game]}"); bare_ms=$(med "${times[bare]}")
game_kib=$(med "${rss[game]}"); bare_kib=$(med "${rss[bare]}")
echo "$("$wine" --version), medians of $runs runs (first frame on screen: ms from process start; peak RSS of the Windows process: KiB)"
printf '%-34s %10s %12s\n' program first_frame peak_rss
printf '%-34s %10.1f %12d\n' "nuberapo.exe" "$game_ms" "$game_kib"
printf '%-34s %10.1f %12d\n' "bare_win32_window.exe" "$bare_ms" "$bare_kib"
if [ -n "$before" ]; then
  before_ms=$(med "${times[before]}"); before_kib=$(med "${rss[before]}")
  printf '%-34s %10.1f %12d\n' "nuberapo.exe before" "$before_ms" "$before_kib"
  awk -v g="$before_ms" -v b="$bare_ms" -v gk="$before_kib" -v bk="$bare_kib" 'BEGIN {
    printf "before: %.2f x the bare Win32 window, %+.1f MiB over it\n", g / b, (gk - bk) / 1024 }'
fi
echo "all runs, ms: nuberapo.exe ${times[game]}| bare ${times[bare]}${before:+| before ${times[before]}}"
awk -v g="$game_ms" -v b="$bare_ms" -v gk="$game_kib" -v bk="$bare_kib" 'BEGIN {
  printf "start-up ratio: %.2f x the bare Win32 window\n", g / b
  printf "memory: %+.1f MiB over the bare Win32 window\n", (gk - bk) / 1024
}'
