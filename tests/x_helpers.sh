# Shared by the tests that drive a real program in an X server: skipping, cleanup, waiting,
# the window manager, windows, titles, real keys and clicks, screenshots, pixels, focus and closing.
# Source it, then set `out` (a folder for screenshots and the program's output) or call scratch_dir.
# Every wait ends with a message that says what it waited for; nothing here fails silently.

export LANG=C.UTF-8  # or the window names xdotool matches come back as "???"
x_helpers_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

game_pid="" wm_pid="" out=""
# Failures are told on the stderr the test started with, even from inside a silenced check.
exec {test_stderr}>&2
# Under set -e any failing command ends the test: say which, so that nothing ends silently.
set -E
# (Told once, by the test's own shell, for the whole command that failed.)
trap 'x_status=$?; [ "$BASH_SUBSHELL" = 0 ] &&
  echo "FAIL: \"$BASH_COMMAND\" ended with $x_status (line $LINENO of ${BASH_SOURCE[0]##*/})" >&"$test_stderr"' ERR
exit_actions=()
# at_exit COMMAND: run at the end, after the program and any window manager we started are gone.
at_exit() { exit_actions+=("$1"); }
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  # The next test's window manager must not start while this one still holds the display.
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  local action
  for action in "${exit_actions[@]}"; do eval "$action" || true; done
}
trap cleanup EXIT

# skip_without_display [TOOL...]: exit 77 (ctest's skip) where there is no X server to drive.
skip_without_display() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: needs $tool, which is not installed"; exit 77; }
  done
  [ -n "${DISPLAY:-}" ] || { echo "skipped: needs an X server, and DISPLAY is not set"; exit 77; }
  # A server resetting after the last test's clients left refuses for a moment: ask again.
  local try
  for try in $(seq 30); do xdpyinfo >/dev/null 2>&1 && return; sleep 0.1; done
  echo "skipped: needs an X server, and none answers on DISPLAY=$DISPLAY"
  exit 77
}
scratch_dir() {
  out=$(mktemp -d)
  at_exit 'rm -rf "$out"'
}

fail() {
  echo "FAIL: $*" >&"$test_stderr"
  [ -s "$out/game.stderr" ] && sed 's/^/  program: /' "$out/game.stderr" >&"$test_stderr"
  exit 1
}
not() { ! "$@"; }

# wait_for SECONDS WHAT COMMAND...: retries COMMAND until it succeeds; the program ending first fails.
# With on_timeout=FUNCTION set, that function describes what there was instead.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local deadline=$(($(date +%s%N) + limit * 1000000000))
  until "$@" >/dev/null 2>&1; do
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      [ -n "${on_timeout:-}" ] && "$on_timeout" >&"$test_stderr"
      fail "timed out after ${limit}s waiting for $what"
    fi
    if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then
      "$@" >/dev/null 2>&1 && return 0  # it ended just after the last try, and that was the wait
      fail "the program ended while waiting for $what"
    fi
    sleep 0.05
  done
}

# xsend -w ID WORD...: real keys, clicks, focus, expose and close requests (tests/tools/xsend.c),
# built here on first use, since the Windows build cannot make a tool for this machine.
xsend_bin=""
build_xsend() {
  if [ -z "$xsend_bin" ]; then
    local src=$x_helpers_dir/tools/xsend.c dir
    dir=${TMPDIR:-/tmp}/nuberapo-test-tools-$(id -u)
    xsend_bin=$dir/xsend-$(sha1sum "$src" | cut -c1-12)
    if [ ! -x "$xsend_bin" ]; then
      mkdir -p "$dir"
      # Built aside and renamed, so tests starting together never run half a file.
      cc -std=c11 -D_POSIX_C_SOURCE=200809L -O2 -o "$xsend_bin.$$" "$src" -lXtst -lX11 2>"$dir/build.log" ||
        fail "cannot build tests/tools/xsend.c (needs libxtst-dev): $(cat "$dir/build.log")"
      mv -f "$xsend_bin.$$" "$xsend_bin"
    fi
  fi
}
xsend() {
  build_xsend
  "$xsend_bin" "$@" || fail "xsend $* did not complete (see its message above)"
}
# hold_display: an X server resets whenever its last client leaves, and refuses connections
# while it does; one connection held for the whole test keeps that from falling between steps.
holder_pid="" holder_out="" held=""
holding() {
  if [ -n "$holder_pid" ] && kill -0 "$holder_pid" 2>/dev/null; then
    [ -n "$held" ] && return
    # Its own file, not "$out/hold": a test may move `out` to a fresh folder after this.
    grep -q holding "$holder_out" 2>/dev/null && held=1 && return
    return 1
  fi
  # None yet, or it came during a reset and ended: start another.
  held=""
  holder_out=$out/hold
  "$xsend_bin" -w root hold >"$holder_out" 2>&1 &
  holder_pid=$!
  return 1
}
hold_display() {
  build_xsend
  at_exit '[ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null'
  wait_for 10 "a connection to hold the X server on $DISPLAY" holding
}
# press ID KEY...: each key pressed and released for real, once the window has the keyboard,
# and handled by the window before this returns.
press() {
  local id=$1 words=() k
  shift
  for k in "$@"; do words+=("key:$k"); done
  xsend -w "$id" focused "${words[@]}" handled
}
# click ID X Y BUTTON: a press and release of that pointer button at (X, Y) in the window.
click() { xsend -w "$1" "move:$2,$3" "click:$4" handled; }
# request_close ID: what a window manager's close button sends.
request_close() { xsend -w "$1" close handled; }

# The root's check window outlives its window manager: it must exist and point at itself.
wm_running() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check"
}
wm_started() {
  wm_running && return
  kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended as it started on $DISPLAY: $(cat "$out/openbox.log")"
  return 1
}
# ensure_window_manager SECONDS: closing like a player, and Wine hiding a window without a
# two-second stall, both need one; bring openbox if the display has none. (--replace: one
# that is still ending lets go of the display first.)
ensure_window_manager() {
  hold_display
  wm_running && return
  command -v openbox >/dev/null || fail "no window manager on $DISPLAY and openbox is not installed"
  openbox --replace --sm-disable >"$out/openbox.log" 2>&1 &
  wm_pid=$!
  wait_for "$1" "the window manager (openbox on $DISPLAY)" wm_started
  # Just started, it may claim the screen before it maps windows: a window mapped then stays
  # hidden for good.
  xsend -w root -t "$1" wm-ready
}

# start_game COMMAND...: output goes to files, since Wine's helper processes would hold a pipe open.
start_game() {
  "$@" </dev/null >"$out/game.stdout" 2>"$out/game.stderr" &
  game_pid=$!
}
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
# expect_clean_exit SECONDS: the program must end within that time, with 0.
expect_clean_exit() {
  wait_for "$1" "the program to end" game_ended
  local rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  [ "$rc" -eq 0 ] || fail "the program exited with $rc"
}
# close_and_expect_clean_exit SECONDS [ID]: Alt+F4 to the window (the active one if none is
# named), as a player closes it, must end the program with 0.
close_and_expect_clean_exit() {
  local id=${2:-}
  [ -n "$id" ] || id=$(xdotool getactivewindow 2>/dev/null) || fail "no active window to close"
  activate "$id"
  xsend -w "$id" focused key:Alt_L+F4
  expect_clean_exit "$1"
}

# find_window TITLE-REGEX: the first visible window of the started program with that title, or nothing.
# (--all: with --pid and --name, xdotool otherwise takes a window matching either.)
find_window() {
  [ -n "$game_pid" ] || fail "find_window: no program started"
  { xdotool search --all --onlyvisible --pid "$game_pid" --name "$1" 2>/dev/null || true; } | head -n1
}
has_window() { [ -n "$(find_window "$@")" ]; }
# windows_of_game: each window the program has, mapped or not, with its title.
windows_of_game() {
  local id
  echo "windows of process $game_pid:"
  for id in $(xdotool search --all --pid "$game_pid" --name '' 2>/dev/null || true); do
    echo "  $id '$(title_of "$id")' $(xwininfo -id "$id" 2>/dev/null | sed -n 's/.*Map State: //p')"
  done
}
no_window() { [ -z "$(find_window "$@")" ]; }
# await_window VAR SECONDS WHAT TITLE-REGEX: waits for that window and puts its id in VAR.
# (Found and kept in one step: a window can show, hide and show again as it starts.)
found_window=""
window_found() { found_window=$(find_window "$1"); [ -n "$found_window" ]; }
await_window() {
  on_timeout=windows_of_game wait_for "$2" "$3 (a window of process $game_pid titled /$4/)" window_found "$4"
  printf -v "$1" %s "$found_window"
}
title_of() { xdotool getwindowname "$1" 2>/dev/null; }
title_is() { [ "$(title_of "$1")" = "$2" ]; }
title_matches() { [[ "$(title_of "$1")" =~ $2 ]]; }

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
has_frame() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }
# Asks the window manager again each time, in case a request came before it took the window on.
becomes_active() {
  is_active "$1" && has_focus "$1" && return 0
  xdotool windowactivate "$1" >/dev/null 2>&1 || true
  return 1
}
# activate ID: active and with the keyboard focus. Wine takes the keyboard a moment after the
# window manager reports the window active; xdotool refuses a window not yet managed.
activate() {
  wait_for 10 "the window manager to manage window $1" has_frame "$1"
  wait_for 10 "window $1 to be active and have the keyboard focus" becomes_active "$1"
}

# The client area: its size, and its top-left corner on the screen.
client_size() { xwininfo -id "$1" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}'; }
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'; }
# shot FILE ID: the client area as on screen, client coordinates = image coordinates.
shot() {
  local x y size
  read -r x y < <(origin "$2") && size=$(client_size "$2") && [ -n "$x" ] && [ "$size" != x ] ||
    { echo "window $2 is gone, no screenshot" >&2; return 1; }
  import -window root -crop "$size+$x+$y" +repage "$1"
}
# framed FILE ID: the window as the player sees it, title bar included.
framed() {
  local x y w h l r t b
  wait_for 10 "the window manager's frame" has_frame "$2"
  read -r x y < <(origin "$2")
  IFS=x read -r w h < <(client_size "$2")
  read -r l r t b < <(xprop -id "$2" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$1"
}

# pixel FILE X Y: RRGGBB there.
pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6; }
pixel_is() { # FILE X Y RRGGBB
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || { echo "pixel ($2,$3) is #$got, not #$4" >&2; return 1; }
}
# frame_shows ID X Y RRGGBB: a fresh screenshot of the window has that colour there.
frame_shows() { shot "$out/frame.png" "$1" && [ "$(pixel "$out/frame.png" "$2" "$3")" = "$4" ]; }
# count_colour FILE GEOMETRY RRGGBB: how many pixels of that colour the region holds.
count_colour() { convert "$1" -crop "$2" +repage txt:- | grep -c "#$3" || true; }
# shows_colour ID GEOMETRY RRGGBB: a fresh screenshot has that colour somewhere in the region.
shows_colour() { shot "$out/frame.png" "$1" && [ "$(count_colour "$out/frame.png" "$2" "$3")" -gt 0 ]; }
# same_as FILE ID: the window's client area now looks exactly like FILE.
same_as() {
  shot "$out/now.png" "$2"
  [ "$(compare -metric AE "$1" "$out/now.png" null: 2>&1)" = 0 ]
}
