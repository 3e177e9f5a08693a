# Shared by the benchmark scripts: a private X server, the Wine set-up, and medians of interleaved runs
# watched by first_frame. Source it; the script defines measure_NAME for each program it compares.

# start_xvfb DISPLAY SCRIPT: starts Xvfb there, sets $xvfb, and waits until it answers.
start_xvfb() {
  Xvfb "$1" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do DISPLAY=$1 xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=$1 xdpyinfo >/dev/null 2>&1 || { echo "$2: Xvfb on $1 did not start" >&2; exit 1; }
}

# first_frame prints one line per run: first_frame_ms=... peak_rss_kib=... exit=...
value() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
med() { tr ' ' '\n' <<<"$1" | grep . | median; }

declare -A times rss
# run_interleaved SCRIPT RUNS NAME...: RUNS rounds of measure_NAME for every NAME in turn, so a
# busy moment on the machine falls on all alike; collects times[NAME] and rss[NAME].
run_interleaved() {
  local script=$1 runs=$2 name i line
  shift 2
  for name in "$@"; do times[$name]=""; rss[$name]=""; done
  for i in $(seq "$runs"); do
    for name in "$@"; do
      line=$("measure_$name")
      [ "$(echo "$line" | value exit)" = 0 ] || { echo "$script: $name run $i failed: $line" >&2; exit 1; }
      times[$name]+="$(echo "$line" | value first_frame_ms) "
      rss[$name]+="$(echo "$line" | value peak_rss_kib) "
    done
  done
}

# wine_setup SCRIPT BUILD WATCHER: for the Wine scripts. Sets $game, $bare, $watch (building the
# host-side watcher when missing), $wine and $wineserver, and the Wine environment for BUILD's prefix.
wine_setup() {
  local script=$1 build=$2 f
  game=$build/src/nuberapo.exe
  bare=$build/bench/bare_win32_window.exe
  watch=build/bench/bench/$3
  for f in "$game" "$bare"; do
    [ -f "$f" ] || { echo "$script: $f is missing; build it first (cmake --workflow --preset windows-bench)" >&2; exit 1; }
  done
  if [ ! -x "$watch" ]; then
    cmake --preset bench >/dev/null && cmake --build --preset bench --target "$3" >/dev/null
  fi
  wine=$(command -v /usr/lib/wine/wine64 wine64 wine | head -n 1)
  [ -n "$wine" ] || { echo "$script: wine is not installed" >&2; exit 1; }
  wineserver=$(dirname "$wine")/wineserver
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
  export LANG=C.UTF-8 WINEPREFIX=$PWD/$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# wine_session [CORE]: on exit stops the prefix's wineserver, the window manager and the X server;
# then starts openbox (on CORE if given), since without a window manager every window Wine hides
# stalls for two seconds and Wine takes the keyboard only when the manager activates its window.
wine_session() {
  wm=""
  trap wine_cleanup EXIT
  if [ -n "${1:-}" ]; then
    taskset -c "$1" openbox >/dev/null 2>&1 &
  else
    openbox >/dev/null 2>&1 &
  fi
  wm=$!
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
}
wine_cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  # So that a run straight after this one finds the display number free again.
  wait 2>/dev/null || true
}
